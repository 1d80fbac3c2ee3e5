#include "games/HighScoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace games {

namespace {

// Copies of the program that saved through QSaveFile left, when killed where the file system
// cannot make an unnamed file, "H1.dat." and six random letters beside the file (or beside
// the file a link leads to). Only such names that are our own regular files go.
void RemoveQSaveFileLeftovers(const QString& path) {
    QStringList places{path};
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && target != path) {
        places << target;
    }
    for (const QString& file : places) {
        const QFileInfo info(file);
        const QDir folder = info.dir();
        const QString prefix = info.fileName() + QLatin1Char('.');
        for (const QString& name : folder.entryList({prefix + QStringLiteral("??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System)) {
            const QString letters = name.mid(prefix.size());
            const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
            const auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
            // Qt's letters are random of both cases; a word of one case ("backup") is a copy
            // the user made, and stays.
            const bool qtName = std::all_of(letters.begin(), letters.end(),
                                            [&](QChar c) { return lower(c) || upper(c); }) &&
                                std::any_of(letters.begin(), letters.end(), lower) &&
                                std::any_of(letters.begin(), letters.end(), upper);
            const QByteArray leftover = QFile::encodeName(folder.filePath(name));
            struct stat status {};
            if (qtName && ::lstat(leftover.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid == ::geteuid()) {
                ::unlink(leftover.constData());
            }
        }
    }
}

} // namespace

HighScoreTable LoadHighScores(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const host::ReadResult read = host::ReadRegularFile(name, kMaxHighScoreFileBytes);
    if (read.bytes) {
        if (std::optional<HighScoreTable> table = HighScoreTable::FromBytes(*read.bytes)) {
            return *table;
        }
    }
    // A bad table goes, read-only or not: deleting needs no write access to the file, so its
    // permissions (a link's target's too) are never touched. What is not a file stays.
    if (host::IsRegularFile(name)) {
        ::unlink(name.constData());
    }
    return {};
}

host::FileOutcome SaveHighScores(const QString& path, const HighScoreTable& table) {
    RemoveQSaveFileLeftovers(path);
    return host::ReplaceFile(QFile::encodeName(path), table.ToBytes());
}

} // namespace games
