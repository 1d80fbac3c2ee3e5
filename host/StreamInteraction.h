#pragma once

#include "host/Interaction.h"

#include <QElapsedTimer>

namespace host {

// The interaction of a program without windows: a message goes to standard error as one line,
// "name: text"; there is nobody to answer a dialog, so every dialog is cancelled and a Yes/No
// question is answered No. The default until a program installs another (the game installs
// QtInteraction), so no message is ever lost.
class StreamInteraction final : public Interaction {
public:
    explicit StreamInteraction(QString programName = QStringLiteral("quizotune"));

    int MessageBox(const QString& text, int style, const QString& title) override;
    FileSelection OpenFiles(const OpenFileRequest& request) override;
    QString SaveFileName(const QString& title, const FileFilter& filter,
                         const QString& folder) override;
    std::optional<std::uint32_t> PickColor(ColorRequest& request) override;
    QString BrowseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    double SecondsSinceMidnight() override;
    std::int64_t MonotonicMilliseconds() override;
    [[noreturn]] void ExitProgram(int code) override;

private:
    QString mProgramName;
    QElapsedTimer mClock;
};

} // namespace host
