#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace media {

// Playlists other programs write in their own forms, PLS and XSPF. Only the songs' paths are
// taken; titles, lengths and everything else in them are not used, since the songs' own tags
// say what a game shows. Paths come out as the file system's bytes, made absolute from
// folder (the list's folder, ending in "/") where the list names them relative to itself.
struct ForeignSongs {
    QList<QByteArray> files;
    QString problem; // why the text is no playlist of its kind; empty when it is one
};

// A PLS playlist: the FileN= entries of its [playlist] section (keys in any letter case), in
// the order of their numbers; an entry listed twice counts once, first as written. A value is
// a path as written, or a URL (file:// taken, percent-decoded; others skipped).
ForeignSongs ParsePls(QByteArrayView text, QByteArrayView folder);

// An XSPF playlist: the first local <location> of each <track> of its <trackList>, a URI
// reference (a file:// URL or a path relative to the list, percent-decoded). Text that is not
// well-formed XML, or XML whose root is not <playlist>, gives a problem and no songs.
ForeignSongs ParseXspf(QByteArrayView text, QByteArrayView folder);

// The local file a playlist entry names: an absolute path as it is, a relative one from
// folder, a file:// URL (on this machine) as its decoded path; empty for any other URL and
// for what no file name can hold (a NUL byte). uriReference tells that the entry is a URI
// reference even when it has no scheme (XSPF), so that its percent escapes are decoded too.
QByteArray LocalSongPath(QByteArrayView entry, QByteArrayView folder, bool uriReference);

} // namespace media
