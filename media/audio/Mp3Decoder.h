#pragma once

#include <QString>

#include "media/audio/SongDecoder.h"

#include <cstdint>
#include <memory>

struct mpg123_handle_struct;

namespace media {

class SongBytes;

// One MP3 file decoded by libmpg123 to interleaved 16-bit stereo at the file's own rate.
// Not thread-safe: the owner serialises every call.
class Mp3Decoder final : public SongDecoder {
public:
    Mp3Decoder();
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Opens the file and learns its format and exact length. False for a missing file and for
    // anything libmpg123 finds no MPEG audio in (empty, a few bytes, text named .mp3), and at
    // once for anything but a regular file (a FIFO, a device, a folder).
    // The song is every frame in its format (MPEG version, layer, sample rate, mono or stereo:
    // those of the first two frames in a row), wherever it lies: damage, a hole of zeros, a tag
    // and frames of another format between them are passed over, and joined files play as one.
    // The search for the next frame stops 4 MB past the last one (16 MB passed over in all):
    // the rest of the file is then the song's end, so that any file opens at once. The length
    // is what decoding from 0 gives, and a seek lands where it was asked.
    // The path is the file system's bytes, so any name opens, also one that is not UTF-8.
    bool Open(const QByteArray& nativePath);
    void Close();
    bool IsOpen() const override { return mSampleRate > 0; }

    int SampleRate() const override { return mSampleRate; }
    std::int64_t LengthFrames() const override { return mLengthFrames; }

    // Moves to the given frame, clamped to 0 .. length. Answers the frame reached, -1 on failure.
    std::int64_t Seek(std::int64_t frame) override;

    // Decodes up to MaxFrames frames into Out. Fewer (or none) only at the end of the audio,
    // which AtEnd() then reports.
    std::size_t Read(std::int16_t* out, std::size_t maxFrames) override;
    bool AtEnd() const override { return mAtEnd; }

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    // Declared first so that it is released last: libmpg123 reads through it until closed.
    std::unique_ptr<SongBytes> mBytes;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> mHandle;
    int mSampleRate = 0;
    std::int64_t mLengthFrames = 0;
    std::int64_t mPosition = 0; // frames handed out since the last seek, from where it landed
    bool mAtEnd = false;
    bool mUsed = false; // read or sought since open
};

} // namespace media
