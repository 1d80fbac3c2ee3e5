#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace media {
// Where GetIdTag found a song's title. FileName: it found none, and callers make one from the
// file name (c_ID3::TitleFromFileName).
enum class TitleSource { FileName, Id3v1, Id3v2 };
} // namespace media

// The ID3v1 tag of one MP3 file: the 128-byte block at the very end that holds title, artist,
// album, year, comment and a genre number. Fields are Windows-1252, one byte per character
// (media/Windows1252.h). Reading
// and writing never report a failure (a missing, read-only or too short file, a folder): the
// operation stops quietly, the file is closed and nothing on disk changes. The bool results
// only tell a caller that wants to know, such as the command-line tool.
class c_ID3 {
public:
    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    QString Year;
    QString Genre;

    // Fills the fields from the file's ID3v1 tag; without a tag, the five text fields are
    // empty and Genre stays as it was. Where that leaves Title or Artist empty, they come from
    // the file's ID3v2 tag, when it has one with those frames; its head is read only then.
    // False when the file could not be read at all.
    bool GetIdTag(const QString& fileName);
    bool GetIdTagNative(const QByteArray& path);
    // Writes the fields as the file's ID3v1 tag: over the old tag, or appended after the last
    // byte when the file has none. When the file also begins with an ID3v2 tag, its title and
    // artist frames are set to the texts the ID3v1 tag now holds, nothing else in it changed;
    // a file without one never gets one. False when nothing was written.
    bool PutIdTag(const QString& fileName);
    bool PutIdTagNative(const QByteArray& path);

    // Where the last GetIdTag took Title from.
    media::TitleSource TitleFrom() const { return mTitleFrom; }

    // Trims spaces, then removes line breaks, NUL characters and backslashes.
    static QString CleanCrap(const QString& text);
    // Pads with spaces or cuts to the width.
    static QString SpaceOut(const QString& text, int width);
    // A song title from a file name: the last part of the path, cleaned, "_" as a space and
    // every ".mp3" removed.
    static QString TitleFromFileName(const QString& fileName);

    // The 148 genre names; a tag's genre byte is an index into them.
    static const QStringList& GenreList();

private:
    void cleanFields();

    media::TitleSource mTitleFrom = media::TitleSource::FileName;
};
