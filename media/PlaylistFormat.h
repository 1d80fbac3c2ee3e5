#pragma once

#include "host/Interaction.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace media {

// Where a song stands in the text it was read from, so that a write-back can change the
// played flags and keep every other byte. Offsets fit: a playlist is at most 64 MB.
struct SongLines {
    qint32 path = 0;         // start of the song's path line
    qint32 marker = -1;      // start of the marker line that sets its flag; -1 when none
    qint32 markerLength = 0; // of that line, without its line end
};

// The songs of a playlist file: each path as the bytes it was read as, and its played flag.
// lines is filled only where the caller asks for it (ParsePlaylist's keepLines).
struct PlaylistSongs {
    QList<QByteArray> files;
    QList<qint16> played;
    QList<SongLines> lines;
};

// Reads the text of a playlist file. Lenient: lines may end in CR LF or a lone LF; lines of
// fewer than two characters are skipped; a "#" line is a comment unless it holds the
// "#Quizotune:" marker, whose twelfth character sets the played flag of the next path; any
// other line is a path, trimmed of spaces.
PlaylistSongs ParsePlaylist(QByteArrayView text, bool keepLines = false);

// The written form: "#EXTM3U", then a marker line and the path of every song, each line
// ending in CR LF. A path holding a line feed cannot be one line and is left out; one that the
// reader would take for a comment or too short a line ("#1.mp3", "a") is written after a space.
QByteArray FormatPlaylist(const QList<QByteArray>& files, const QList<qint16>& played);

// The text a playlist was read from, written back with the songs' flags as they are now.
// files and played hold every song: first the lines.size() songs the text holds, then those
// added since, which go at its end. Only marker lines change: a marker whose flag differs is
// rewritten, keeping its line end; a song without one gets one where its flag is not 0, ending
// as its path line does. Every other byte (comments, blank lines, the byte order mark, the line
// ends, the paths as written) stays as it was, so text in this program's own form comes out as
// FormatPlaylist would write it.
QByteArray RewritePlaylist(QByteArrayView text, const QList<SongLines>& lines,
                           const QList<QByteArray>& files, const QList<qint16>& played);

// What a playlist file holds. An M3U is text with a path or a comment on each line; the others are
// told apart by their first bytes or by a NUL byte, which no path and no text holds.
enum class PlaylistKind {
    M3U,
    Xml,    // a "<" first, after a byte order mark and white space (or UTF-16's mark and "<"):
            // XSPF, ASX, WPL, any XML
    Pls,    // "[playlist]" as the first line that is not blank, in any letter case
    Binary, // a NUL byte anywhere (also UTF-16 text)
};
PlaylistKind KindOfPlaylist(QByteArrayView text);

// The open dialog's filter for every playlist form the program reads: one entry for all, then
// one per form.
host::FileFilter ReadablePlaylistFilter();

} // namespace media
