#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// A file holding the input, for readers that take a path. It lives in /dev/shm (memory) where
// there is one, so thousands of runs a second touch no disk; one name per process, so fuzzers
// run side by side never share it.
class InputFile {
public:
    InputFile() {
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        mPath = QByteArray(folder ? folder : "/tmp") + "/quizotune-fuzz-" +
                QByteArray::number(::getpid()) + ".mp3";
    }
    ~InputFile() { ::unlink(mPath.constData()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const QByteArray& path() const { return mPath; }

    // Replaces the file's bytes; aborts when it cannot (the run would test nothing).
    void write(const std::uint8_t* data, std::size_t size) const {
        const int fd = ::open(mPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t put = ::write(fd, data + done, size - done);
            if (put <= 0) {
                break;
            }
            done += std::size_t(put);
        }
        if (fd < 0 || done != size || ::close(fd) != 0) {
            std::abort();
        }
    }

    QByteArray read() const {
        QByteArray bytes;
        const int fd = ::open(mPath.constData(), O_RDONLY | O_CLOEXEC);
        char buffer[65536];
        ssize_t got;
        while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, got);
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return bytes;
    }

private:
    QByteArray mPath;
};

// A broken promise of the reader under test: libFuzzer saves the input that made it. Written
// to descriptor 2 itself, as the sanitizers' reports are (fuzz_bitmap quietens the C stream).
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            dprintf(2, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

} // namespace fuzz
