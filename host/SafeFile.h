#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace host {

// What became of a read or a write of a user's file: done, or why not, in words that finish
// a sentence such as "Could not save X: the disk is full."
struct FileOutcome {
    bool ok = false;
    QString reason;

    explicit operator bool() const { return ok; }
    static FileOutcome Done() { return {true, {}}; }
    static FileOutcome Failed(QString why) { return {false, std::move(why)}; }
    static FileOutcome FromErrno(int error);
};

// The words for an errno a file operation failed with ("the disk is full").
QString ReasonForErrno(int error);

// Fills a new file through its descriptor, which is open for writing at offset 0: 0 when
// done, else the errno that stopped it.
using FileFiller = std::function<int(int fd)>;

// Replaces the file at path with a new one that the filler writes, so that after a kill at
// any moment, a full disk or any failure the path holds exactly the old file or exactly the
// new one. The new file is written beside the old one (in the folder of a link's target,
// so the link stays a link), flushed to the disk and renamed over it, with the old file's
// permissions and owner; a file that does not exist yet is made with the usual ones.
// Refused without writing: a path that names anything but a regular file (a folder, a
// FIFO, a device, a socket, a link to one of those or a broken link), a name that is not
// valid in the file system, a file whose owner could not be kept. Leftovers of writes that
// were killed earlier are removed first.
FileOutcome ReplaceFile(const QByteArray& path, const FileFiller& fill);
FileOutcome ReplaceFile(const QByteArray& path, const QByteArray& bytes);

// Writes all of length bytes to the descriptor: 0, or the errno that stopped it.
int WriteAll(int fd, const char* data, qint64 length);
// Copies length bytes from offset of one descriptor to the current position of another,
// by the kernel where it can: 0, or the errno that stopped it (EIO when from ends early).
int CopyRange(int from, qint64 offset, qint64 length, int to);

// The whole of a regular file (or a link to one) of at most maxBytes, read without waiting
// for a writer (a FIFO is refused, not opened for good). Nothing for a missing file, a
// folder, a special file, a larger one or a read error; reason says which.
struct ReadResult {
    std::optional<QByteArray> bytes;
    QString reason;
};
ReadResult ReadRegularFile(const QByteArray& path, qint64 maxBytes);

// Whether the path names a regular file or a link to one.
bool IsRegularFile(const QByteArray& path);

} // namespace host
