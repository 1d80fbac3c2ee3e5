#include "host/InstanceLock.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// A folder of the user that nobody else may write in (a lock there is the user's alone).
bool IsPrivateFolder(const QByteArray& path, uid_t uid, mode_t forbidden) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
           (info.st_mode & forbidden) == 0;
}

} // namespace

LockFolder ChooseLockFolder(const QString& runUserRoot, const QString& tempRoot, uid_t uid) {
    const QString user = QString::number(uid);
    // logind's folder, made at the first login and kept while the user has a session.
    const QString runtime = runUserRoot + QLatin1Char('/') + user;
    if (IsPrivateFolder(QFile::encodeName(runtime), uid, S_IWGRP | S_IWOTH)) {
        return {runtime, {}};
    }
    const QString own = tempRoot + QStringLiteral("/quizotune-") + user;
    const QByteArray ownPath = QFile::encodeName(own);
    if (::mkdir(ownPath.constData(), 0700) != 0 && errno != EEXIST) {
        return {{},
                QStringLiteral("%1 could not be made: %2")
                    .arg(own, QString::fromLocal8Bit(::strerror(errno)))};
    }
    // Anyone may make a name in the temporary folder: one that is not the user's own
    // private folder is not used.
    if (!IsPrivateFolder(ownPath, uid, S_IRWXG | S_IRWXO)) {
        return {{}, QStringLiteral("%1 is not a private folder of this user").arg(own)};
    }
    return {own, {}};
}

LockFolder InstanceLockFolder() {
    const QString chosen = qEnvironmentVariable("QUIZOTUNE_LOCK_DIR");
    if (!chosen.isEmpty()) {
        return {chosen, {}};
    }
    return ChooseLockFolder(QStringLiteral("/run/user"), QStringLiteral("/tmp"), ::getuid());
}

InstanceLock::InstanceLock() : InstanceLock(InstanceLockFolder()) {}

InstanceLock::InstanceLock(const LockFolder& folder) {
    if (folder.path.isEmpty()) {
        mProblem = folder.problem;
        return;
    }
    const QString name = folder.path + QStringLiteral("/quizotune.lock");
    // QLockFile would wait for a writer on a FIFO and read a link to /dev/zero without end.
    struct stat info {};
    if (::lstat(QFile::encodeName(name).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        mProblem = QStringLiteral("%1 is not a lock file").arg(name);
        return;
    }
    mLock = std::make_unique<QLockFile>(name);
    mLock->setStaleLockTime(0); // only a dead owner makes the lock stale
    for (int attempt = 0;; ++attempt) {
        if (mLock->tryLock(0)) {
            mOutcome = Outcome::Held;
            return;
        }
        if (mLock->error() != QLockFile::LockFailedError) {
            mProblem = mLock->error() == QLockFile::PermissionError
                           ? QStringLiteral("%1 cannot be made: permission denied").arg(name)
                           : QStringLiteral("%1 could not be written").arg(name);
            return;
        }
        qint64 pid = 0;
        QString hostName;
        QString application;
        if (mLock->getLockInfo(&pid, &hostName, &application)) {
            // QLockFile takes over the lock of a copy that died on this machine; what is left
            // is a live copy's, or one of another machine's name, which it never takes over.
            const bool here = hostName.isEmpty() || hostName == QSysInfo::machineHostName();
            if (here && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) {
                mOutcome = Outcome::Running;
            } else if (here) {
                // Its copy died, but the lock could not be taken over (a read-only folder).
                mProblem = QStringLiteral("%1 was left by a copy that has ended").arg(name);
            } else {
                mProblem = QStringLiteral("%1 was left by a copy on %2").arg(name, hostName);
            }
            return;
        }
        // A copy that has just made the file writes its details at once; a file still
        // without them was cut off (a full disk, a crash) and holds no copy's lock.
        if (attempt == 0) {
            QThread::msleep(200);
        } else if (attempt == 1) {
            QFile::remove(name);
        } else {
            mProblem = QStringLiteral("%1 holds no copy's details").arg(name);
            return;
        }
    }
}

} // namespace host
