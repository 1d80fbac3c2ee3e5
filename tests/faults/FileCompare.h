#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

// Byte-for-byte comparisons of files of any size, mapped rather than read into memory.
namespace faults {

class MappedFile {
public:
    explicit MappedFile(const QByteArray& path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat info {};
        if (fd < 0) {
            return;
        }
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            mSize = info.st_size;
            m_ok = true;
            if (mSize > 0) {
                void* at = ::mmap(nullptr, size_t(mSize), PROT_READ, MAP_PRIVATE, fd, 0);
                m_ok = at != MAP_FAILED;
                m_data = m_ok ? static_cast<const char*>(at) : nullptr;
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (m_data) {
            ::munmap(const_cast<char*>(m_data), size_t(mSize));
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return m_ok; }
    qint64 size() const { return mSize; }
    const char* data() const { return m_data; }

private:
    const char* m_data = nullptr;
    qint64 mSize = -1;
    bool m_ok = false;
};

// Two files that cannot be read are not the same: the result is then false.
inline bool SameFiles(const QByteArray& a, const QByteArray& b) {
    const MappedFile one(a);
    const MappedFile other(b);
    return one.ok() && other.ok() && one.size() == other.size() &&
           (one.size() == 0 || std::memcmp(one.data(), other.data(), size_t(one.size())) == 0);
}

// Copies a file to a new one of that name (the old one removed first).
inline bool CopyFile(const QByteArray& from, const QByteArray& to) {
    // Mapped before the unlink, so the old content stays readable even if both names are the same
    // file.
    const MappedFile source(from);
    ::unlink(to.constData());
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (!source.ok() || fd < 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    qint64 done = 0;
    // A write may take less than asked, so the loop goes on from what was taken. Pieces are at
    // most 16777216 bytes: 40000000 bytes go as two full ones and 6445568.
    while (done < source.size()) {
        const ssize_t put = ::write(fd, source.data() + done,
                                    size_t(std::min<qint64>(source.size() - done, 1 << 24)));
        if (put <= 0) {
            ::close(fd);
            return false;
        }
        done += put;
    }
    return ::close(fd) == 0;
}

} // namespace faults
