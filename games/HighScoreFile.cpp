#include "games/HighScoreFile.h"

#include <QFile>
#include <QSaveFile>

namespace games {

namespace {

// Even a read-only file goes: the table it held is no longer wanted.
void killIt(const QString& path) {
    QFile file(path);
    if (file.exists()) {
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        file.remove();
    }
}

} // namespace

HighScoreTable LoadHighScores(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        std::optional<HighScoreTable> table = HighScoreTable::FromBytes(file.readAll());
        if (table && file.error() == QFileDevice::NoError) {
            return *table;
        }
        file.close();
    }
    killIt(path);
    return {};
}

bool SaveHighScores(const QString& path, const HighScoreTable& table) {
    QFile existing(path);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner)) {
        // QSaveFile refuses to replace a read-only file.
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
    }
    // Unbuffered, so a failed write shows here: Qt 6.4's commit() renames the file even when
    // flushing its buffer failed (a full disk), which would put a cut-off table in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray bytes = table.ToBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace games
