#include "media/audio/Mp3Decoder.h"

#include "app/host/OpenFile.h"

#include <QFile>

#include <mpg123.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace media {

namespace {

// libmpg123 reads a frame header and a frame body with two calls each; through stdio's buffer
// a full scan of a five-minute file takes about a millisecond instead of ten.
constexpr std::size_t ReadBufferBytes = 64 * 1024;

mpg123_ssize_t readFile(void* file, void* buffer, std::size_t bytes) {
    auto* stream = static_cast<std::FILE*>(file);
    const std::size_t got = std::fread(buffer, 1, bytes, stream);
    return got == 0 && std::ferror(stream) ? -1 : mpg123_ssize_t(got);
}

off_t seekFile(void* file, off_t offset, int whence) {
    auto* stream = static_cast<std::FILE*>(file);
    return fseeko(stream, offset, whence) == 0 ? ftello(stream) : off_t(-1);
}

// Only a regular file can be a song: a FIFO named like one is refused at once instead of
// waiting for a writer, and a device would feed the decoder for ever.
std::FILE* openRegularFile(const QByteArray& path) {
    const int fd = host::OpenForReading(path, true);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

Mp3Decoder::Mp3Decoder() = default;

Mp3Decoder::~Mp3Decoder() {
    close();
}

void Mp3Decoder::close() {
    m_handle.reset();
    m_file.reset();
    m_sampleRate = 0;
    m_lengthFrames = 0;
    m_atEnd = false;
}

bool Mp3Decoder::open(const QByteArray& nativePath) {
    close();
    initialiseLibrary();
    std::unique_ptr<std::FILE, FileCloser> file(openRegularFile(nativePath));
    if (!file) {
        return false;
    }
    std::setvbuf(file.get(), nullptr, _IOFBF, ReadBufferBytes);

    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return false;
    }
    mpg123_handle* mh = handle.get();
    // A file glued together from streams of different formats ends where the first one does:
    // the sink cannot change its rate midway, and the length then agrees with what is played.
    mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0.0);
    // A seek must decode the frames whose bytes the target frame borrows (the bit reservoir)
    // or its samples come out wrong. Eight frames cover usual bit rates; a low-rate VBR file
    // reaches back up to 9 frames (MPEG-1) or about 25 (MPEG-2, 22050 Hz), so 32 are decoded,
    // at about half a millisecond a seek.
    mpg123_param2(mh, MPG123_PREFRAMES, 32, 0.0);
    // One output encoding, stereo, at whatever rate the file has: the sink follows the rate.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(mh, readFile, seekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, file.get()) != MPG123_OK) {
        return false;
    }
    // mpg123_open succeeds on anything; only a decoded frame header proves the file is MPEG audio.
    long rate = 0;
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channelCount, &encoding) != MPG123_OK || rate <= 0 ||
        channelCount != channels || encoding != MPG123_ENC_SIGNED_16) {
        return false;
    }
    // A header's length cannot be trusted (a truncated file keeps the header of the whole song,
    // a VBR file without one is estimated from its first frame), so every file is scanned. The
    // scan also fills the frame index that makes later seeks fast.
    if (mpg123_scan(mh) != MPG123_OK) {
        return false;
    }
    const off_t length = mpg123_length(mh);
    if (length < 0) {
        return false;
    }
    m_file = std::move(file);
    m_handle = std::move(handle);
    m_sampleRate = int(rate);
    m_lengthFrames = length;
    m_atEnd = length == 0;
    return true;
}

std::int64_t Mp3Decoder::seek(std::int64_t frame) {
    if (!m_handle) {
        return -1;
    }
    frame = std::clamp<std::int64_t>(frame, 0, m_lengthFrames);
    const off_t reached = mpg123_seek(m_handle.get(), off_t(frame), SEEK_SET);
    if (reached < 0) {
        return -1;
    }
    m_atEnd = reached >= m_lengthFrames;
    return reached;
}

std::size_t Mp3Decoder::read(std::int16_t* out, std::size_t maxFrames) {
    if (!m_handle || m_atEnd) {
        return 0;
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * channels;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t filled = 0;
    int emptyReads = 0;
    while (filled < maxFrames * frameBytes) {
        std::size_t done = 0;
        const int result =
            mpg123_read(m_handle.get(), bytes + filled, maxFrames * frameBytes - filled, &done);
        filled += done;
        if (result == MPG123_OK && (done > 0 || ++emptyReads < 8)) {
            continue;
        }
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channelCount = 0;
            int encoding = 0;
            mpg123_getformat(m_handle.get(), &rate, &channelCount, &encoding);
            if (rate == m_sampleRate) {
                continue;
            }
        }
        // MPG123_DONE, a decoder that gives nothing, a rate the sink was not opened with, or a
        // stream too damaged to go on: what was decoded so far is played, then the song ends.
        m_atEnd = true;
        break;
    }
    return filled / frameBytes;
}

} // namespace media
