#include "host/WindowTimer.h"

namespace host {

WindowTimer::WindowTimer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &WindowTimer::Tick);
}

void WindowTimer::SetInterval(int milliseconds) {
    m_interval = std::max(0, milliseconds);
    m_timer.stop();
    Update();
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    Update();
}

void WindowTimer::Update() {
    if (m_enabled && m_interval > 0) {
        if (!m_timer.isActive()) {
            m_timer.start(m_interval);
        }
    } else {
        m_timer.stop();
    }
}

} // namespace host
