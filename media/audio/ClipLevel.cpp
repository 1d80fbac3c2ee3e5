#include "media/audio/ClipLevel.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace media {

struct LoudnessMeter::State {
    explicit State(int sampleRate)
        : handle(ebur128_init(2, unsigned(std::max(sampleRate, 1)),
                              EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK)) {}
    ~State() {
        if (handle) {
            ebur128_destroy(&handle);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ebur128_state* handle;
};

LoudnessMeter::LoudnessMeter(int sampleRate) : mState(std::make_unique<State>(sampleRate)) {}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::Add(const std::int16_t* frames, std::size_t count) {
    if (mState->handle) {
        ebur128_add_frames_short(mState->handle, frames, count);
    }
}

double LoudnessMeter::Lufs() const {
    double value = -std::numeric_limits<double>::infinity();
    if (!mState->handle || ebur128_loudness_global(mState->handle, &value) != EBUR128_SUCCESS) {
        return -std::numeric_limits<double>::infinity();
    }
    return value;
}

double LoudnessMeter::Peak() const {
    double highest = 0.0;
    for (unsigned channel = 0; mState->handle && channel < 2; ++channel) {
        double value = 0.0;
        if (ebur128_sample_peak(mState->handle, channel, &value) == EBUR128_SUCCESS) {
            highest = std::max(highest, value);
        }
    }
    return highest;
}

double LevelGain(double lufs, double peak, double targetLufs, double ceilingDbfs) {
    if (!std::isfinite(lufs) || !(peak > 0.0)) {
        return 1.0;
    }
    const double wanted = std::pow(10.0, (targetLufs - lufs) / 20.0);
    const double highest = std::pow(10.0, ceilingDbfs / 20.0) / peak;
    return std::min(wanted, highest);
}

SoundStartSearch::SoundStartSearch(int sampleRate)
    : mQuietFrames(std::int64_t(std::lround(sampleRate * kQuietSeconds))) {}

bool SoundStartSearch::Feed(const std::int16_t* frames, std::size_t count) {
    if (mFound >= 0) {
        return false;
    }
    const int threshold = int(std::lround(32768.0 * std::pow(10.0, kThresholdDbfs / 20.0)));
    for (std::size_t i = 0; i < count * 2; ++i) {
        if (std::abs(int(frames[i])) >= threshold) {
            const std::int64_t frame = mSeen + std::int64_t(i / 2);
            mFound = frame < mQuietFrames ? 0 : frame;
            return false;
        }
    }
    mSeen += std::int64_t(count);
    return true;
}

} // namespace media
