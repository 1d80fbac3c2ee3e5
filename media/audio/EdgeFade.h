#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// A clip's level and a short ramp at its edges, applied to interleaved 16-bit stereo frames as
// they go to the sink: a jump from silence to the middle of a song, or from the song to
// silence, is heard as a click.
class EdgeFade {
public:
    static constexpr double RampMs = 8.0;

    // The ramp's length for the rate; 0 frames turns the ramps off (the level still applies).
    void setRampFrames(std::int64_t frames) { m_rampFrames = frames > 0 ? frames : 0; }
    std::int64_t rampFrames() const { return m_rampFrames; }
    // A gain factor on every frame (1.0 as the file is), clipped at full scale.
    void setLevel(double level) { m_level = level; }
    double level() const { return m_level; }

    // The next frames rise from silence to the level.
    void startIn();
    // The next frames fall from where the ramp is to silence; after them every frame is silent.
    void startOut();
    // A fall over Frames from full (a long fade); the next start rises over the ramp again.
    void fallOver(std::int64_t frames);
    bool fadingOut() const { return m_out; }
    // Silent from here on, as at the end of a fall.
    void finishOut() {
        m_out = true;
        m_step = -1;
        m_fallFrames = 0;
    }
    // Frames the fall still takes (0 once silent, or when not fading out).
    std::int64_t outFramesLeft() const;

    void apply(std::int16_t* frames, std::size_t count);

private:
    double rampGain() const;

    std::int64_t m_rampFrames = 0;
    std::int64_t m_fallFrames = 0; // the fall under way, when longer than the ramp
    double m_level = 1.0;
    std::int64_t m_step = 0; // frames into the ramp: m_rampFrames and more is fully open
    bool m_out = false;
};

} // namespace media
