#pragma once

#include <QString>

class QWidget;

// Choosing a folder, and making one the process's current folder (where the file dialogs open).
namespace SelectFolder {

// The folder browser, owned by the given window and opened on the start folder; it shows the
// path of the folder it would take as its status text. The chosen folder's full path, or ""
// when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);

// Makes an existing absolute folder the current folder; an empty path means the user's Music
// folder. Anything else (a relative path, a missing folder, a file) leaves it as it is.
void SetCurrentFolder(const QString& path);

} // namespace SelectFolder
