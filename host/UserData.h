#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace host {

// The folder of the user's own files: the high scores, the QuickPlay list and the playlists
// (~/.local/share/Quizotune, under XDG_DATA_HOME when it is set), unless a test pointed it
// elsewhere. The program folder holds only what ships and may be read-only.
QString UserDataFolder();
void SetUserDataFolder(const QString& folder);
// False while a test has pointed the folder elsewhere.
bool UserDataFolderIsStandard();

// A file of the user's, named relative to that folder ("H1.dat", "PlayList/Quick.m3u").
QString UserDataFile(const QString& name);

// The folder the playlists go to and the playlist dialogs open at.
QString UserPlaylistFolder();

// Makes the user's folder and its playlist folder where they are missing; empty when they are
// there, else why not.
QString MakeUserDataFolder();

// What became of one file of the user's that an earlier version kept in the program folder.
enum class MoveResult {
    Moved,  // now only in the new place
    Copied, // the old place cannot be written: a copy is in the new place, the old one stays
    Kept,   // the new place holds a file as new or newer: neither was touched
    Absent, // nothing to move (no such file, or not a regular file)
    Failed, // nothing changed; reason says why
};
struct MoveOutcome {
    MoveResult result = MoveResult::Absent;
    QString reason;
};

// Moves the file at from to to: by a rename where both lie on one file system and the old
// folder can be written, else by a copy that keeps the old file's time, the old file removed
// where it can be. A file already at to is replaced only when the old one is newer (by
// modification time), so a newer file there is never replaced.
MoveOutcome MoveUserFile(const QByteArray& from, const QByteArray& to);

// Moves the user's files of an older layout from oldFolder into newFolder: the high-score
// files and every playlist of oldFolder's PlayList except the shipped ones (by file name),
// which stay. One line per file that could not be moved, naming it and why.
QStringList MoveUserFiles(const QString& oldFolder, const QString& newFolder,
                          const QStringList& shippedPlaylists);

} // namespace host
