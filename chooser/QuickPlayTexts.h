#pragma once

#include <QString>

// What QuickPlay says and where it starts, apart from its screen.
namespace media::quickplay {

// A game needs this many songs.
inline constexpr int kMinimumSongs = 10;
// The loading notice shows the count found at most this often, so a scan of many small
// files spends its time on the files, not on drawing.
inline constexpr int kProgressIntervalMs = 100;

QString NoFolderMessage();
QString TooFewSongsMessage(int songs);
QString MissingTitlesWarning();
QString NoPlaylistMessage();
// The loading notice during a scan: how many songs have been found so far.
QString ScanProgressText(int songs);

// Where the folder dialog opens: the folder songs were last taken from (the setting; when it
// was never saved, the program folder's "Demo Songs", or the Music folder where none ship),
// or the home folder when that no longer exists.
QString StartFolder(const QString& savedFolder);

} // namespace media::quickplay
