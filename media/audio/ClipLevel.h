#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace media {

// The loudness of a stretch of interleaved 16-bit stereo by EBU R128 (integrated, gated), with
// its sample peak, through libebur128.
class LoudnessMeter {
public:
    explicit LoudnessMeter(int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    void Add(const std::int16_t* frames, std::size_t count);
    // LUFS; minus infinity for silence or less than 0.4 s.
    double Lufs() const;
    // The highest sample, 1.0 full scale.
    double Peak() const;

private:
    struct State; // libebur128's, whose type has no name to declare here
    std::unique_ptr<State> mState;
};

// The gain factor that brings a clip of Lufs to TargetLufs, lowered so that its Peak stays
// under CeilingDbfs; 1.0 where the loudness is unknown (silence, too short).
double LevelGain(double lufs, double peak, double targetLufs = -18.0, double ceilingDbfs = -1.0);

// Where the sound of a clip begins: fed the song's frames from the clip's start, it finds
// whether the first half second lies below -50 dBFS, and then the first frame above it.
class SoundStartSearch {
public:
    static constexpr double kThresholdDbfs = -50.0;
    static constexpr double kQuietSeconds = 0.5;

    explicit SoundStartSearch(int sampleRate);
    // Frames in order; false once the answer is known.
    bool Feed(const std::int16_t* frames, std::size_t count);
    // 0 when the clip's first half second has sound, the frame the sound begins at when it
    // starts later, -1 when everything fed was silent.
    std::int64_t SoundStart() const { return mFound; }

private:
    std::int64_t mQuietFrames;
    std::int64_t mSeen = 0;
    std::int64_t mFound = -1;
};

} // namespace media
