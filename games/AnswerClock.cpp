#include "games/AnswerClock.h"

#include "host/Interaction.h"

namespace games {

void AnswerClock::Start() {
    mStartMs = host::MonotonicMs();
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
    if (mState == State::Running) {
        mState = State::Stopped;
    }
}

} // namespace games
