#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

// Plays decoded stereo frames faster or slower the way a tape does: at rate 2.0 every second of
// output holds two seconds of the song, an octave higher. Rate 1.0 passes frames through
// unchanged. Above 1.0 each output frame averages two points half a step apart, a cheap
// low-pass that keeps the doubled treble from folding back as noise.
class RateConverter {
public:
    static constexpr double kMinRate = 0.25;
    static constexpr double kMaxRate = 4.0;

    // False (and no change) for a rate outside kMinRate .. kMaxRate or not a number.
    bool SetRate(double rate);
    double Rate() const { return mRate; }

    // Drops every frame held and starts counting consumed frames from zero.
    void Reset();

    void Push(const std::int16_t* frames, std::size_t count);
    // Input frames that would let produce() give OutFrames frames.
    std::size_t InputWanted(std::size_t outFrames) const;
    // Writes up to MaxFrames output frames; fewer when the input held runs out.
    std::size_t Produce(std::int16_t* out, std::size_t maxFrames);

    // Input frames used up so far, with the fraction of the frame under way.
    double Consumed() const { return double(mDropped) + mPhase; }
    std::size_t Held() const { return (mFrames.size() / 2) - mStart; }

private:
    double Sample(double at, int channel) const;
    void Drop(std::size_t frames);

    double mRate = 1.0;
    std::vector<std::int16_t> mFrames; // interleaved; frames before mStart are used up
    std::size_t mStart = 0;
    std::int64_t mDropped = 0;
    double mPhase = 0.0; // position of the next output frame, in frames after mStart
};

} // namespace media
