#include "games/SongDraw.h"

#include "games/GameRules.h"
#include "media/Playlist.h"

namespace games {

QByteArray SongDraw::Next(c_M3U& playlist, const Opener& open) {
    // Twice the list's length reaches every song, also when the list starts over on the way,
    // so a draw that finds nothing new has seen every song.
    QByteArray again;
    for (int draw = 0; draw < 2 * playlist.Count(); ++draw) {
        const QByteArray song = playlist.NextUnplayedNative();
        if (!open(song)) {
            continue;
        }
        if (!mAsked.contains(song)) {
            mAsked.insert(song);
            ++mQuestions;
            return song;
        }
        if (again.isEmpty()) {
            again = song;
        }
    }
    if (again.isEmpty() || mAsked.size() < kMinimumSongs) {
        mOutOfSongs = true;
        return {};
    }
    mAsked = {again};
    ++mQuestions;
    open(again);
    return again;
}

} // namespace games
