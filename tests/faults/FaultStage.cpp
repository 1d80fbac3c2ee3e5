/*
 * Readies the calling process for tests that need file permissions to count and, on request, a
 * small disk that can be filled. What needs root comes first: the device node, the ownership of
 * the folders and a mount in a new mount namespace; then root is given up. A user namespace is
 * tried only when a disk is wanted and none is mounted yet. Helpers add their reasons to a list,
 * and the caller reads the outcome from the returned Stage. Namespace, identity and environment
 * change for the whole process and are not restored.
 */
#include "FaultStage.h"

#include <QDir>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace faults {

namespace {

// Reads errno, so call it straight after the system call that failed, before another call can
// overwrite it.
QString failed(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1StringView(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// The text goes out in a single write, as the kernel takes an ID map in one piece; a short write
// therefore counts as failure and is not continued.
bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool whole = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && whole;
}

// For 1048576 bytes and nobody this gives "size=1048576,mode=0755,uid=65534,gid=65534". Mode 0755
// lets only the owner write, so a disk mounted by root must name nobody as its owner.
QByteArray tmpfsOptions(qint64 bytes, bool forNobody) {
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (forNobody) {
        options += ",uid=" + QByteArray::number(NobodyId) + ",gid=" + QByteArray::number(NobodyId);
    }
    return options;
}

// Both callers enter a new mount namespace first; without that, the recursive change below would
// reach the mounts of the whole system.
bool mountDisk(const QByteArray& disk, qint64 bytes, bool forNobody, QStringList& why) {
    // Private first, so the disk is seen by this process alone and goes with it.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why << failed("making the mounts private");
        return false;
    }
    const QByteArray options = tmpfsOptions(bytes, forNobody);
    if (::mount("quizotune-faults", disk.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why << failed("mounting a tmpfs");
        return false;
    }
    return true;
}

// As root: a mount namespace of this process, the disk mounted for nobody.
bool mountAsRoot(const QByteArray& disk, qint64 bytes, QStringList& why) {
    if (::unshare(CLONE_NEWNS) != 0) {
        why << failed("as root, entering a mount namespace");
        return false;
    }
    return mountDisk(disk, bytes, true, why);
}

// As any user: a user namespace in which the user stays who it is (not root), holding the
// capabilities to mount only until the disk is in place.
bool mountInUserNamespace(const QByteArray& disk, qint64 bytes, QStringList& why) {
    // Read before unshare: until the maps are written, the new namespace reports the overflow IDs
    // instead of the real ones.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why << failed("entering a user namespace");
        return false;
    }
    // The kernel refuses a gid_map from an unprivileged process until setgroups is denied, so that
    // write comes first. Each map line reads inside ID, outside ID, count: user 1000 writes "1000
    // 1000 1" and keeps its number.
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map",
                       QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1\n") ||
        !writeProcFile("/proc/self/gid_map",
                       QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1\n")) {
        why << failed("mapping the user into its namespace");
        return false;
    }
    const bool mounted = mountDisk(disk, bytes, false, why);
    // Runs even when the mount failed, so the process never goes on with the namespace's
    // capabilities. Version 3 spreads the sets over two 32-bit halves, hence two structs; all
    // zeros clears effective, permitted and inheritable.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (::syscall(SYS_capset, &header, none) != 0) {
        why << failed("giving up the namespace's capabilities");
        return false;
    }
    return mounted;
}

bool becomeNobody(QStringList& why) {
    // The user ID goes last, because changing the groups needs the privilege that setuid gives
    // away.
    if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) {
        why << failed("becoming nobody");
        return false;
    }
    // This call has to fail: success would mean that a saved ID or a capability still leads back
    // to root.
    if (::setuid(0) == 0) {
        why << QStringLiteral("nobody could become root again");
        return false;
    }
    return true;
}

} // namespace

