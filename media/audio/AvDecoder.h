#pragma once

#include "media/SongFormat.h"
#include "media/audio/SongDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

// A FLAC, Ogg (Vorbis, Opus, FLAC), MP4 (AAC, ALAC), WAV or AIFF song decoded by FFmpeg.
// The song's frames are numbered by the stream's own time stamps from its first decoded frame,
// so that a seek and decoding from 0 agree: a stretch that does not decode (damage) plays as
// silence of its length, and samples given twice are dropped.
// Length is what decoding gives: the container's count only tells where its end is looked for,
// by decoding the last seconds; where it lies (a cut file, a header that claims hours) or has
// none, the whole song is decoded once. A seek goes to the stream's key point before the frame
// asked for and decodes forward to it.
// The file is read through its descriptor, never past its end, and only a regular file opens.
class AvDecoder final : public SongDecoder {
public:
    AvDecoder();
    ~AvDecoder() override;
    AvDecoder(const AvDecoder&) = delete;
    AvDecoder& operator=(const AvDecoder&) = delete;

    // False for anything FFmpeg finds no audio of the format in, or no audio that decodes.
    bool Open(const QByteArray& nativePath, SongFormat format);
    // Whether the file opens and its first audio decodes, without learning the length: the
    // song check's answer, from the head of the file.
    static bool Probe(const QByteArray& nativePath, SongFormat format);

    bool IsOpen() const override { return mSampleRate > 0; }
    int SampleRate() const override { return mSampleRate; }
    std::int64_t LengthFrames() const override { return mLengthFrames; }
    std::int64_t Seek(std::int64_t frame) override;
    std::size_t Read(std::int16_t* out, std::size_t maxFrames) override;
    bool AtEnd() const override { return mAtEnd; }

    struct Stream; // the FFmpeg side, in the source file

private:
    // Decoded frames of the song from mPendingAt on, not yet handed out.
    bool Fill();
    bool RewindToStart();

    QByteArray mPath;
    SongFormat mFormat = SongFormat::Mp3;
    std::unique_ptr<Stream> mStream;
    int mSampleRate = 0;
    std::int64_t mOrigin = 0; // the stream's stamp of the song's frame 0, in frames
    std::int64_t mLengthFrames = 0;
    std::int64_t mPosition = 0; // the next frame read hands out
    std::vector<std::int16_t> mPending;
    std::size_t mPendingUsed = 0; // frames of mPending already handed out
    std::int64_t mPendingAt = 0;  // the song's frame of mPending's first frame
    bool mFollowing = false;      // a stretch without a stamp follows on from mPending
    bool mStreamEnded = false;
    bool mAtEnd = false;
};

} // namespace media
