#pragma once

#include <cstdint>

namespace games {

// How long the player takes to answer, on the monotonic clock (host::MonotonicMs), so an
// answer across midnight or a change of the time of day is timed right. The time is read
// only by Poll, which the game calls on each tick of its time display: points, the "You
// answered in" line and the display all take the same reading, as fresh as the last tick.
// With a limit, the first poll strictly after it finds the time run out: the reading stays at
// the limit and the clock stops.
class AnswerClock {
public:
    enum class State { Stopped, Running, RanOut };

    // The limit in whole seconds for the answers from the next Start on; 0 or less for none.
    void SetLimit(int seconds) { mLimitSeconds = seconds; }

    // Starts at 0 now.
    void Start();
    // Reads the clock. True only at the poll that finds the limit run out.
    bool Poll();
    // The clock stops where its last poll left it (the answer is given).
    void Stop();

    State CurrentState() const { return mState; }
    bool RanOut() const { return mState == State::RanOut; }
    // Seconds from Start to the last poll; 0 before the first; the limit once it has run out.
    float Elapsed() const { return mElapsed; }

private:
    int mLimitSeconds = 0;
    std::int64_t mStartMs = 0;
    float mElapsed = 0;
    State mState = State::Stopped;
};

} // namespace games
