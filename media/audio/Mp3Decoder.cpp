#include "media/audio/Mp3Decoder.h"

#include "host/OpenFile.h"
#include "media/audio/Mpg123Format.h"
#include "media/audio/SongBytes.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

namespace media {

namespace {

mpg123_ssize_t ReadBytes(void* bytes, void* buffer, std::size_t count) {
    return mpg123_ssize_t(static_cast<SongBytes*>(bytes)->Read(buffer, count));
}

off_t SeekBytes(void* bytes, off_t offset, int whence) {
    return off_t(static_cast<SongBytes*>(bytes)->Seek(offset, whence));
}

void InitialiseLibrary() {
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

// How far past the song's last frame the next one is searched for, and how much the search may
// pass over in all, before the rest of the file is taken for the song's end. libmpg123 searches
// a byte at a time, about 15 ms a megabyte: unbounded, a 2 GB file with a little audio at its
// start took 35 s to open. Holes and damage in real songs are far smaller.
constexpr std::int64_t kMaxSearchBytes = std::int64_t(4) << 20;
constexpr std::int64_t kMaxPassedOverBytes = std::int64_t(16) << 20;

// A handle reading Bytes. FromStart: the bytes begin with the file, whose first frame must come
// soon, so that a file of text is refused at once; elsewhere damage of up to kMaxSearchBytes is
// searched through for the next frame (by default libmpg123 gives up after 1 KiB, and the song
// would end there).
Handle OpenHandle(SongBytes& bytes, bool fromStart) {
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
        mpg123_param2(mh, MPG123_RESYNC_LIMIT, long(kMaxSearchBytes), 0.0);
    }
    LockOutputFormat(mh);
    if (mpg123_replace_reader_handle(mh, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &bytes) != MPG123_OK) {
        return nullptr;
    }
    return handle;
}

// Past the first frame, damage is searched through.
void SearchOnThroughDamage(mpg123_handle* mh) {
    mpg123_param2(mh, MPG123_RESYNC_LIMIT, long(kMaxSearchBytes), 0.0);
}

// Frames looked at for two in a row of one format before the first one's format is taken.
constexpr std::size_t kMaxFramesToSettle = 64;

bool SameFormat(const mpg123_frameinfo2& a, const mpg123_frameinfo2& b) {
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
struct SongLayout {
    SongBytes::Range before{0, 0};        // what comes before the first frame
    std::vector<SongBytes::Range> ranges; // the song's frames
    std::int64_t frames = 0;              // of the song's format
    long rate = 0;
    mpg123_frameinfo2 format{};
};

SongLayout SongFrames(SongBytes& bytes) {
    struct Frame {
        mpg123_frameinfo2 info;
        std::int64_t at;
        std::int64_t end() const { return at + info.framesize; }
    };
    SongLayout layout;
    std::vector<SongBytes::Range>& ranges = layout.ranges;
    std::int64_t passedOver = 0; // bytes between the song's frames
    std::int64_t songEnd = 0;    // where the song's last frame found so far ends
    bool firstFound = false;
    const auto keep = [&](const Frame& frame) {
        const std::int64_t lastEnd =
            ranges.empty() ? layout.before.length : ranges.back().offset + ranges.back().length;
        if (!ranges.empty() && lastEnd == frame.at) {
            ranges.back().length += frame.info.framesize; // the usual case: after the last one
        } else {
            passedOver += frame.at - lastEnd;
            ranges.push_back({frame.at, frame.info.framesize});
        }
        ++layout.frames;
        songEnd = frame.end();
    };
    std::optional<mpg123_frameinfo2> song; // the song's format, once known
    std::vector<Frame> pending;            // until then, the frames found
    const auto settle = [&](const mpg123_frameinfo2& format) {
        song = format;
        layout.rate = format.rate;
        layout.format = format;
        for (const Frame& frame : pending) {
            if (SameFormat(frame.info, format)) {
                keep(frame);
            }
        }
        pending.clear();
    };

    const std::int64_t fileBytes = bytes.Size();
    // Past these bounds the rest of the file is taken for the song's end.
    const auto searchedTooLong = [&](std::int64_t at) {
        return passedOver > kMaxPassedOverBytes || at - songEnd > kMaxSearchBytes;
    };
    std::int64_t from = 0;
    while (from < fileBytes && !searchedTooLong(from)) {
        bytes.KeepOnly({{from, fileBytes - from}});
        const Handle handle = OpenHandle(bytes, from == 0);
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
            if (searchedTooLong(frame.at)) {
                restart = fileBytes;
                break;
            }
            if (previous && !SameFormat(*previous, frame.info)) {
                restart = frame.at; // a new search takes this header only if another follows
                break;
            }
            previous = frame.info;
            if (!firstFound) {
                firstFound = true;
                layout.before = {0, frame.at};
                SearchOnThroughDamage(mh);
            }
            if (!song) {
                const bool follows = !pending.empty() &&
                                     SameFormat(pending.back().info, frame.info) &&
                                     pending.back().end() == frame.at;
                pending.push_back(frame);
                songEnd = frame.end();
                if (follows) {
                    settle(frame.info);
                } else if (pending.size() == kMaxFramesToSettle) {
                    settle(pending.front().info); // never two in a row: the first one's
                }
            } else if (SameFormat(frame.info, *song)) {
                keep(frame);
            }
        }
        from = restart;
    }
    if (!song && !pending.empty()) {
        settle(pending.front().info); // a song of a frame or two
    }
    return layout;
}

// The size of the Layer III frame whose header is at Header, 0 when no such header is there.
int Layer3FrameBytes(const unsigned char* header) {
    static const int kbps[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    if (header[0] != 0xFF || (header[1] & 0xE6) != 0xE2) { // sync, Layer III
        return 0;
    }
    const int version = (header[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const bool mpeg1 = version == 3;
    const int bitRate = kbps[mpeg1 ? 0 : 1][header[2] >> 4];
    const int rateIndex = (header[2] >> 2) & 3;
    if (version == 1 || bitRate == 0 || rateIndex == 3) {
        return 0;
    }
    const int rate = rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    return (mpeg1 ? 144000 : 72000) * bitRate / rate + ((header[2] >> 1) & 1);
}

// The number of frames that the encoder's info frame (Xing or Info, the first frame of most
// files) says it is followed by, looked for at the end of what comes before the first frame
// found; less the frames that follow it there (libmpg123 at times passes over the first one).
std::optional<std::int64_t> InfoFrameCount(SongBytes& bytes, const SongBytes::Range& before) {
    constexpr std::int64_t Window = 64 * 1024;
    const std::int64_t length = std::min(before.length, Window);
    std::vector<unsigned char> data(std::size_t(std::max<std::int64_t>(length, 0)));
    bytes.KeepOnly({{before.offset + before.length - length, length}});
    if (data.empty() || bytes.Read(data.data(), data.size()) != std::int64_t(data.size())) {
        return std::nullopt;
    }
    const auto word = [&data](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
    };
    for (std::size_t at = 0; at + 12 <= data.size(); ++at) {
        if (std::memcmp(&data[at], "Xing", 4) != 0 && std::memcmp(&data[at], "Info", 4) != 0) {
            continue;
        }
        // After the 4-byte header (and its CRC) and the side information: 9, 17 or 32 bytes.
        for (const std::size_t into : {13, 15, 21, 23, 36, 38}) {
            const std::size_t header = at - into;
            const int bytesOfFrame = at >= into ? Layer3FrameBytes(&data[header]) : 0;
            if (bytesOfFrame == 0) {
                continue;
            }
            if ((word(at + 4) & 1) == 0) {
                return std::nullopt; // no count given
            }
            std::int64_t count = word(at + 8);
            for (std::size_t next = header + std::size_t(bytesOfFrame); next + 4 <= data.size();) {
                const int size = Layer3FrameBytes(&data[next]);
                if (size == 0) {
                    break;
                }
                --count;
                next += std::size_t(size);
            }
            return count;
        }
    }
    return std::nullopt;
}

// Where libmpg123, reading the song's bytes back to back as it will when decoding, stops
// finding frames of the song's format: the end of the last of them in a row from the start.
// Bytes brought together from either side of damage can read as a header that the walk over
// the whole file never saw, and libmpg123 then goes on from there.
std::int64_t SongFormatEnd(SongBytes& bytes, const mpg123_frameinfo2& format) {
    const Handle handle = OpenHandle(bytes, true);
    if (!handle) {
        return 0;
    }
    mpg123_handle* mh = handle.get();
    std::int64_t end = 0;
    for (bool first = true;; first = false) {
        const int result = mpg123_framebyframe_next(mh);
        mpg123_frameinfo2 info{};
        if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) ||
            mpg123_info2(mh, &info) != MPG123_OK || !SameFormat(info, format)) {
            break;
        }
        if (first) {
            SearchOnThroughDamage(mh);
        }
        end = mpg123_framepos(mh) + info.framesize;
    }
    return end;
}

// The ranges cut to their first Bytes bytes.
std::vector<SongBytes::Range> FirstBytesOf(std::vector<SongBytes::Range> ranges,
                                           std::int64_t bytes) {
    std::size_t kept = 0;
    for (; kept < ranges.size() && bytes > 0; ++kept) {
        ranges[kept].length = std::min(ranges[kept].length, bytes);
        bytes -= ranges[kept].length;
    }
    ranges.resize(kept);
    return ranges;
}

// Opens the song's bytes as one clean stream, so that libmpg123's own length, seeking and
// gapless trimming hold for it. Joined files go on past the frame count in the first part's
// info frame (MPG123_NO_FRANKENSTEIN would stop there). Answers the length, -1 on failure.
off_t OpenSong(SongBytes& bytes, long songRate, Handle& handle, long& rate) {
    handle = OpenHandle(bytes, true);
    if (!handle) {
        return -1;
    }
    mpg123_handle* mh = handle.get();
    // mpg123_open succeeds on anything; only a decoded frame header proves the file is MPEG audio.
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channelCount, &encoding) != MPG123_OK || rate != songRate ||
        channelCount != Mp3Decoder::channels || encoding != MPG123_ENC_SIGNED_16) {
        return -1;
    }
    SearchOnThroughDamage(mh);
    // A header's length cannot be trusted (a truncated file keeps the header of the whole song,
    // a VBR file without one is estimated from its first frame), so every file is scanned. The
    // scan also fills the frame index that makes later seeks fast.
    if (mpg123_scan(mh) != MPG123_OK) {
        return -1;
    }
    return mpg123_length(mh);
}

} // namespace

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    HandleCloser{}(handle);
}

