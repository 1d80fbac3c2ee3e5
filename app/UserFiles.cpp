#include "app/UserFiles.h"

#include "host/ProgramFolder.h"
#include "host/UserData.h"
#include "media/Playlist.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

bool SameSongs(const c_M3U& a, const c_M3U& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (int i = 0; i < a.Count(); ++i) {
        if (a.NativeFileName(i) != b.NativeFileName(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool RefreshDemoPlaylist(const QString& shipped, const QString& mine) {
    c_M3U demo;
    const bool read = demo.ReadFile(shipped);
    demo.ForgetFileName(); // the shipped list is never written
    if (!read || demo.Count() < 1) {
        return true;
    }
    c_M3U current;
    if (current.ReadFile(mine)) {
        current.ForgetFileName();
        // The same songs: the user's copy is up to date, flags and all. Other songs (a new
        // version's, or the program folder moved): the shipped list with the user's flags.
        if (SameSongs(demo, current)) {
            return true;
        }
        demo.KeepPlayedFrom(mine);
    } else if (QFileInfo::exists(mine) || QFileInfo(mine).isSymLink()) {
        return true; // something the user put there that is no playlist: left alone
    }
    return demo.WriteFile(mine);
}

QStringList OldPlaces() {
    QStringList places{host::ProgramFolder()};
    const QString userInstall = QDir::homePath() + QStringLiteral("/.local/lib/quizotune");
    if (host::UserDataFolderIsStandard() &&
        QDir::cleanPath(userInstall) != QDir::cleanPath(host::ProgramFolder())) {
        places.append(userInstall);
    }
    return places;
}

QStringList PrepareUserFiles(const QStringList& oldPlaces) {
    QStringList problems;
    const QString made = host::MakeUserDataFolder();
    if (!made.isEmpty()) {
        problems.append(
            QStringLiteral("Could not make the folder for high scores and playlists, %1.")
                .arg(made));
        return problems;
    }
    const QString demo = QLatin1String(kDemoPlaylist);
    for (const QString& place : oldPlaces) {
        if (QDir::cleanPath(place) != QDir::cleanPath(host::UserDataFolder())) {
            problems += host::MoveUserFiles(place, host::UserDataFolder(), {demo});
        }
    }
    RefreshDemoPlaylist(host::ProgramFile(QStringLiteral("PlayList\\") + demo),
                        host::UserPlaylistFolder() + QLatin1Char('/') + demo);
    return problems;
}

} // namespace app
