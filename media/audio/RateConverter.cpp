#include "media/audio/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

bool RateConverter::SetRate(double rate) {
    if (!(rate >= kMinRate && rate <= kMaxRate)) {
        return false;
    }
    m_rate = rate;
    return true;
}

void RateConverter::Reset() {
    m_frames.clear();
    m_start = 0;
    m_dropped = 0;
    m_phase = 0.0;
}

void RateConverter::Push(const std::int16_t* frames, std::size_t count) {
    // Frames used up are cut away once they outnumber those still held.
    if (m_start > 0 && m_start >= Held()) {
        m_frames.erase(m_frames.begin(), m_frames.begin() + std::ptrdiff_t(m_start * 2));
        m_start = 0;
    }
    m_frames.insert(m_frames.end(), frames, frames + count * 2);
}

std::size_t RateConverter::InputWanted(std::size_t outFrames) const {
    const double reach = m_phase + double(outFrames) * m_rate + m_rate / 2.0 + 2.0;
    const auto needed = std::size_t(std::ceil(reach));
    return needed > Held() ? needed - Held() : 0;
}

double RateConverter::Sample(double at, int channel) const {
    const auto index = std::size_t(at);
    const double fraction = at - double(index);
    const std::int16_t* frame = m_frames.data() + (m_start + index) * 2;
    const double first = frame[channel];
    return fraction == 0.0 ? first : first + (double(frame[2 + channel]) - first) * fraction;
}

void RateConverter::Drop(std::size_t frames) {
    m_start += frames;
    m_dropped += std::int64_t(frames);
}

std::size_t RateConverter::Produce(std::int16_t* out, std::size_t maxFrames) {
    std::size_t made = 0;
    while (made < maxFrames) {
        if (m_rate == 1.0 && m_phase == 0.0) {
            const std::size_t count = std::min(maxFrames - made, Held());
            if (count == 0) {
                break;
            }
            std::memcpy(out + made * 2, m_frames.data() + m_start * 2,
                        count * 2 * sizeof(std::int16_t));
            Drop(count);
            made += count;
            continue;
        }
        const double spread = m_rate > 1.0 ? m_rate / 2.0 : 0.0;
        // The last point read, and the frame after it for the interpolation, must be held.
        if (std::size_t(m_phase + spread) + 2 > Held()) {
            break;
        }
        for (int channel = 0; channel < 2; ++channel) {
            double value = Sample(m_phase, channel);
            if (spread > 0.0) {
                value = (value + Sample(m_phase + spread, channel)) / 2.0;
            }
            out[made * 2 + std::size_t(channel)] =
                std::int16_t(std::clamp(std::lround(value), -32768L, 32767L));
        }
        ++made;
        m_phase += m_rate;
        const auto whole = std::size_t(m_phase);
        Drop(whole);
        m_phase -= double(whole);
    }
    return made;
}

} // namespace media
