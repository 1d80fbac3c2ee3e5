#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A music collection as people really have one, made at test time: damaged and joined files,
// every kind of tag, names no program expects, links, locked files and a playlist from
// another program. Every song holds a few seconds of audio, so the whole tree takes a moment.
namespace collection {

struct Song {
    QByteArray path; // relative to the collection's root, as the file system holds it
    QString title;   // the title the games and the editor should show
    bool playable;   // opens as an MP3
    bool listed;     // a scan lists it (a readable regular .mp3 file whose name holds no line feed)
};

struct Collection {
    QByteArray root;
    QList<Song> songs;           // every file named .mp3 in any case
    QByteArray playlist;         // another program's playlist: BOM, CRLF and LF, relative paths
    bool permissionsBite = true; // false as root, where a locked file can still be read

    QByteArray path(const QByteArray& relative) const { return root + '/' + relative; }
    const Song* song(const QByteArray& relative) const;
    int listedCount() const;
};

// Writes the collection under Root (an empty folder). False when anything could not be made.
bool make(const QByteArray& root, Collection& made);

// Undoes the locks, so the tree can be removed.
void unlock(const Collection& made);

} // namespace collection
