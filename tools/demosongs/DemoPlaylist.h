#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The playlist PlayList/Demo.m3u of the program folder. A playlist names its songs by full
// path, so it is written for one place of the program folder and must be written again
// when that folder moves. Its content follows from the folder alone: every .mp3 file in
// "Demo Songs", by file name in byte order, none played yet.
namespace demosongs {

inline const char* const kPlaylistFile = "PlayList/Demo.m3u";

// The .mp3 file names in Folder's "Demo Songs", in byte order of their encoded names.
QStringList DemoSongFiles(const QString& programFolder);

// The playlist text for songs named by FileNames in ProgramFolder's "Demo Songs": the header,
// then per song the marker line (flag 0) and its absolute path, every line ending CR LF.
QByteArray DemoPlaylistText(const QString& programFolder, const QStringList& fileNames);

// Writes the playlist that names the songs as they will lie in ProgramFolder, into
// WriteInto's "PlayList" (normally ProgramFolder itself; a staging copy of it when
// installing under DESTDIR), replacing any playlist there in one step. The songs listed
// are those in WriteInto's "Demo Songs". False with Error set when there are none or the
// file cannot be written.
bool WriteDemoPlaylist(const QString& programFolder, const QString& writeInto, QString* error);

} // namespace demosongs
