#include "games/AnswerClock.h"

#include "games/GameRules.h"
#include "host/Interaction.h"

#include <cmath>

namespace games {

void AnswerClock::Arm(double clipFrom) {
    mClipFrom = clipFrom;
    mArmedMs = host::MonotonicMs();
    mElapsed = 0;
    mState = State::Waiting;
}

void AnswerClock::Hear(double position) {
    if (mState != State::Waiting) {
        return;
    }
    if (const double heard = position - mClipFrom; heard > 0) {
        Start(std::llround(heard * 1000.0));
    } else if (host::MonotonicMs() - mArmedMs >= kUnheardClipMs) {
        Start();
    }
}

void AnswerClock::Start(std::int64_t heardMs) {
    mStartMs = host::MonotonicMs() - heardMs;
    mElapsed = 0;
    mState = State::Running;
}

bool AnswerClock::Poll() {
    if (mState != State::Running) {
        return false;
    }
    mElapsed = float(double(host::MonotonicMs() - mStartMs) / 1000.0);
    // Strictly later: at exactly the limit the clip goes on.
    if (mLimitSeconds > 0 && mElapsed > float(mLimitSeconds)) {
        mElapsed = float(mLimitSeconds);
        mState = State::RanOut;
        return true;
    }
    return false;
}

void AnswerClock::Stop() {
    if (mState == State::Running || mState == State::Waiting) {
        mState = State::Stopped;
    }
}

} // namespace games
