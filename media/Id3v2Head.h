#pragma once

#include <QByteArray>
#include <QString>

namespace media {

class SongFile;

// The ID3v2 tag at the head of a song file (versions 2.2, 2.3 and 2.4), read without looking
// at the rest of the file: most taggers write only this tag, so it is where a modern
// collection keeps its titles.
struct Id3v2Head {
    bool present = false; // the file begins with an ID3v2 tag of a version we read
    int version = 0;      // 2, 3 or 4
    QString title;
    QString artist;
};

// Parses the tag through TagLib from the bytes it announces (at most 16 MB of them; frames
// past that are not seen).
Id3v2Head ReadId3v2Head(const SongFile& file);

} // namespace media
