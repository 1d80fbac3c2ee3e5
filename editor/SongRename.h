#pragma once

#include <QByteArray>
#include <QString>

// Renaming a song in its folder from the tag dialog's name box.
namespace editor {

// The name box's first text for a file: the name without ".mp3" (in any letter case), decoded
// for display and passed through the box's filter.
QString ShownName(const QByteArray& name);

// The name box's text as Apply leaves it: without the spaces at its ends, and with ".mp3"
// appended unless it already ends so in any letter case.
QString AppliedName(const QString& boxText);

// The name bytes the file should have after Apply, from the box's text as the user left it.
// A box that still shows what it first showed (the filter may have taken characters out, a
// name that is not UTF-8 shows replacement characters, spaces at the ends are real) keeps the
// old bytes, ending in ".mp3"; so a file is never renamed by accident.
QByteArray NewNameBytes(const QByteArray& oldName, const QString& boxText);

enum class RenameResult { Renamed, Unchanged, NameTaken, Failed };

// Renames Folder/OldName to Folder/NewName (Folder ends in "/"). Never replaces a file: a name
// that exists in the folder in any letter case, other than the file's own, is NameTaken and
// the file keeps its name. A change of letter case alone is allowed.
RenameResult RenameSong(const QByteArray& folder, const QByteArray& oldName,
                        const QByteArray& newName);

// Gives the owner write permission, the nearest thing to a "normal" file attribute here.
bool ClearReadOnly(const QByteArray& path);

} // namespace editor