Mp3Decoder::Mp3Decoder() = default;

Mp3Decoder::~Mp3Decoder() {
    Close();
}

void Mp3Decoder::Close() {
    mHandle.reset();
    mBytes.reset();
    mSampleRate = 0;
    mLengthFrames = 0;
    mPosition = 0;
    mAtEnd = false;
    mUsed = false;
}

bool Mp3Decoder::Open(const QByteArray& nativePath) {
    Close();
    InitialiseLibrary();
    // Only a regular file can be a song: a FIFO named like one is refused at once instead of
    // waiting for a writer, and a device would feed the decoder for ever.
    auto bytes = std::make_unique<SongBytes>();
    if (!bytes->Open(host::OpenForReading(nativePath, true))) {
        return false;
    }

    const SongLayout song = SongFrames(*bytes);
    if (song.ranges.empty()) {
        return false; // not one frame
    }
    // An info frame that counts other frames than the song holds (the file was damaged, cut or
    // joined) misleads libmpg123's seeking, which then lands far from where it was asked: the
    // song goes without it, and so without the encoder's note of its delay and padding.
    const std::optional<std::int64_t> counted = InfoFrameCount(*bytes, song.before);
    bool withBefore = !counted || *counted == song.frames;
    Handle handle;
    long rate = 0;
    off_t length = -1;
    // What comes before the first frame may also hold a header of another format that
    // libmpg123 takes for the first frame; then the song is opened once more without it.
    for (int attempt = 0; attempt < 2 && length < 0; ++attempt) {
        if (attempt == 1) {
            if (!withBefore) {
                break;
            }
            withBefore = false;
        }
        std::vector<SongBytes::Range> ranges;
        ranges.reserve(song.ranges.size() + 1);
        if (withBefore) {
            ranges.push_back(song.before);
        }
        ranges.insert(ranges.end(), song.ranges.begin(), song.ranges.end());
        bytes->KeepOnly(ranges);
        // The song ends where decoding would meet another format, so that the length is what
        // decoding gives.
        const std::int64_t end = SongFormatEnd(*bytes, song.format);
        if (end < bytes->Size()) {
            bytes->KeepOnly(FirstBytesOf(std::move(ranges), end));
        }
        length = OpenSong(*bytes, song.rate, handle, rate);
    }
    if (length < 0) {
        return false;
    }
    mBytes = std::move(bytes);
    mHandle.reset(handle.release());
    mSampleRate = int(rate);
    mLengthFrames = length;
    mPosition = 0;
    mAtEnd = length == 0;
    return true;
}

