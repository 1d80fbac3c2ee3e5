#pragma once

#include <QLockFile>

#include <memory>

namespace host {

// The previous-instance test: a lock file in the user's runtime folder, held while the program
// runs. A lock left behind by a copy that was killed is taken over.
class InstanceLock {
public:
    InstanceLock();
    // True when another copy of the program holds the lock.
    bool PrevInstance() const { return !m_held; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace host
