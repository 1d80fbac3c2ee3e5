#include "games/AnswerClock.h"

#include "host/Interaction.h"

namespace games {

void AnswerClock::Start() {
    m_startMs = host::MonotonicMs();
    m_elapsed = 0;
    m_state = State::Running;
}

bool AnswerClock::Poll() {
    if (m_state != State::Running) {
        return false;
    }
    m_elapsed = float(double(host::MonotonicMs() - m_startMs) / 1000.0);
    // Strictly later: at exactly the limit the clip goes on.
    if (m_limitSeconds > 0 && m_elapsed > float(m_limitSeconds)) {
        m_elapsed = float(m_limitSeconds);
        m_state = State::RanOut;
        return true;
    }
    return false;
}

void AnswerClock::Stop() {
    if (m_state == State::Running) {
        m_state = State::Stopped;
    }
}

} // namespace games
