#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// A clip's level and a short ramp at its edges, applied to interleaved 16-bit stereo frames as
// they go to the sink: a jump from silence to the middle of a song, or from the song to
// silence, is heard as a click.
class EdgeFade {
public:
    static constexpr double kRampMs = 8.0;

    // The ramp's length for the rate; 0 frames turns the ramps off (the level still applies).
    void SetRampFrames(std::int64_t frames) { mRampFrames = frames > 0 ? frames : 0; }
    std::int64_t RampFrames() const { return mRampFrames; }
    // A gain factor on every frame (1.0 as the file is), clipped at full scale.
    void SetLevel(double level) { mLevel = level; }
    double Level() const { return mLevel; }

    // The next frames rise from silence to the level.
    void StartIn();
    // The next frames fall from where the ramp is to silence; after them every frame is silent.
    void StartOut();
    // A fall over Frames from full (a long fade); the next start rises over the ramp again.
    void FallOver(std::int64_t frames);
    bool FadingOut() const { return mOut; }
    // Silent from here on, as at the end of a fall.
    void FinishOut() {
        mOut = true;
        mStep = -1;
        mFallFrames = 0;
    }
    // Frames the fall still takes (0 once silent, or when not fading out).
    std::int64_t OutFramesLeft() const;

    void Apply(std::int16_t* frames, std::size_t count);

private:
    double RampGain() const;

    std::int64_t mRampFrames = 0;
    std::int64_t mFallFrames = 0; // the fall under way, when longer than the ramp
    double mLevel = 1.0;
    std::int64_t mStep = 0; // frames into the ramp: mRampFrames and more is fully open
    bool mOut = false;
};

} // namespace media
