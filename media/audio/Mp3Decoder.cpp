#include "media/audio/Mp3Decoder.h"

#include "app/host/OpenFile.h"
#include "media/audio/SongBytes.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace media {

namespace {

mpg123_ssize_t readBytes(void* bytes, void* buffer, std::size_t count) {
    return mpg123_ssize_t(static_cast<SongBytes*>(bytes)->read(buffer, count));
}

off_t seekBytes(void* bytes, off_t offset, int whence) {
    return off_t(static_cast<SongBytes*>(bytes)->seek(offset, whence));
}

void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// A handle reading Bytes. FromStart: the bytes begin with the file, whose first frame must come
// soon, so that a file of text is refused at once; elsewhere damage of any length is searched
// through for the next frame (by default libmpg123 gives up after 1 KiB, and the song would end
// there).
Handle openHandle(SongBytes& bytes, bool fromStart) {
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return nullptr;
    }
    mpg123_handle* mh = handle.get();
    mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // A seek must decode the frames whose bytes the target frame borrows (the bit reservoir)
    // or its samples come out wrong. Eight frames cover usual bit rates; a low-rate VBR file
    // reaches back up to 9 frames (MPEG-1) or about 25 (MPEG-2, 22050 Hz), so 32 are decoded,
    // at about half a millisecond a seek.
    mpg123_param2(mh, MPG123_PREFRAMES, 32, 0.0);
    if (!fromStart) {
        mpg123_param2(mh, MPG123_RESYNC_LIMIT, -1, 0.0);
    }
    // One output encoding, stereo, at whatever rate the file has: the sink follows the rate.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(mh, readBytes, seekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &bytes) != MPG123_OK) {
        return nullptr;
    }
    return handle;
}

// Past the first frame, damage of any length is searched through.
void searchOnThroughDamage(mpg123_handle* mh) {
    mpg123_param2(mh, MPG123_RESYNC_LIMIT, -1, 0.0);
}

// Frames looked at for two in a row of one format before the first one's format is taken.
constexpr std::size_t MaxFramesToSettle = 64;

bool sameFormat(const mpg123_frameinfo2& a, const mpg123_frameinfo2& b) {
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate &&
           (a.mode == MPG123_M_MONO) == (b.mode == MPG123_M_MONO);
}

// The bytes of the song: whatever comes before the first frame (an ID3v2 tag, the encoder's
// info frame), then every frame in the song's format, found by libmpg123 as it would find them
// when decoding. The song's format is that of the first frame that another in its format
// follows at once: damage near the start is no song. Empty when the file holds no frame.
//
// A header of another rate or layout is most often damage that happens to look like one, at
// times a joined part in another format: neither can go to a sink opened at the song's rate, so
// both are left out. Damage announces a frame size of its own, and libmpg123, searching on from
// there, takes bytes inside the next real frames for headers; so wherever the format changes, a
// new search starts at the changed header, and libmpg123 takes a first header only when another
// follows it where it says (damage is passed over, the first frame of a joined part is not).
std::vector<SongBytes::Range> songFrames(SongBytes& bytes) {
    struct Frame {
        mpg123_frameinfo2 info;
        std::int64_t at;
        std::int64_t end() const { return at + info.framesize; }
    };
    std::vector<SongBytes::Range> ranges;
    const auto keep = [&ranges](const Frame& frame) {
        SongBytes::Range& last = ranges.back();
        if (last.offset + last.length == frame.at) {
            last.length += frame.info.framesize; // the usual case: right after the last one
        } else {
            ranges.push_back({frame.at, frame.info.framesize});
        }
    };
    std::optional<mpg123_frameinfo2> song; // the song's format, once known
    std::vector<Frame> pending;            // until then, the frames found
    const auto settle = [&](const mpg123_frameinfo2& format) {
        song = format;
        for (const Frame& frame : pending) {
            if (sameFormat(frame.info, format)) {
                keep(frame);
            }
        }
        pending.clear();
    };

    const std::int64_t fileBytes = bytes.size();
    std::int64_t from = 0;
    while (from < fileBytes) {
        bytes.keepOnly({{from, fileBytes - from}});
        const Handle handle = openHandle(bytes, from == 0);
        if (!handle) {
            break;
        }
        mpg123_handle* mh = handle.get();
        std::optional<mpg123_frameinfo2> previous; // the frame before, found by this search
        std::int64_t restart = fileBytes;
        for (;;) {
            const int result = mpg123_framebyframe_next(mh);
            Frame frame{};
            if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) ||
                mpg123_info2(mh, &frame.info) != MPG123_OK) {
                break;
            }
            frame.at = from + mpg123_framepos(mh);
            if (previous && !sameFormat(*previous, frame.info)) {
                restart = frame.at; // a new search takes this header only if another follows
                break;
            }
            previous = frame.info;
            if (ranges.empty()) {
                ranges.push_back({0, frame.at});
                searchOnThroughDamage(mh);
            }
            if (!song) {
                const bool follows = !pending.empty() &&
                                     sameFormat(pending.back().info, frame.info) &&
                                     pending.back().end() == frame.at;
                pending.push_back(frame);
                if (follows) {
                    settle(frame.info);
                } else if (pending.size() == MaxFramesToSettle) {
                    settle(pending.front().info); // never two in a row: the first one's
                }
            } else if (sameFormat(frame.info, *song)) {
                keep(frame);
            }
        }
        from = restart;
    }
    if (!song && !pending.empty()) {
        settle(pending.front().info); // a song of a frame or two
    }
    return ranges;
}

} // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    HandleCloser{}(handle);
}