std::int64_t Mp3Decoder::Seek(std::int64_t frame) {
    if (!mHandle) {
        return -1;
    }
    frame = std::clamp<std::int64_t>(frame, 0, mLengthFrames);
    // libmpg123 keeps part of its decoding state across a seek, so that a damaged frame decoded
    // after a seek to other samples than from open, hundreds of steps apart. Unless nothing was
    // read or sought since open, the song is opened again as at open (a scan, 1.5 ms for five
    // minutes), and its frames decode as from open.
    if (mUsed) {
        const std::int64_t readAt = mBytes->Seek(0, SEEK_CUR);
        Handle fresh;
        long rate = 0;
        if (OpenSong(*mBytes, mSampleRate, fresh, rate) == off_t(mLengthFrames)) {
            mHandle.reset(fresh.release());
        } else {
            mBytes->Seek(readAt, SEEK_SET); // where the handle kept left it
        }
    }
    mUsed = true;
    const off_t reached = mpg123_seek(mHandle.get(), off_t(frame), SEEK_SET);
    if (reached < 0) {
        return -1;
    }
    // Amid damage libmpg123 can land past the last frame it counted: that is the end.
    mPosition = std::min<std::int64_t>(reached, mLengthFrames);
    mAtEnd = mPosition == mLengthFrames;
    return mPosition;
}

