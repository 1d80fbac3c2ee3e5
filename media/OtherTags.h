#pragma once

#include "media/SongFormat.h"
#include "media/TitleSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace media {

// The fields of a song's own tag kind in the formats beside MP3, read and written through
// TagLib: Vorbis comments (FLAC, Ogg Vorbis, Opus, Ogg FLAC), MP4 atoms, and in WAV an ID3v2
// chunk or a RIFF INFO list, in AIFF an ID3v2 chunk.
struct OtherTags {
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString genre;
    TitleSource source; // where the title came from (FileName when the tag has none)
};

// The fields as the tag holds them, through a descriptor open for reading, which stays open (a
// scan that has opened the file to tell its format reads the tag without opening it again).
// Nothing when TagLib cannot read the file as the format; a file without a tag reads as empty
// fields.
std::optional<OtherTags> ReadOtherTagsOfDescriptor(int fd, SongFormat format);

// Sets title and artist in the file's own tag kind (an empty text removes the field), every
// other field and the audio left as they are; a FLAC never gets an ID3 tag, a WAV without a
// tag gets an INFO list. The file is rewritten whole through host::ReplaceFile, so a kill at
// any moment leaves the old file or the new one. Empty when done, else why not, in words
// that finish "Could not write the tag of X: ".
QString WriteOtherTitleAndArtist(const QByteArray& path, SongFormat format, const QString& title,
                                 const QString& artist);

} // namespace media