Mp3Decoder::Mp3Decoder() = default;

Mp3Decoder::~Mp3Decoder() {
    close();
}

void Mp3Decoder::close() {
    m_handle.reset();
    m_bytes.reset();
    m_sampleRate = 0;
    m_lengthFrames = 0;
    m_position = 0;
    m_atEnd = false;
}

bool Mp3Decoder::open(const QByteArray& nativePath) {
    close();
    initialiseLibrary();
    // Only a regular file can be a song: a FIFO named like one is refused at once instead of
    // waiting for a writer, and a device would feed the decoder for ever.
    auto bytes = std::make_unique<SongBytes>();
    if (!bytes->open(host::OpenForReading(nativePath, true))) {
        return false;
    }

    const std::vector<SongBytes::Range> frames = songFrames(*bytes);
    if (frames.empty()) {
        return false; // not one frame
    }
    bytes->keepOnly(frames);

    // The song's frames back to back are a clean stream, so libmpg123's own length, seeking and
    // gapless trimming hold for it. Joined files go on past the frame count in the first
    // part's info frame (MPG123_NO_FRANKENSTEIN would stop there).
    Handle handle = openHandle(*bytes, true);
    if (!handle) {
        return false;
    }
    mpg123_handle* mh = handle.get();
    // mpg123_open succeeds on anything; only a decoded frame header proves the file is MPEG audio.
    long rate = 0;
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channelCount, &encoding) != MPG123_OK || rate <= 0 ||
        channelCount != channels || encoding != MPG123_ENC_SIGNED_16) {
        return false;
    }
    searchOnThroughDamage(mh);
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
    m_bytes = std::move(bytes);
    m_handle.reset(handle.release());
    m_sampleRate = int(rate);
    m_lengthFrames = length;
    m_position = 0;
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
    // Amid damage libmpg123 can land past the last frame it counted: that is the end.
    m_position = std::min<std::int64_t>(reached, m_lengthFrames);
    m_atEnd = m_position == m_lengthFrames;
    return m_position;
}

std::size_t Mp3Decoder::read(std::int16_t* out, std::size_t maxFrames) {
    if (!m_handle || m_atEnd) {
        return 0;
    }
    // Damaged gapless info can make libmpg123 decode more than the length it counted; the
    // song ends at that length all the same, so position and length always agree.
    maxFrames =
        std::size_t(std::min<std::int64_t>(std::int64_t(maxFrames), m_lengthFrames - m_position));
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
        // MPG123_DONE, a decoder that gives nothing, or a rate the sink was not opened with
        // (the frames kept are all of one rate, so only a file changed meanwhile): what was
        // decoded so far is played, then the song ends.
        m_atEnd = true;
        break;
    }
    m_position += std::int64_t(filled / frameBytes);
    m_atEnd = m_atEnd || m_position >= m_lengthFrames;
    return filled / frameBytes;
}

} // namespace media
