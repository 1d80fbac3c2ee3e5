#pragma once

#include "media/PlaylistFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A playlist: song paths in file order, a played flag for each and a shuffled drawing order.
// Paths are kept as the file system's bytes, so a list read and written back keeps every path
// unchanged, also one that is not valid UTF-8. The QString forms convert with media::PathText
// and media::PathBytes (SongPath.h), so a path given as text reaches the same file.
// An object filled by ReadFile writes itself back to that file with WriteBack, as a game does
// at its end, so the songs it has drawn stay marked for the next game (when nothing changed,
// the file is left alone); one still bound when it is destroyed writes itself back then.
class c_M3U {
public:
    c_M3U() = default;
    ~c_M3U();
    c_M3U(const c_M3U&) = delete;
    c_M3U& operator=(const c_M3U&) = delete;

    void Add(const QString& path);          // stored as media::PathBytes of it
    void AddNative(const QByteArray& path); // kept as given
    int Count() const { return mCount; }
    int TotalPlayed() const { return mTotalPlayed; }
    // The path of a song; empty when the index is out of range. A path the playlist file holds
    // relative to its folder is given from that folder (and written back as it was).
    QString FileName(int index) const;
    QByteArray NativeFileName(int index) const;
    // The played flag of a song (0 not played); 0 when the index is out of range.
    int Played(int index) const;

    // The next song not yet played in drawing order, now marked played; when every song has
    // been played, all flags are cleared, the order reshuffled and drawing starts over. Empty
    // only when the list is empty.
    QString NextUnplayed();
    QByteArray NextUnplayedNative();
    void RandomizeList();
    void ClearAllPlayed();

    // Replaces the list by the songs of the file and binds the object to it. A playlist in a
    // regular file of at most 64 MB is read: an M3U (M3U8) or another program's PLS or XSPF
    // list, whose songs come with full paths (see media/ForeignPlaylist.h). A PLS or XSPF list
    // is never written: its played flags are kept in the user's data folder (PlayedStore.h)
    // and taken from there. A file that holds something else (other XML, broken XML, binary
    // data) is refused with RefusalMessage's message. False when the file could not be read
    // or was refused; the list is then empty, and the object is bound only when no file of
    // that name exists (it is where the list will go), never to a file it could not read.
    bool ReadFile(const QString& fileName);
    // Writes the list (nothing when it is empty: an existing file stays as it was). A list
    // read from a file is written as that file's text with only the played flags' lines
    // changed, so what another program wrote stays as it wrote it; a list made here is written
    // in the program's own form. A list read from a PLS or XSPF file writes its flags to their
    // store when given that file, and is written in the program's own form to any other. The
    // file is replaced as a whole, never left empty or half-written, and only a regular file
    // (or a link to one) is replaced; a read-only file is made writable and replaced. A text
    // over 64 MB, which could not be read back, is not written. A failure is shown in a
    // message box with its reason. False only on failure.
    bool WriteFile(const QString& fileName);
    // The message that refuses the file as a playlist when it holds no playlist this program
    // reads, or when it is there but cannot be read (a folder, a device, too large, no
    // permission), with the reason; empty for a playlist and for a name that holds no file.
    static QString RefusalMessage(const QString& fileName);
    // Only the second of those: the message for a file that is there but cannot be read.
    static QString ReadErrorMessage(const QString& fileName);
    // Takes the played flag of every song that the playlist file also lists (the same path
    // bytes); the other songs keep theirs. For a new list of songs written over an old one,
    // such as QuickPlay's, so that songs already asked stay asked. The number of songs found
    // there; 0 also when the file cannot be read.
    int KeepPlayedFrom(const QString& fileName);
    // Writes the played flags back into the file ReadFile read, when any changed, and unbinds
    // the object from it, so they reach the file once. A PLS or XSPF list's flags go to their
    // store instead. False only when the write failed.
    bool WriteBack();
    // Unbinds the object from the file ReadFile read, so that release writes nothing: for a
    // reader that only looks, such as the command-line tool.
    void ForgetFileName() { mFileName.clear(); }

private:
    QByteArray Reachable(const QByteArray& file) const;
    QByteArray Text() const;
    bool WriteText(const QString& fileName, const QByteArray& text);
    bool ReadForeign(const QString& fileName, QList<QByteArray> files);
    bool WriteFlagsToStore(const QString& listPath);

    QList<QByteArray> mFiles;
    QList<qint16> mPlayed;
    QList<qint32> mOrder;
    int mCount = 0;
    int mTotalPlayed = 0;
    QString mFileName;
    QByteArray mFolder; // of the file ReadFile read, ending in "/"; empty for a list made here
    // The text ReadFile read and where its songs stand in it (the first mLines.size() songs),
    // so that writing it back changes only the played flags; empty for a list made here.
    QByteArray mText;
    QList<media::SongLines> mLines;
    // Of a list read from a PLS or XSPF file: where its flags are kept, and what that file held
    // when it was read (empty when there was none).
    QByteArray mStoreFile;
    QByteArray mStoreText;
};
