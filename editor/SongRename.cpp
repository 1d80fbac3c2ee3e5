#include "editor/SongRename.h"

#include "editor/TextTools.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace editor {

namespace {

// The name without its ".mp3", in any letter case (only a name longer than that has one).
QByteArray withoutExtension(const QByteArray& name) {
    if (name.size() > 3 && name.right(4).compare(".mp3", Qt::CaseInsensitive) == 0) {
        return name.chopped(4);
    }
    return name;
}

// True when the folder holds an entry other than Own whose name equals Name without regard to
// letter case. A folder that cannot be listed counts as holding one: better no rename than a
// lost file.
bool nameTaken(const QByteArray& folder, const QByteArray& own, const QByteArray& name) {
    DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir) {
        return true;
    }
    const QString wanted = QFile::decodeName(name);
    bool taken = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == own) {
            continue;
        }
        if (entryName == name ||
            QFile::decodeName(entryName).compare(wanted, Qt::CaseInsensitive) == 0) {
            taken = true;
            break;
        }
    }
    ::closedir(dir);
    return taken;
}

// A rename that fails when the target exists, also when it appears meanwhile.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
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
    return ::unlink(from.constData()) == 0;
}

} // namespace

QString ShownName(const QByteArray& name) {
    return FilterFileName(QFile::decodeName(withoutExtension(name)));
}

QString AppliedName(const QString& boxText) {
    QString name = TrimSpaces(boxText);
    if (name.size() < 4 || !name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        name += QLatin1String(".mp3");
    }
    return name;
}

QByteArray NewNameBytes(const QByteArray& oldName, const QString& boxText) {
    if (boxText == ShownName(oldName)) {
        return withoutExtension(oldName) + ".mp3";
    }
    return QFile::encodeName(AppliedName(boxText));
}

RenameResult RenameSong(const QByteArray& folder, const QByteArray& oldName,
                        const QByteArray& newName) {
    if (newName == oldName) {
        return RenameResult::Unchanged;
    }
    if (newName.isEmpty() || newName.contains('/') || newName == "." || newName == "..") {
        return RenameResult::Failed;
    }
    if (nameTaken(folder, oldName, newName)) {
        return RenameResult::NameTaken;
    }
    if (!renameNoReplace(folder + oldName, folder + newName)) {
        return errno == EEXIST ? RenameResult::NameTaken : RenameResult::Failed;
    }
    return RenameResult::Renamed;
}

bool ClearReadOnly(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    return (info.st_mode & S_IWUSR) != 0 || ::chmod(path.constData(), info.st_mode | S_IWUSR) == 0;
}

} // namespace editor
