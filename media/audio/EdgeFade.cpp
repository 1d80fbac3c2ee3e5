#include "media/audio/EdgeFade.h"

#include <algorithm>
#include <cmath>

namespace media {

void EdgeFade::StartIn() {
    mOut = false;
    mStep = 0;
    mFallFrames = 0;
}

void EdgeFade::FallOver(std::int64_t frames) {
    if (frames <= 0) {
        FinishOut();
        return;
    }
    mOut = true;
    mFallFrames = frames;
    mStep = frames;
}

void EdgeFade::StartOut() {
    if (mOut) {
        return;
    }
    mOut = true;
    // Down from where the ramp is: a fade-in cut short falls from its own height.
    mStep = std::min(mStep, mRampFrames);
}

std::int64_t EdgeFade::OutFramesLeft() const {
    return mOut ? std::max<std::int64_t>(mStep, 0) : 0;
}

double EdgeFade::RampGain() const {
    const std::int64_t length = mOut && mFallFrames > 0 ? mFallFrames : mRampFrames;
    if (length == 0) {
        return mOut ? 0.0 : 1.0;
    }
    const double x = std::clamp(double(mStep) / double(length), 0.0, 1.0);
    // A raised cosine: no corner at either end of the ramp.
    return 0.5 - 0.5 * std::cos(x * 3.14159265358979323846);
}

void EdgeFade::Apply(std::int16_t* frames, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const bool ramping = mOut || mStep < mRampFrames;
        const double gain = mLevel * (ramping ? RampGain() : 1.0);
        if (gain != 1.0) {
            for (int c = 0; c < 2; ++c) {
                const double v = std::round(double(frames[i * 2 + c]) * gain);
                frames[i * 2 + c] = std::int16_t(std::clamp(v, -32768.0, 32767.0));
            }
        }
        if (mOut) {
            mStep = std::max<std::int64_t>(mStep - 1, -1);
        } else if (mStep < mRampFrames) {
            ++mStep;
        }
    }
}

} // namespace media
