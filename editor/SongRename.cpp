#include "editor/SongRename.h"

#include "editor/TextTools.h"

#include "media/SongFormat.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace editor {

namespace {

// The name without its song extension (".mp3", ".flac", ...), in any letter case (only a
// name longer than that has one).
QByteArray WithoutExtension(const QByteArray& name) {
    return name.chopped(media::SongExtensionLength(name));
}

// The entry other than Own whose name equals Name without regard to letter case, if the
// folder holds one. A folder that cannot be listed gives no answer: better no rename than a
// lost file.
struct NameCheck {
    bool listed = false;
    QByteArray taken; // empty when the name is free
};

NameCheck NameTaken(const QByteArray& folder, const QByteArray& own, const QByteArray& name) {
    DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir) {
        return {};
    }
    const QString wanted = QFile::decodeName(name);
    NameCheck check{true, {}};
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == own) {
            continue;
        }
        if (entryName == name ||
            QFile::decodeName(entryName).compare(wanted, Qt::CaseInsensitive) == 0) {
            check.taken = entryName;
            break;
        }
    }
    ::closedir(dir);
    return check;
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(::strerror(error));
}

// A rename that fails when the target exists, also when it appears meanwhile.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(from.constData(), to.constData()) != 0) {
        return false;
    }
    if (::unlink(from.constData()) != 0) {
        // Not a song under two names: the new one goes again, and the failure is the unlink's.
        const int error = errno;
        ::unlink(to.constData());
        errno = error;
        return false;
    }
    return true;
}

} // namespace

QString ShownName(const QByteArray& name) {
    return FilterFileName(QFile::decodeName(WithoutExtension(name)));
}

QByteArray NewNameBytes(const QByteArray& oldName, const QString& boxText) {
    if (boxText == ShownName(oldName)) {
        return oldName;
    }
    const QString typed = TrimSpaces(boxText);
    // The file keeps its own extension (".flac" stays ".flac"); one without gets ".mp3".
    const QByteArray stem = WithoutExtension(oldName);
    const QByteArray own =
        stem.size() < oldName.size() ? oldName.mid(stem.size()) : QByteArray(".mp3");
    const QByteArray name = QFile::encodeName(typed);
    // The extension alone would make a hidden file without a name.
    if (typed.isEmpty() || name.compare(own, Qt::CaseInsensitive) == 0) {
        return oldName;
    }
    if (name.size() > own.size() && name.right(own.size()).compare(own, Qt::CaseInsensitive) == 0) {
        return name;
    }
    return name + own;
}

RenameOutcome RenameSong(const QByteArray& folder, const QByteArray& oldName,
                         const QByteArray& newName) {
    if (newName == oldName) {
        return {RenameResult::Unchanged, {}};
    }
    if (newName.isEmpty() || newName.contains('/') || newName == "." || newName == "..") {
        return {RenameResult::Failed, QStringLiteral("that is not a file name")};
    }
    const NameCheck check = NameTaken(folder, oldName, newName);
    if (!check.listed) {
        return {RenameResult::Failed,
                QStringLiteral("its folder cannot be read (%1)").arg(SystemReason(errno))};
    }
    if (!check.taken.isEmpty()) {
        return {RenameResult::NameTaken,
                QStringLiteral("its folder already holds %1").arg(QFile::decodeName(check.taken))};
    }
    if (!RenameNoReplace(folder + oldName, folder + newName)) {
        const int error = errno;
        if (error == EEXIST) {
            return {RenameResult::NameTaken,
                    QStringLiteral("its folder already holds %1").arg(QFile::decodeName(newName))};
        }
        return {RenameResult::Failed, SystemReason(error)};
    }
    return {RenameResult::Renamed, {}};
}

QString RenameFailureText(const QByteArray& oldName, const QByteArray& newName,
                          const RenameOutcome& outcome) {
    return QStringLiteral("%1 could not be renamed to %2: %3.")
        .arg(QFile::decodeName(oldName), QFile::decodeName(newName), outcome.reason);
}

bool ClearReadOnly(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    return (info.st_mode & S_IWUSR) != 0 || ::chmod(path.constData(), info.st_mode | S_IWUSR) == 0;
}

} // namespace editor
