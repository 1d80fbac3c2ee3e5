#pragma once

#include <QLockFile>
#include <QString>

#include <sys/types.h>

#include <memory>

namespace host {

// The folder the one-copy lock of the user uid goes in, found under the per-user runtime
// folders (runUserRoot/UID, /run/user on Linux) or else made under tempRoot (/tmp) as
// "quizotune-UID", private to the user. It depends on nothing a session sets, so copies
// started with and without XDG_RUNTIME_DIR (or another TMPDIR) meet at the same lock.
// Empty, with the reason, when neither is a folder of the user's own that others cannot
// write in.
struct LockFolder {
    QString path;
    QString problem;
};
LockFolder ChooseLockFolder(const QString& runUserRoot, const QString& tempRoot, uid_t uid);

// The folder of this user's lock: QUIZOTUNE_LOCK_DIR when it is set (the tests keep their
// copies apart with it), else ChooseLockFolder("/run/user", "/tmp", the real user).
LockFolder InstanceLockFolder();

// The previous-instance test: a lock file held while the program runs. A lock left behind by
// a copy that was killed is taken over. Only a lock that a copy still running holds counts as
// another instance; a lock that cannot be taken for another reason (a full or read-only
// folder, a lock file that is not one) lets this copy run without it.
class InstanceLock {
public:
    enum class Outcome {
        Held,       // this copy holds the lock
        Running,    // another copy that is still running holds it
        Unavailable // no lock could be taken: Problem says why
    };

    InstanceLock();
    explicit InstanceLock(const LockFolder& folder);

    Outcome State() const { return mOutcome; }
    // True when another copy of the program holds the lock.
    bool PrevInstance() const { return mOutcome == Outcome::Running; }
    // Why the lock could not be taken, naming the lock file; empty unless Unavailable.
    QString Problem() const { return mProblem; }

private:
    std::unique_ptr<QLockFile> mLock;
    Outcome mOutcome = Outcome::Unavailable;
    QString mProblem;
};

} // namespace host
