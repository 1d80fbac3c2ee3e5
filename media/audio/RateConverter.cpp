#include "media/audio/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

bool RateConverter::SetRate(double rate) {
    if (!(rate >= kMinRate && rate <= kMaxRate)) {
        return false;
    }
    mRate = rate;
    return true;
}

void RateConverter::Reset() {
    mFrames.clear();
    mStart = 0;
    mDropped = 0;
    mPhase = 0.0;
}

void RateConverter::Push(const std::int16_t* frames, std::size_t count) {
    // Frames used up are cut away once they outnumber those still held.
    if (mStart > 0 && mStart >= Held()) {
        mFrames.erase(mFrames.begin(), mFrames.begin() + std::ptrdiff_t(mStart * 2));
        mStart = 0;
    }
    mFrames.insert(mFrames.end(), frames, frames + count * 2);
}

std::size_t RateConverter::InputWanted(std::size_t outFrames) const {
    const double reach = mPhase + double(outFrames) * mRate + mRate / 2.0 + 2.0;
    const auto needed = std::size_t(std::ceil(reach));
    return needed > Held() ? needed - Held() : 0;
}

double RateConverter::Sample(double at, int channel) const {
    const auto index = std::size_t(at);
    const double fraction = at - double(index);
    const std::int16_t* frame = mFrames.data() + (mStart + index) * 2;
    const double first = frame[channel];
    return fraction == 0.0 ? first : first + (double(frame[2 + channel]) - first) * fraction;
}

void RateConverter::Drop(std::size_t frames) {
    mStart += frames;
    mDropped += std::int64_t(frames);
}

std::size_t RateConverter::Produce(std::int16_t* out, std::size_t maxFrames) {
    std::size_t made = 0;
    while (made < maxFrames) {
        if (mRate == 1.0 && mPhase == 0.0) {
            const std::size_t count = std::min(maxFrames - made, Held());
            if (count == 0) {
                break;
            }
            std::memcpy(out + made * 2, mFrames.data() + mStart * 2,
                        count * 2 * sizeof(std::int16_t));
            Drop(count);
            made += count;
            continue;
        }
        const double spread = mRate > 1.0 ? mRate / 2.0 : 0.0;
        // The last point read, and the frame after it for the interpolation, must be held.
        if (std::size_t(mPhase + spread) + 2 > Held()) {
            break;
        }
        for (int channel = 0; channel < 2; ++channel) {
            double value = Sample(mPhase, channel);
            if (spread > 0.0) {
                value = (value + Sample(mPhase + spread, channel)) / 2.0;
            }
            out[made * 2 + std::size_t(channel)] =
                std::int16_t(std::clamp(std::lround(value), -32768L, 32767L));
        }
        ++made;
        mPhase += mRate;
        const auto whole = std::size_t(mPhase);
        Drop(whole);
        mPhase -= double(whole);
    }
    return made;
}

} // namespace media
