#include "app/host/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace host {

InstanceLock::InstanceLock() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/quizotune.lock"));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    m_held = m_lock->tryLock(0);
}

} // namespace host
