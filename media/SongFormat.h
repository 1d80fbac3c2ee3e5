#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace media {

// What a song file holds, told by its first bytes, never by its name: an Ogg named ".mp3"
// plays and a text named ".flac" does not. Mp3 stands for everything that is none of the
// others; libmpg123 then decides whether it is a song at all.
enum class SongFormat { Mp3, Flac, OggVorbis, OggOpus, OggFlac, Mp4, Wav, Aiff };

// The head of a file (its first few KB; more than the head of an ID3v2 tag before FLAC is not
// needed) told apart. A leading ID3v2 tag is looked past only where its end lies in Head.
SongFormat SniffSongFormat(QByteArrayView head);
// Reads the head of the file by its path bytes; Mp3 when it cannot be read.
SongFormat SongFormatOfFile(const QByteArray& path);
// The same through a descriptor open for reading.
SongFormat SongFormatOfDescriptor(int fd);

// True for formats that FFmpeg decodes and TagLib tags by their own kind (all but Mp3).
inline bool IsOtherFormat(SongFormat format) {
    return format != SongFormat::Mp3;
}

// A name a scan and the editor take for a song: ".mp3", ".flac", ".ogg", ".oga", ".opus",
// ".m4a", ".mp4", ".wav", ".aif", ".aiff", ".aifc", in any letter case (a hidden ".mp3" too).
bool HasSongExtension(QByteArrayView name);
// The length of that extension with its dot (".flac" is 5), or 0.
qsizetype SongExtensionLength(QByteArrayView name);

// The song file patterns of one kind as a file dialog's filter lists them.
struct SongPatterns {
    const char* label;    // "FLAC"
    QStringList patterns; // "*.flac"
};
// "Music files" with every pattern first, then one entry per kind.
QList<SongPatterns> SongFileFilters();

} // namespace media
