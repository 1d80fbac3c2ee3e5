#include "../support/ScriptedInteraction.h"
#include "games/AnswerClock.h"

#include <QtTest>

using games::AnswerClock;
using State = AnswerClock::State;
// Milliseconds the seam's clock moves on, and the song's position then, in ms.
using HearSteps = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(AnswerClock::State)

class AnswerClockTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pollsOnAMovedClock_data();
    void pollsOnAMovedClock();
    void stopKeepsTheLastReadingAndStartBeginsAgain();
    void startsWhenTheClipIsHeard_data();
    void startsWhenTheClipIsHeard();

private:
    std::unique_ptr<ScopedInteraction> m_seam;
};

void AnswerClockTest::init() {
    m_seam = std::make_unique<ScopedInteraction>();
    (*m_seam)->holdClock();
}

void AnswerClockTest::cleanup() {
    m_seam.reset();
}

void AnswerClockTest::pollsOnAMovedClock_data() {
    QTest::addColumn<int>("limit");
    // Milliseconds after Start at which the clock is polled, in order; the clock then moves on
    // by Then ms without a poll.
    QTest::addColumn<QList<int>>("polls");
    QTest::addColumn<int>("then");
    QTest::addColumn<float>("elapsed");
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("ranOutAtLastPoll");
    QTest::newRow("an answer before the first poll is timed 0")
        << 0 << QList<int>{} << 90 << 0.0f << State::Running << false;
    QTest::newRow("the reading is the last poll's, not the clock's")
        << 0 << QList<int>{3456} << 80 << 3.456f << State::Running << false;
    QTest::newRow("no limit runs past 100 s")
        << 0 << QList<int>{100000} << 0 << 100.0f << State::Running << false;
    QTest::newRow("a limit below 0 is none")
        << -1 << QList<int>{10000} << 0 << 10.0f << State::Running << false;
    QTest::newRow("exactly at the limit goes on")
        << 3 << QList<int>{3000} << 0 << 3.0f << State::Running << false;
    QTest::newRow("the first poll strictly after it runs out")
        << 3 << QList<int>{3000, 3050} << 0 << 3.0f << State::RanOut << true;
    QTest::newRow("a late poll is held at the limit")
        << 1 << QList<int>{4000} << 0 << 1.0f << State::RanOut << true;
    QTest::newRow("once run out, later polls keep the limit and tell nothing new")
        << 2 << QList<int>{2100, 5000} << 0 << 2.0f << State::RanOut << false;
    QTest::newRow("five seconds, polled every 100 ms")
        << 5 << QList<int>{4900, 5000, 5100} << 0 << 5.0f << State::RanOut << true;
}

void AnswerClockTest::pollsOnAMovedClock() {
    QFETCH(int, limit);
    QFETCH(QList<int>, polls);
    QFETCH(int, then);
    QFETCH(float, elapsed);
    QFETCH(State, state);
    QFETCH(bool, ranOutAtLastPoll);
    AnswerClock clock;
    clock.SetLimit(limit);
    clock.Start();
    QCOMPARE(clock.CurrentState(), State::Running);
    QCOMPARE(clock.Elapsed(), 0.0f);
    int at = 0;
    bool ranOut = false;
    for (int ms : polls) {
        (*m_seam)->advance(ms - at);
        at = ms;
        ranOut = clock.Poll();
    }
    (*m_seam)->advance(then);
    QCOMPARE(clock.Elapsed(), elapsed);
    QCOMPARE(clock.CurrentState(), state);
    QCOMPARE(clock.RanOut(), state == State::RanOut);
    QCOMPARE(ranOut, ranOutAtLastPoll);
}

void AnswerClockTest::stopKeepsTheLastReadingAndStartBeginsAgain() {
    AnswerClock clock;
    QCOMPARE(clock.CurrentState(), State::Stopped);
    QVERIFY(!clock.Poll()); // not started: nothing to read
    QCOMPARE(clock.Elapsed(), 0.0f);

    clock.SetLimit(2);
    clock.Start();
    (*m_seam)->advance(1500);
    QVERIFY(!clock.Poll());
    clock.Stop();
    (*m_seam)->advance(5000);
    QVERIFY(!clock.Poll()); // the answer was given: the limit cannot run out after it
    QCOMPARE(clock.Elapsed(), 1.5f);
    QCOMPARE(clock.CurrentState(), State::Stopped);

    clock.Start();
    QCOMPARE(clock.Elapsed(), 0.0f);
    (*m_seam)->advance(2100);
    QVERIFY(clock.Poll());
    clock.Stop(); // a clock that ran out still tells so after the answer
    QVERIFY(clock.RanOut());
    QCOMPARE(clock.Elapsed(), 2.0f);

    clock.SetLimit(0); // the next answer has no limit
    clock.Start();
    QVERIFY(!clock.RanOut());
    (*m_seam)->advance(30000);
    QVERIFY(!clock.Poll());
    QCOMPARE(clock.Elapsed(), 30.0f);
}

void AnswerClockTest::startsWhenTheClipIsHeard_data() {
    // Play at the song's 40 s; then, at each step, the clock of the seam moves on by the first
    // number of ms and the output reports the song's position as the second (in ms); the
    // elapsed time polled right after the last step.
    QTest::addColumn<HearSteps>("steps");
    QTest::addColumn<State>("state");
    QTest::addColumn<float>("elapsed");
    QTest::newRow("nothing heard yet: the display stays at 0")
        << HearSteps{{100, 40000}, {1400, 40000}} << State::Waiting << 0.0f;
    QTest::newRow("heard at once") << HearSteps{{100, 40100}} << State::Running << 0.1f;
    QTest::newRow("a late output: timed from its first sample, not from Play")
        << HearSteps{{1500, 40000}, {100, 40050}, {400, 40450}} << State::Running << 0.45f;
    QTest::newRow("a song that never sounds runs from 3 s after Play")
        << HearSteps{{2900, 40000}, {100, 40000}, {500, 40000}} << State::Running << 0.5f;
    QTest::newRow("a position before Play's (a seek back) is not a sound")
        << HearSteps{{100, 39000}} << State::Waiting << 0.0f;
}

void AnswerClockTest::startsWhenTheClipIsHeard() {
    QFETCH(HearSteps, steps);
    QFETCH(State, state);
    QFETCH(float, elapsed);
    AnswerClock clock;
    clock.Hear(41.0); // not armed: hearing does nothing
    QCOMPARE(clock.CurrentState(), State::Stopped);
    clock.Arm(40.0);
    QCOMPARE(clock.CurrentState(), State::Waiting);
    for (const auto& [ms, positionMs] : steps) {
        (*m_seam)->advance(ms);
        clock.Hear(positionMs / 1000.0);
    }
    clock.Poll();
    QCOMPARE(clock.CurrentState(), state);
    QCOMPARE(clock.Elapsed(), elapsed);
}

QTEST_GUILESS_MAIN(AnswerClockTest)
#include "test_answerclock.moc"
