#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Where the fault tests run: as a user who is not root (root ignores file permissions, so a
// read-only case run as root proves nothing), in a work folder of that user, and, when asked,
// with a small disk of its own that the test can fill. Set up first thing in main, before Qt
// starts a thread (a process with threads cannot enter a mount namespace).
namespace faults {

// The user root becomes: nobody.
constexpr uid_t NobodyId = 65534;

struct Stage {
    QByteArray work;     // a folder owned by the user the tests run as
    QByteArray disk;     // a tmpfs of diskBytes mounted for this process only; empty if none
    QString diskHow;     // how the disk was mounted, for the log
    QStringList refusal; // what went wrong; the tests fail with it rather than skip
    // A character device node of the zero device's numbers in the work folder, made while
    // still root (a user may not make one); empty when the test did not run as root.
    QByteArray device;
};

// Makes the work folder under the system's temporary folder; with diskBytes > 0 mounts a
// tmpfs of that size on work/disk (as root in a mount namespace of this process, else in a
// user namespace of its own); then, when running as root, becomes nobody for good. HOME and
// the XDG folders move into the work folder, so nothing lands in root's home.
Stage PrepareStage(const char* name, qint64 diskBytes);

// Whether the process is able to ignore file permissions (root, or any capability that
// overrides them): a read-only case run so would prove nothing.
bool IgnoresPermissions();

// Removes a folder tree that the tests made, making read-only folders writable first.
void RemoveTree(const QByteArray& path);

} // namespace faults
