/*
 * Opens a file without blocking, then checks the open descriptor rather than the path, so the
 * answer concerns the very file that will be read.
 */
#include "host/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

int OpenForReading(const QByteArray& path, bool regularOnly) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const bool accepted = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode) &&
                          (!regularOnly || S_ISREG(info.st_mode));
    if (!accepted || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and must close it.
    return fd;
}

} // namespace host
