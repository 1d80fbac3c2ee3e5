#pragma once

#include <QByteArray>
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

// Sets the title and artist frames of the file's ID3v2 tag to the texts (an empty text removes
// its frame) and changes nothing else: every other frame keeps its bytes, and while the tag's
// padding has room the tag keeps its size and the audio its place; otherwise the tag grows by
// what it needs and 1 KB of padding, and the rest of the file moves up unchanged. A file
// without an ID3v2 tag is left as it is (true). False when it has one that we do not edit in
// place (unsynchronised, with an extended header or a footer, frames not where their headers
// say) or the write failed.
bool WriteId3v2TitleAndArtist(const SongFile& file, const QByteArray& path, const QString& title,
                              const QString& artist);

} // namespace media
