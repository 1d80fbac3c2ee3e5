#pragma once

#include <QObject>
#include <QTimer>

namespace host {

// A window's timer: it ticks every Interval milliseconds while it is enabled and its interval
// is above 0, so that setting the interval to 0 stops it (a QTimer of interval 0 would fire on
// every pass of the event loop instead). New timers are enabled with interval 0: silent until
// an interval is set.
class WindowTimer : public QObject {
    Q_OBJECT

public:
    explicit WindowTimer(QObject* parent = nullptr);

    int Interval() const { return mInterval; }
    // Starts counting the new interval afresh.
    void SetInterval(int milliseconds);
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);

signals:
    void Tick();

private:
    void Update();

    QTimer mTimer;
    int mInterval = 0;
    bool mEnabled = true;
};

} // namespace host
