#pragma once

#include "../support/FileFixtures.h"
#include "../support/ScreenFolder.h"
#include "../support/ScriptedInteraction.h"
#include "../support/ScriptedPlayer.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"

#include <QDir>

// What the game tests share: a program folder of their own holding the program's pictures, and
// song files with ID3v1 titles listed in a playlist.
namespace fixture {

class GameFolder {
public:
    GameFolder() { QDir(path()).mkpath(QStringLiteral("Songs")); }
    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }

    // Song i is "Songs/song<i>.mp3" titled "Title <i>" (bytes that only stand in for audio: the
    // tests play through the scripted player). Untitled songs get no tag.
    QString song(int i) const { return file(QStringLiteral("Songs/song%1.mp3").arg(i)); }
    static QString title(int i) { return QStringLiteral("Title %1").arg(i); }

    // Writes Count songs and the playlist "PlayList/<name>" that lists them; answers its path.
    QString makePlaylist(int count, const QString& name = QStringLiteral("Game.m3u"),
                         const QList<int>& untitled = {}) const {
        c_M3U playlist;
        for (int i = 0; i < count; ++i) {
            const QByteArray tag =
                untitled.contains(i) ? QByteArray() : fixtures::tagBlock(title(i).toLatin1());
            fixtures::writeBytes(song(i), fixtures::audioBytes(600) + tag);
            playlist.Add(song(i));
        }
        const QString path = file(QStringLiteral("PlayList/") + name);
        playlist.WriteFile(path);
        return path;
    }

private:
    ScreenFolder m_folder{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
};

// A game's surroundings for one test: the program folder, the scripted person with both clocks
// held, and the scripted player in gAudio's place.
class GameStage {
public:
    GameStage() {
        interaction->holdClock();
        auto scripted = std::make_unique<ScriptedPlayer>();
        player = scripted.get();
        media::SetAudio(std::move(scripted));
    }
    ~GameStage() {
        media::ReleaseSharedObjects();
        host::ReleaseLoadNotice();
    }

    GameFolder folder;
    ScopedInteraction interaction;
    ScriptedPlayer* player = nullptr;
};

} // namespace fixture
