#include "host/SafeFile.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host {

namespace {

// A new file is written under this name beside the file it replaces: hidden, and telling
// whose it is to a person who finds one left by a kill.
QByteArray TempPrefix(const QByteArray& base) {
    return '.' + base + ".quizotune-";
}

// Removes what earlier writes of this file left when they were killed: only our own
// regular files of that name.
void RemoveLeftovers(const QByteArray& folder, const QByteArray& base) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir) {
        return;
    }
    const QByteArray prefix = TempPrefix(base);
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6) {
            continue;
        }
        const QByteArray path = folder + '/' + name;
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid()) {
            ::unlink(path.constData());
        }
    }
}

// A new file in the folder under the temporary name; its descriptor, or -1 with errno set.
int CreateTemp(const QByteArray& folder, const QByteArray& base, QByteArray& tempPath) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, '\0');
        for (char& c : suffix) {
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        }
        tempPath = folder + '/' + TempPrefix(base) + suffix;
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Where the bytes of the path really go: the path itself, or the file a link leads to.
// Empty, with the reason, when there is nothing a write may replace.
QByteArray WriteTarget(const QByteArray& path, struct stat& info, bool& exists, QString& reason) {
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0) {
        if (errno != ENOENT) {
            reason = ReasonForErrno(errno);
            return {};
        }
        exists = false;
        return path;
    }
    QByteArray target = path;
    if (S_ISLNK(link.st_mode)) {
        std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.constData(), nullptr),
                                                        std::free);
        if (!resolved) {
            reason = QStringLiteral("it is a link to nothing");
            return {};
        }
        target = QByteArray(resolved.get());
    }
    if (::stat(target.constData(), &info) != 0) {
        reason = ReasonForErrno(errno);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder")
                                       : QStringLiteral("it is not a regular file");
        return {};
    }
    exists = true;
    return target;
}

} // namespace

FileOutcome FileOutcome::FromErrno(int error) {
    return Failed(ReasonForErrno(error));
}

QString ReasonForErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // a file-size limit (FAT's 4 GB, a ulimit) leaves no room for the file either
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOENT:
        return QStringLiteral("no such file or folder");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case EIO:
        return QStringLiteral("the disk could not be read or written");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

int WriteAll(int fd, const char* data, qint64 length) {
    while (length > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken. Each
        // request is capped at 1 GiB; 3 GiB needs at least three calls.
        const ssize_t put = ::write(fd, data, size_t(std::min<qint64>(length, 1 << 30)));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (put == 0) {
            // No progress and no error would otherwise loop forever.
            return ENOSPC;
        }
        data += put;
        length -= put;
    }
    return 0;
}

int CopyRange(int from, qint64 offset, qint64 length, int to) {
    // Both ways of copying read at this offset and leave the source's own position alone, while
    // the target's position advances. The fallback can therefore take over midway, exactly where
    // the kernel copy stopped.
    off_t in = off_t(offset);
    bool kernel = true;
    while (length > 0) {
        if (kernel) {
            const ssize_t copied = ::copy_file_range(from, &in, to, nullptr,
                                                     size_t(std::min<qint64>(length, 1 << 30)), 0);
            if (copied > 0) {
                length -= copied;
                continue;
            }
            if (copied == 0) {
                return EIO; // the source ended early
            }
            if (errno == EINTR) {
                continue;
            }
            // These errors mean that the kernel cannot copy between this pair of files, for
            // example across file systems; anything else is a real failure and ends the copy.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                return errno;
            }
            // Stays off for the rest of this call, so the refused copy is not tried again for each
            // block.
            kernel = false;
        }
        char buffer[64 * 1024];
        const ssize_t got =
            ::pread(from, buffer, size_t(std::min<qint64>(length, sizeof buffer)), in);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return EIO;
        }
        if (const int error = WriteAll(to, buffer, got)) {
            return error;
        }
        in += got;
        length -= got;
    }
    return 0;
}

FileOutcome ReplaceFile(const QByteArray& path, const FileFiller& fill) {
    if (path.isEmpty() || path.contains('\0')) {
        return FileOutcome::Failed(QStringLiteral("the name is not valid"));
    }
    struct stat old {};
    bool exists = false;
    QString reason;
    const QByteArray target = WriteTarget(path, old, exists, reason);
    if (target.isEmpty()) {
        return FileOutcome::Failed(reason);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    const QByteArray base = target.mid(slash + 1);

    RemoveLeftovers(folder, base);
    QByteArray tempPath;
    const int fd = CreateTemp(folder, base, tempPath);
    if (fd < 0) {
        return FileOutcome::FromErrno(errno);
    }
    auto fail = [&](const FileOutcome& outcome) {
        ::close(fd);
        ::unlink(tempPath.constData());
        return outcome;
    };
    if (const int error = fill(fd)) {
        return fail(FileOutcome::FromErrno(error));
    }
    if (exists) {
        struct stat made {};
        if (::fstat(fd, &made) != 0) {
            return fail(FileOutcome::FromErrno(errno));
        }
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            return fail(FileOutcome::Failed(QStringLiteral("its owner could not be kept")));
        }
        // Only when it differs: a file system without modes (vfat) refuses any change.
        if ((made.st_mode & 07777) != (old.st_mode & 07777) &&
            ::fchmod(fd, old.st_mode & 07777) != 0) {
            return fail(FileOutcome::FromErrno(errno));
        }
    }
    if (::fsync(fd) != 0) {
        return fail(FileOutcome::FromErrno(errno));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        return FileOutcome::FromErrno(error);
    }
    if (::rename(tempPath.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        return FileOutcome::FromErrno(error);
    }
    SyncFolder(folder);
    return FileOutcome::Done();
}

FileOutcome ReplaceFile(const QByteArray& path, const QByteArray& bytes) {
    return ReplaceFile(path,
                       [&bytes](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); });
}

ReadResult ReadRegularFile(const QByteArray& path, qint64 maxBytes) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type checks below then
    // refuse it.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {std::nullopt, ReasonForErrno(errno)};
    }
    // Closes the descriptor on every return below, early ones included.
    std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the checks hold for the very file that is
    // read.
    if (::fstat(fd, &info) != 0) {
        return {std::nullopt, ReasonForErrno(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {std::nullopt, QStringLiteral("it is a folder")};
    }
    if (!S_ISREG(info.st_mode)) {
        return {std::nullopt, QStringLiteral("it is not a regular file")};
    }
    if (info.st_size > maxBytes) {
        return {std::nullopt, QStringLiteral("it is too large")};
    }
    // Read to the end rather than to the size fstat gave: the file may grow meanwhile.
    QByteArray bytes;
    qint64 done = 0;
    for (;;) {
        // True at the start too (0 == 0), which makes the first allocation. A full buffer past
        // maxBytes means that the file exceeds the limit.
        if (done == bytes.size()) {
            if (done > maxBytes) {
                return {std::nullopt, QStringLiteral("it is too large")};
            }
            // One spare byte lets the end be seen without growing: a 10000-byte file gets 10001,
            // and the second read returns 0. If the file grew, the buffer doubles. The cap of
            // maxBytes + 1 leaves just enough room to notice a file that is too large.
            const qint64 room = done == 0 ? qint64(info.st_size) + 1 : done;
            bytes.resize(
                qsizetype(std::min<qint64>(maxBytes + 1, done + std::max<qint64>(room, 4096))));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {std::nullopt, ReasonForErrno(errno)};
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    // Drops the unused tail of the buffer.
    bytes.truncate(qsizetype(done));
    return {std::move(bytes), {}};
}

bool IsRegularFile(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace host
