#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The demo playlist that ships in the program folder's PlayList, of which the user keeps a
// copy of their own, so that its played flags are theirs.
inline constexpr const char* kDemoPlaylist = "Demo.m3u";

// Where an older version kept the user's files: the program folder and, for the user's own
// folders only, the program folder scripts/play.sh installs (~/.local/lib/quizotune), which a
// program run from elsewhere (the package's) would not look at otherwise.
QStringList OldPlaces();

// Readies the user's folder at start-up: makes it, moves in the high scores and playlists an
// older version kept in the old places, and gives the user the demo playlist. One line per
// step that failed, for standard error; a save that fails later is told by its own message.
QStringList PrepareUserFiles(const QStringList& oldPlaces);

// Writes the user's copy of the shipped demo playlist: the shipped songs, with the played
// flags the user's copy held for them. A copy that lists the same songs is left as it is.
// False only when a write failed (which its message box told).
bool RefreshDemoPlaylist(const QString& shipped, const QString& mine);

} // namespace app
