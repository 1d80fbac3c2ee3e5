#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// A song decoded to interleaved 16-bit stereo at the song's own rate, as the PCM source pulls
// it: MP3s through libmpg123 (Mp3Decoder), the other formats through FFmpeg (AvDecoder).
// Not thread-safe: the owner serialises every call.
class SongDecoder {
public:
    static constexpr int channels = 2;

    virtual ~SongDecoder() = default;

    virtual bool IsOpen() const = 0;
    virtual int SampleRate() const = 0;
    // What decoding from 0 gives, to the frame.
    virtual std::int64_t LengthFrames() const = 0;
    // Moves to the given frame, clamped to 0 .. length: the next frame read is that one.
    // Answers the frame reached, -1 on failure.
    virtual std::int64_t Seek(std::int64_t frame) = 0;
    // Decodes up to MaxFrames frames into Out. Fewer (or none) only at the end of the audio,
    // which AtEnd() then reports.
    virtual std::size_t Read(std::int16_t* out, std::size_t maxFrames) = 0;
    virtual bool AtEnd() const = 0;
};

} // namespace media