std::size_t Mp3Decoder::Read(std::int16_t* out, std::size_t maxFrames) {
    if (!mHandle || mAtEnd) {
        return 0;
    }
    mUsed = true;
    // Some damage still makes libmpg123 decode more than the length its scan counted; the song
    // ends at that length all the same, so position and length always agree.
    maxFrames =
        std::size_t(std::min<std::int64_t>(std::int64_t(maxFrames), mLengthFrames - mPosition));
    const std::size_t frameBytes = sizeof(std::int16_t) * channels;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t filled = 0;
    int emptyReads = 0;
    while (filled < maxFrames * frameBytes) {
        std::size_t done = 0;
        const int result =
            mpg123_read(mHandle.get(), bytes + filled, maxFrames * frameBytes - filled, &done);
        filled += done;
        if (result == MPG123_OK && (done > 0 || ++emptyReads < 8)) {
            continue;
        }
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channelCount = 0;
            int encoding = 0;
            mpg123_getformat(mHandle.get(), &rate, &channelCount, &encoding);
            if (rate == mSampleRate) {
                continue;
            }
        }
        // MPG123_DONE, a decoder that gives nothing, or a rate the sink was not opened with
        // (the frames kept are all of one rate, so only a file changed meanwhile): what was
        // decoded so far is played, then the song ends.
        mAtEnd = true;
        break;
    }
    mPosition += std::int64_t(filled / frameBytes);
    mAtEnd = mAtEnd || mPosition >= mLengthFrames;
    return filled / frameBytes;
}

} // namespace media
