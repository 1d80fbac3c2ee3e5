#pragma once

#include <QByteArray>
#include <QString>

// Renaming a song in its folder from the tag dialog's name box.
namespace editor {

// The name box's first text for a file: the name without its song extension (".mp3", ".flac",
// media::HasSongExtension; in any letter case), decoded
// for display and passed through the box's filter.
QString ShownName(const QByteArray& name);

// The name bytes the file should have after Apply, from the box's text as the user left it.
// - A box that still shows what it first showed keeps the old name exactly, extension and all
//   (the filter may have taken characters out, a name that is not UTF-8 shows replacement
//   characters, spaces at the ends are real): a file is never renamed by accident.
// - A box emptied, or left with spaces or the file's extension alone, keeps the old name too.
// - A typed name loses the spaces at its ends. Ending in the file's own song extension in any
//   letter case, it is taken as typed; otherwise that extension is appended, in the file's
//   letter case (".flac" stays ".flac"; ".mp3" when the file has none).
QByteArray NewNameBytes(const QByteArray& oldName, const QString& boxText);

enum class RenameResult { Renamed, Unchanged, NameTaken, Failed };

struct RenameOutcome {
    RenameResult result;
    // Why a rename did not happen, to be shown after "could not be renamed ...: ".
    QString reason;
};

// Renames Folder/OldName to Folder/NewName (Folder ends in "/"). Never replaces a file: a name
// that exists in the folder in any letter case, other than the file's own, is NameTaken and
// the file keeps its name. A change of letter case alone is allowed.
RenameOutcome RenameSong(const QByteArray& folder, const QByteArray& oldName,
                         const QByteArray& newName);

// The message for a rename that did not happen: the two names and the reason.
QString RenameFailureText(const QByteArray& oldName, const QByteArray& newName,
                          const RenameOutcome& outcome);

// Gives the owner write permission, the nearest thing to a "normal" file attribute here.
bool ClearReadOnly(const QByteArray& path);

} // namespace editor
