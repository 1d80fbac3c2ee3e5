#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace media {

// The songs of a playlist file: each path as the bytes it was read as, and its played flag.
struct PlaylistSongs {
    QList<QByteArray> files;
    QList<qint16> played;
};

// Reads the text of a playlist file. Lenient: lines may end in CR LF or a lone LF; lines of
// fewer than two characters are skipped; a "#" line is a comment unless it holds the
// "#Quizotune:" marker, whose twelfth character sets the played flag of the next path; any
// other line is a path, trimmed of spaces.
PlaylistSongs ParsePlaylist(QByteArrayView text);

// The written form: "#EXTM3U", then a marker line and the path of every song, each line
// ending in CR LF. A path holding a line feed cannot be one line and is left out; one that the
// reader would take for a comment or too short a line ("#1.mp3", "a") is written after a space.
QByteArray FormatPlaylist(const QList<QByteArray>& files, const QList<qint16>& played);

} // namespace media
