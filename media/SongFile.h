#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace media {

// One song file opened by its path bytes, closed however the operation ends.
class SongFile {
public:
    explicit SongFile(const QByteArray& path, int flags)
        // O_NONBLOCK: a FIFO named like a song must not hang the caller in open().
        : mFd(::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK)),
          mOpenError(mFd < 0 ? errno : 0) {}
    ~SongFile() {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    SongFile(const SongFile&) = delete;
    SongFile& operator=(const SongFile&) = delete;

    // The descriptor (-1 when the file did not open), and the errno that open failed with.
    int Descriptor() const { return mFd; }
    int OpenError() const { return mOpenError; }

    // The size of a regular file; -1 for anything else or on failure.
    off_t RegularSize() const {
        struct stat info {};
        if (mFd < 0 || ::fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode)) {
            return -1;
        }
        return info.st_size;
    }
    // Whether anyone may write the file. A file without any write permission is read-only,
    // also for root, who could open it for writing all the same.
    bool WritePermitted() const {
        struct stat info {};
        return mFd >= 0 && ::fstat(mFd, &info) == 0 &&
               (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    }
    bool ReadAt(char* buffer, int length, off_t offset) const {
        return ReadSome(buffer, length, offset) == length;
    }
    // Up to length bytes from the offset: how many were read, -1 on failure.
    qint64 ReadSome(char* buffer, int length, off_t offset) const {
        ssize_t got;
        do {
            got = ::pread(mFd, buffer, size_t(length), offset);
        } while (got < 0 && errno == EINTR);
        return got;
    }
    bool WriteAt(const char* buffer, int length, off_t offset) const {
        int done = 0;
        while (done < length) {
            const ssize_t put = ::pwrite(mFd, buffer + done, size_t(length - done), offset + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return false;
            }
            done += int(put);
        }
        return true;
    }
    // The size of a file, by seeking to its end; -1 for anything that cannot seek.
    off_t EndOffset() const { return mFd < 0 ? -1 : ::lseek(mFd, 0, SEEK_END); }
    bool Truncate(off_t size) const { return ::ftruncate(mFd, size) == 0; }

private:
    int mFd;
    int mOpenError;
};

} // namespace media
