#include "host/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace host {

namespace {

QString& OverrideFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder() {
    if (!OverrideFolder().isEmpty()) {
        return OverrideFolder();
    }
    const QString beside = QCoreApplication::applicationDirPath();
#ifdef QUIZOTUNE_DATA_FOLDER
    // Installed by the package: the executable in bin/, what it ships in share/quizotune. A
    // build run from its own folder still finds its pictures beside it.
    static const bool installed = !QFileInfo(beside + QStringLiteral("/Images")).isDir();
    if (installed) {
        return QStringLiteral(QUIZOTUNE_DATA_FOLDER);
    }
#endif
    return beside;
}

void SetProgramFolder(const QString& folder) {
    OverrideFolder() = QDir::cleanPath(folder);
}

QString ProgramFile(const QString& name) {
    const QStringList parts = QString(name)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For "\Images\BACK.bmp" the parts are "Images" and "BACK.bmp"; if the disk has "Back.bmp",
    // the result ends in "Images/Back.bmp".
    QString path = ProgramFolder();
    for (const QString& part : parts) {
        const QString exact = path + QLatin1Char('/') + part;
        // The exact spelling wins, which matters where two names differ only in case.
        if (QFileInfo::exists(exact)) {
            path = exact;
            continue;
        }
        // A folder that does not exist lists nothing, so the remaining parts are appended as
        // given.
        const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        path += QLatin1Char('/') + (match != entries.end() ? *match : part);
    }
    return path;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* name : {"Images\\Icon.png", "Images\\Icon-32.png"}) {
        const QString path = ProgramFile(QLatin1String(name));
        // ProgramFile answers a path even for a missing picture; with neither present the icon
        // stays null.
        if (QFileInfo::exists(path)) {
            icon.addFile(path);
        }
    }
    return icon;
}

QString MusicFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QDir(music).exists()) {
        return music;
    }
    return QDir::homePath();
}

} // namespace host
