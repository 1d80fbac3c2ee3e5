#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace media {

class SongFile;

// The ID3v2 tag at the head of a song file (versions 2.2, 2.3 and 2.4), read without looking
// at the rest of the file: most taggers write only this tag, so it is where a modern
// collection keeps its titles.
struct Id3v2Head {
    QString title; // empty where the file has no such tag or frame
    QString artist;
};

// Reads the bytes the tag announces (at most 16 MB; frames past that are not seen), finds the
// title and artist frames by their headers and decodes them through TagLib.
Id3v2Head ReadId3v2Head(const SongFile& file);

// The text of one frame (its header included) of a tag of that ten-byte header, as the reader
// decodes it.
QString Id3v2FrameText(QByteArrayView tagHeader, QByteArrayView frame);

// The ID3v2 tag at the head of a song as it is to be written: the title and artist frames set
// to the texts (an empty text removes its frame), nothing else changed. Every other frame keeps
// its bytes; while the tag's padding has room the tag keeps its size, otherwise it grows by
// what it needs and 1 KB of padding.
struct Id3v2Rewrite {
    qsizetype oldBytes = 0; // what the tag takes at the head of the file; 0: nothing replaced
    QByteArray tag;         // what goes in their place: the edited tag, or the old bytes
    QString leftAlone;      // why a tag there is kept as it was; empty when edited or absent
    bool changed = false;   // whether Tag differs from the bytes it replaces
};

// The rewrite of the file's ID3v2 tag, whose bytes must end by End (where the ID3v1 block or
// the file ends). A file without one gets none (OldBytes 0, Tag empty). A tag we do not edit
// (unsynchronised, with an extended header or a footer, frames not where their headers say,
// larger than 16 MB or than the file) is left as it is, and LeftAlone says so.
Id3v2Rewrite RewriteId3v2TitleAndArtist(const SongFile& file, qint64 end, const QString& title,
                                        const QString& artist);

} // namespace media
