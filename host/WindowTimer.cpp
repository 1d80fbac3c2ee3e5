#include "host/WindowTimer.h"

namespace host {

WindowTimer::WindowTimer(QObject* parent) : QObject(parent) {
    connect(&mTimer, &QTimer::timeout, this, &WindowTimer::Tick);
}

void WindowTimer::SetInterval(int milliseconds) {
    mInterval = std::max(0, milliseconds);
    mTimer.stop();
    Update();
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled == mEnabled) {
        return;
    }
    mEnabled = enabled;
    Update();
}

void WindowTimer::Update() {
    if (mEnabled && mInterval > 0) {
        if (!mTimer.isActive()) {
            mTimer.start(mInterval);
        }
    } else {
        mTimer.stop();
    }
}

} // namespace host
