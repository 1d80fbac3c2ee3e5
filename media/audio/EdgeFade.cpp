#include "media/audio/EdgeFade.h"

#include <algorithm>
#include <cmath>

namespace media {

void EdgeFade::startIn() {
    m_out = false;
    m_step = 0;
    m_fallFrames = 0;
}

void EdgeFade::fallOver(std::int64_t frames) {
    if (frames <= 0) {
        finishOut();
        return;
    }
    m_out = true;
    m_fallFrames = frames;
    m_step = frames;
}

void EdgeFade::startOut() {
    if (m_out) {
        return;
    }
    m_out = true;
    // Down from where the ramp is: a fade-in cut short falls from its own height.
    m_step = std::min(m_step, m_rampFrames);
}

std::int64_t EdgeFade::outFramesLeft() const {
    return m_out ? std::max<std::int64_t>(m_step, 0) : 0;
}

double EdgeFade::rampGain() const {
    const std::int64_t length = m_out && m_fallFrames > 0 ? m_fallFrames : m_rampFrames;
    if (length == 0) {
        return m_out ? 0.0 : 1.0;
    }
    const double x = std::clamp(double(m_step) / double(length), 0.0, 1.0);
    // A raised cosine: no corner at either end of the ramp.
    return 0.5 - 0.5 * std::cos(x * 3.14159265358979323846);
}

void EdgeFade::apply(std::int16_t* frames, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const bool ramping = m_out || m_step < m_rampFrames;
        const double gain = m_level * (ramping ? rampGain() : 1.0);
        if (gain != 1.0) {
            for (int c = 0; c < 2; ++c) {
                const double v = std::round(double(frames[i * 2 + c]) * gain);
                frames[i * 2 + c] = std::int16_t(std::clamp(v, -32768.0, 32767.0));
            }
        }
        if (m_out) {
            m_step = std::max<std::int64_t>(m_step - 1, -1);
        } else if (m_step < m_rampFrames) {
            ++m_step;
        }
    }
}

} // namespace media
