#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace host {

// Message-box styles and answers, with the numbers the screens use.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbCritical = 16,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgAnswer : int { vbOK = 1, vbYes = 6, vbNo = 7 };

// One description and one pattern, such as "Mp3s" and "*.mp3" (several patterns apart by
// ";"); More holds the further entries a dialog offers after it.
struct FileFilter {
    QString description;
    QString pattern;
    std::vector<FileFilter> more = {};
};

struct OpenFileRequest {
    QString title;
    FileFilter filter;
    QString folder;      // where the dialog opens
    QString initialName; // preset in the name box
    bool multiple = false;
};

// What the user chose in an open dialog: the folder and the names in it. Names may hold any
// character a Linux file name can, so they are never joined into one string.
struct FileSelection {
    QString folder;
    QStringList names;
    bool IsEmpty() const { return names.isEmpty(); }
    // The full path of name i: the folder and the name joined by one "/".
    QString Path(int index) const {
        const QString& name = names.at(index);
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    }
};

struct ColorRequest {
    std::uint32_t initial = 0;   // 0x00BBGGRR
    QList<std::uint32_t> custom; // the 16 custom colours, edited in place by the dialog
};

// Everything that waits for a person, or reads the wall clock, passes through this interface,
// so that a test can answer the dialogs, read what was shown and set the time.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual int MessageBox(const QString& text, int style, const QString& title) = 0;

    virtual FileSelection OpenFiles(const OpenFileRequest& request) = 0;
    virtual QString SaveFileName(const QString& title, const FileFilter& filter,
                                 const QString& folder) = 0;
    // The chosen colour, or nothing when cancelled; request.custom holds the custom colours
    // as the dialog left them in both cases.
    virtual std::optional<std::uint32_t> PickColor(ColorRequest& request) = 0;
    virtual QString BrowseForFolder(QWidget* owner, const QString& title,
                                    const QString& startFolder) = 0;

    // Seconds since local midnight, with fractions.
    virtual double SecondsSinceMidnight() = 0;
    // Milliseconds on a clock that never goes backwards.
    virtual std::int64_t MonotonicMilliseconds() = 0;

    // Ends the program at once with the given exit code.
    [[noreturn]] virtual void ExitProgram(int code) = 0;
};

// The program's interaction: the one installed (a program with windows installs QtInteraction
// at its start, a test its scripted one), or StreamInteraction, which writes messages to
// standard error, where none was.
Interaction& CurrentInteraction();
// Installs a replacement and hands back the previous one (nullptr restores StreamInteraction).
std::unique_ptr<Interaction> SetInteraction(std::unique_ptr<Interaction> replacement);

// Shorthands that read like the screens' own calls.
int MsgBox(const QString& text, int style = vbOKOnly,
           const QString& title = QStringLiteral("Quizotune"));
double Timer();               // seconds since midnight
std::uint32_t GetTickCount(); // a millisecond counter that wraps around
std::int64_t MonotonicMs();

// A file the program cannot do without (a picture of its own) is missing or unreadable: says
// which on standard error and in a message box, then ends the program with exit code 1.
[[noreturn]] void FatalFileError(const QString& path, const QString& reason);

} // namespace host
