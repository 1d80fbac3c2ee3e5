#include "DemoPlaylist.h"

#include "DemoSongs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace demosongs {

QStringList DemoSongFiles(const QString& programFolder) {
    const QDir songs(QDir(programFolder).filePath(QString::fromUtf8(kSongsFolder)));
    QStringList names;
    for (const QString& name : songs.entryList(QDir::Files)) {
        if (name.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QFile::encodeName(a) < QFile::encodeName(b);
    });
    return names;
}

QByteArray DemoPlaylistText(const QString& programFolder, const QStringList& fileNames) {
    const QString songs =
        QDir(QDir(programFolder).absolutePath()).filePath(QString::fromUtf8(kSongsFolder));
    QByteArray text("#EXTM3U\r\n");
    for (const QString& name : fileNames) {
        text += "#Quizotune:0\r\n";
        text += QFile::encodeName(QDir(songs).filePath(name));
        text += "\r\n";
    }
    return text;
}

bool WriteDemoPlaylist(const QString& programFolder, const QString& writeInto, QString* error) {
    const QStringList names = DemoSongFiles(writeInto);
    if (names.isEmpty()) {
        *error = QStringLiteral("no demo songs in ") +
                 QDir(writeInto).filePath(QString::fromUtf8(kSongsFolder));
        return false;
    }
    const QString path = QDir(writeInto).filePath(QString::fromUtf8(kPlaylistFile));
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of ") + path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(DemoPlaylistText(programFolder, names)) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace demosongs
