#include "app/host/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace host {

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitUntil(const std::function<bool()>& done) {
    while (!done()) {
        // Blocks until at least one event came in; the condition can only change in an event.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
