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
    // Waiting: armed at Play, until the first sample of the clip is heard.
    enum class State { Stopped, Waiting, Running, RanOut };

    // The limit in whole seconds for the answers from the next Start on; 0 or less for none.
    void SetLimit(int seconds) { mLimitSeconds = seconds; }
    int Limit() const { return mLimitSeconds; }

    // Waits at 0 for the clip to be heard: the player has pressed Play with the song at
    // ClipFrom seconds and hears nothing yet.
    void Arm(double clipFrom = 0);
    // While waiting, starts the clock once the song's heard position has moved past where Play
    // left it, as if started when the first sample was heard; or, if nothing is heard within
    // kUnheardClipMs of Play (a song that plays nothing), from then on. Nothing otherwise.
    void Hear(double position);
    // Starts now, as if it had started HeardMs ago (what was heard before the poll that saw
    // the clip sound).
    void Start(std::int64_t heardMs = 0);
    // Reads the clock. True only at the poll that finds the limit run out.
    bool Poll();
    // The clock stops where its last poll left it (the answer is given).
    void Stop();

    State CurrentState() const { return mState; }
    bool RanOut() const { return mState == State::RanOut; }
    // Seconds from Start to the last poll; 0 before the first and while waiting; the limit once
    // it has run out.
    float Elapsed() const { return mElapsed; }

private:
    int mLimitSeconds = 0;
    double mClipFrom = 0;
    std::int64_t mArmedMs = 0;
    std::int64_t mStartMs = 0;
    float mElapsed = 0;
    State mState = State::Stopped;
};

} // namespace games
