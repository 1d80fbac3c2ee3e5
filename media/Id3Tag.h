#pragma once

#include "media/TitleSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace media {} // namespace media

// The ID3v1 tag of one MP3 file: the 128-byte block at the very end that holds title, artist,
// album, year, comment and a genre number. Fields are Windows-1252, one byte per character
// (media/Windows1252.h). A file that cannot be read reads as one without a tag. Writing
// replaces the whole file at once (host::ReplaceFile), so that after a kill or a full disk it
// is exactly the old file or exactly the new one, and a failure is returned with its reason.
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
    // byte when the file has none. A field that still reads as it did in the old tag (album,
    // year, comment, genre, and title or artist where they were not changed) keeps its bytes,
    // the ID3v1.1 track number and NUL padding included; a long title takes the comment. When
    // the file begins with an ID3v2 tag, its title and artist frames are set to the texts as
    // given, nothing else in it changed; a file without one never gets one. Both tags change
    // in one replacement of the file, or neither does; when nothing would change, nothing is
    // written. False, with LastError(), when the file was left as it was: refused (missing,
    // not a regular file, read-only, hard-linked, shorter than 128 bytes) or the write failed.
    bool PutIdTag(const QString& fileName);
    bool PutIdTagNative(const QByteArray& path);
    // Why the last PutIdTag failed, in words that finish "Could not write the tag of X: "
    // ("the disk is full"); empty after one that succeeded.
    const QString& LastError() const { return mLastError; }
    // What the last PutIdTag that succeeded left as it was, and why ("its ID3v2 tag is in a
    // form that is not edited here"); mostly empty.
    const QString& LastNote() const { return mLastNote; }

    // Where the last GetIdTag took Title from.
    media::TitleSource TitleFrom() const { return mTitleFrom; }

    // Trims spaces, then removes line breaks, NUL characters and backslashes.
    static QString CleanCrap(const QString& text);
    // Pads with spaces or cuts to the width.
    static QString SpaceOut(const QString& text, int width);
    // A song title from a file name: the last part of the path, cleaned, "_" as a space,
    // every ".mp3" removed and another song extension at its end (".flac").
    static QString TitleFromFileName(const QString& fileName);

    // The 148 genre names; a tag's genre byte is an index into them.
    static const QStringList& GenreList();

private:
    void CleanFields();

    // The 128 bytes to write, over the old block when there is one (nullptr: none).
    QByteArray Block(const char* old);

    media::TitleSource mTitleFrom = media::TitleSource::FileName;
    QString mLastError;
    QString mLastNote;
};