bool IgnoresPermissions() {
    if (::geteuid() == 0) {
        return true;
    }
    // The proof: a file without write permission opened for writing.
    char path[] = "/tmp/quizotune-permission-XXXXXX";
    const int made = ::mkstemp(path);
    // Without a probe file nothing is proved, so the answer is the cautious one and PrepareStage
    // refuses.
    if (made < 0) {
        return true;
    }
    ::close(made);
    ::chmod(path, 0444);
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    }
    ::unlink(path);
    return fd >= 0;
}

// Uses lstat, so a symbolic link is unlinked itself and its target is left alone. A missing path
// is no error, and failed removals are not reported.
void RemoveTree(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        ::chmod(path.constData(), 0700);
        if (DIR* dir = ::opendir(path.constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..") {
                    RemoveTree(path + '/' + name);
                }
            }
            ::closedir(dir);
        }
        ::rmdir(path.constData());
    } else {
        ::unlink(path.constData());
    }
}

Stage PrepareStage(const char* name, qint64 diskBytes) {
    Stage stage;
    const bool root = ::geteuid() == 0;
    stage.work = QByteArray(QUIZOTUNE_FAULT_ROOT) + '/' + name;
    RemoveTree(stage.work);
    QDir().mkpath(QString::fromLocal8Bit(QUIZOTUNE_FAULT_ROOT));
    // Fails if the old folder is still there, so a run cannot start on leftovers of an earlier
    // one.
    if (::mkdir(stage.work.constData(), 0755) != 0) {
        stage.refusal << failed("making the work folder");
        return stage;
    }
    for (const char* sub : {"/home", "/run"}) {
        ::mkdir((stage.work + sub).constData(), 0700);
    }
    if (diskBytes > 0) {
        stage.disk = stage.work + "/disk";
        ::mkdir(stage.disk.constData(), 0755);
    }
    // Done while still root, since nobody could not take over these folders. The disk path is
    // empty when no disk was asked for, and is skipped.
    if (root) {
        for (const QByteArray& own :
             {stage.work, stage.work + "/home", stage.work + "/run", stage.disk}) {
            if (!own.isEmpty() && ::chown(own.constData(), NobodyId, NobodyId) != 0) {
                stage.refusal << failed("giving the work folder to nobody");
            }
        }
    }

    if (root) {
        const QByteArray device = stage.work + "/device.mp3";
        if (::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
            stage.device = device;
        }
    }

    // Kept apart from refusal: a failed first attempt does not matter if the second one mounts the
    // disk. Only when both fail are the reasons joined and reported.
    QStringList mountFailures;
    bool mounted = false;
    if (diskBytes > 0 && root) {
        mounted = mountAsRoot(stage.disk, diskBytes, mountFailures);
        if (mounted) {
            stage.diskHow = QStringLiteral("tmpfs of %1 bytes in a mount namespace, mounted as "
                                           "root before becoming nobody")
                                .arg(diskBytes);
        }
    }
    if (root && !becomeNobody(stage.refusal)) {
        return stage;
    }
    if (diskBytes > 0 && !mounted) {
        mounted = mountInUserNamespace(stage.disk, diskBytes, mountFailures);
        if (mounted) {
            stage.diskHow = QStringLiteral("tmpfs of %1 bytes in a user namespace of uid %2")
                                .arg(diskBytes)
                                .arg(::geteuid());
        }
    }
    if (diskBytes > 0 && !mounted) {
        stage.refusal << QStringLiteral("no small disk could be mounted here: ") +
                             mountFailures.join(QStringLiteral("; "));
    }

    ::setenv("HOME", (stage.work + "/home").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (stage.work + "/home/.config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (stage.work + "/home/.local/share").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (stage.work + "/home/.cache").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", (stage.work + "/run").constData(), 1);
    // Checked last, in the identity and with the capabilities the tests will really have.
    if (IgnoresPermissions()) {
        stage.refusal << QStringLiteral("the tests would run with file permissions ignored");
    }
    return stage;
}

} // namespace faults
