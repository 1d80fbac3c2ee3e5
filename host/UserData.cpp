#include "host/UserData.h"

#include "host/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace host {

namespace {

// The largest file moved: a playlist may hold up to 64 MB.
constexpr qint64 kLargestUserFile = 64 * 1024 * 1024;

QString& OverrideFolder() {
    static QString folder;
    return folder;
}

// The folder of the user's data for the application "Quizotune". Not AppDataLocation itself:
// that follows the application's name, which stays "quizotune" for the window class the
// desktop entry names.
QString StandardFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quizotune");
}

bool NewerThan(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

void FlushFolderOf(const QByteArray& path) {
    const QByteArray folder = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString UserDataFolder() {
    return OverrideFolder().isEmpty() ? StandardFolder() : OverrideFolder();
}

void SetUserDataFolder(const QString& folder) {
    OverrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool UserDataFolderIsStandard() {
    return OverrideFolder().isEmpty();
}

QString UserDataFile(const QString& name) {
    return UserDataFolder() + QLatin1Char('/') + name;
}

QString UserPlaylistFolder() {
    return UserDataFile(QStringLiteral("PlayList"));
}

QString MakeUserDataFolder() {
    const QByteArray folder = QFile::encodeName(UserPlaylistFolder());
    // Made one level at a time, so that the reason is the errno of the level that failed.
    for (qsizetype slash = folder.indexOf('/', 1);; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray level = slash < 0 ? folder : folder.left(slash);
        if (::mkdir(level.constData(), 0777) != 0 && errno != EEXIST) {
            return QStringLiteral("%1: %2").arg(QFile::decodeName(level), ReasonForErrno(errno));
        }
        if (slash < 0) {
            break;
        }
    }
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return QStringLiteral("%1: it is not a folder").arg(QFile::decodeName(folder));
    }
    return QString();
}

MoveOutcome MoveUserFile(const QByteArray& from, const QByteArray& to) {
    struct stat old {};
    if (::lstat(from.constData(), &old) != 0 || !(S_ISREG(old.st_mode) || S_ISLNK(old.st_mode)) ||
        !IsRegularFile(from) || ::stat(from.constData(), &old) != 0) {
        return {MoveResult::Absent, {}};
    }
    struct stat there {};
    const bool taken = ::lstat(to.constData(), &there) == 0;
    if (taken) {
        if (::stat(to.constData(), &there) != 0 || !S_ISREG(there.st_mode)) {
            return {MoveResult::Failed, QStringLiteral("what is there is not a regular file")};
        }
        if (!NewerThan(old, there)) {
            return {MoveResult::Kept, {}};
        }
    }
    // A rename gives the file whole or not at all, and keeps it as it was. A file already
    // there is replaced the safe way instead, which keeps a link there a link.
    struct stat link {};
    const bool plain = ::lstat(from.constData(), &link) == 0 && S_ISREG(link.st_mode);
    if (!taken && plain && ::rename(from.constData(), to.constData()) == 0) {
        FlushFolderOf(to);
        return {MoveResult::Moved, {}};
    }
    ReadResult bytes = ReadRegularFile(from, kLargestUserFile);
    if (!bytes.bytes) {
        return {MoveResult::Failed, bytes.reason};
    }
    const FileOutcome copied = ReplaceFile(to, *bytes.bytes);
    if (!copied) {
        return {MoveResult::Failed, copied.reason};
    }
    // The copy keeps the old file's time, so that a later start finds it no older.
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ::utimensat(AT_FDCWD, to.constData(), times, 0);
    if (::unlink(from.constData()) == 0) {
        FlushFolderOf(from);
        return {MoveResult::Moved, {}};
    }
    return {MoveResult::Copied, {}};
}

QStringList MoveUserFiles(const QString& oldFolder, const QString& newFolder,
                          const QStringList& shippedPlaylists) {
    QStringList names{QStringLiteral("H1.dat"), QStringLiteral("H2.dat")};
    const QDir oldLists(oldFolder + QStringLiteral("/PlayList"));
    // Hidden files there are leftovers of killed writes, not playlists.
    for (const QString& name : oldLists.entryList(QDir::Files, QDir::Name)) {
        if (!shippedPlaylists.contains(name, Qt::CaseInsensitive)) {
            names.append(QStringLiteral("PlayList/") + name);
        }
    }
    QStringList problems;
    for (const QString& name : names) {
        const QString from = oldFolder + QLatin1Char('/') + name;
        const QString to = newFolder + QLatin1Char('/') + name;
        const MoveOutcome outcome = MoveUserFile(QFile::encodeName(from), QFile::encodeName(to));
        if (outcome.result == MoveResult::Failed) {
            problems.append(QStringLiteral("Could not move %1 to %2: %3.")
                                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                     outcome.reason));
        }
    }
    return problems;
}

} // namespace host
