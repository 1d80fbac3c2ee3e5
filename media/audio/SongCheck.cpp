#include "media/audio/SongCheck.h"

#include "host/OpenFile.h"
#include "media/SongFormat.h"
#include "media/audio/AvDecoder.h"
#include "media/audio/Mpg123Format.h"

#include <mpg123.h>

#include <unistd.h>

#include <memory>
#include <mutex>

namespace media {

bool OpensAsSong(const QByteArray& path) {
    if (const SongFormat format = SongFormatOfFile(path); IsOtherFormat(format)) {
        return AvDecoder::Probe(path, format);
    }
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    const int fd = host::OpenForReading(path, true);
    if (fd < 0) {
        return false;
    }
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(
        mpg123_new(nullptr, &error), [](mpg123_handle* h) {
            mpg123_close(h);
            mpg123_delete(h);
        });
    if (!handle) {
        return false;
    }
    mpg123_handle* mh = handle.get();
    // The decoder's settings for the start of a file: quiet, the short first search, its one
    // output format at every rate.
    mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    LockOutputFormat(mh);
    if (mpg123_open_fd(mh, fd) != MPG123_OK) {
        return false;
    }
    const int result = mpg123_framebyframe_next(mh);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    return (result == MPG123_OK || result == MPG123_NEW_FORMAT) &&
           mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0;
}

} // namespace media
