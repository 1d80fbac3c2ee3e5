#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace media {

enum class ScanStep { Continue, Stop };

// One song file found by a scan.
struct ScannedFile {
    QByteArray nativePath;  // the folder, "/" and the name, as the file system's bytes
    qsizetype nameAt = 0;   // where the name begins in nativePath
    int numberInFolder = 0; // 1 for the first song of its folder, then 2, 3, ...

    QByteArrayView NativeName() const { return QByteArrayView(nativePath).sliced(nameAt); }

    // As text (media::PathText), which reaches the same file through the library's text forms.
    QString Path() const;
};

struct ScanResult {
    bool rootListed = false;   // the folder asked for could be read
    bool stopped = false;      // the handler or the pump asked to stop
    int folders = 0;           // folders listed
    int unreadableFolders = 0; // folders that could not be listed (their part was skipped)
    int songs = 0;             // files handed to the handler
};

// The depth-first scan of a folder tree for song files: the songs of a folder in listing order,
// then each of its subfolders in turn, each with its own subfolders before the next sibling.
// Listing order is CompareNames (NameOrder.h), ties broken by the names' bytes, so a scan is
// stable. Names with a song's extension (media::HasSongExtension: ".mp3", ".flac", ".ogg",
// ".opus", ".m4a", ...) in any letter case are songs; hidden files and folders count
// like any other. A folder that cannot be listed ends only its own part, and an entry that
// cannot be examined (a dangling link, a file removed meanwhile) is skipped. Links are
// followed, but never into a folder already visited, so link loops end.
class FolderScan {
public:
    using FileHandler = std::function<ScanStep(const ScannedFile&)>;
    using Pump = std::function<ScanStep()>;

    explicit FolderScan(FileHandler onFile) : mOnFile(std::move(onFile)) {}

    // Runs before every folder and after every entry: where a screen lets window events run.
    void SetPump(Pump pump) { mPump = std::move(pump); }
    // Without recursion only the folder's own songs are found.
    void SetRecursive(bool recursive) { mRecursive = recursive; }

    ScanResult Scan(const QString& folder);
    ScanResult ScanNative(const QByteArray& folder);

    static bool IsSongName(QByteArrayView name);

private:
    FileHandler mOnFile;
    Pump mPump;
    bool mRecursive = true;
};

} // namespace media
