#include "host/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace host {

namespace {

// How deeply the program is inside its own pumps. While no Qt event loop runs (the program
// waits in these loops, never in exec()), handlers run only inside them.
int pumpDepth = 0;

void PumpEvents(QEventLoop::ProcessEventsFlags flags) {
    const bool topLevel = pumpDepth == 0 && QThread::currentThread()->loopLevel() == 0;
    {
        struct Depth {
            Depth() { ++pumpDepth; }
            ~Depth() { --pumpDepth; }
        } inside;
        QCoreApplication::processEvents(flags);
    }
    if (topLevel) {
        // Objects handed to deleteLater() wait for an event loop to come back to, which the
        // program never runs; at its top level nothing is being delivered, so they can go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

void DoEvents() {
    PumpEvents(QEventLoop::AllEvents);
}

void WaitUntil(const std::function<bool()>& done) {
    while (!done()) {
        // Blocks until at least one event came in; the condition can only change in an event.
        PumpEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void WaitMilliseconds(int milliseconds) {
    bool elapsed = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&elapsed] { elapsed = true; });
    timer.start(std::max(0, milliseconds));
    WaitUntil([&elapsed] { return elapsed; });
}

} // namespace host
