#include "ui/SelectFolder.h"

#include "host/Interaction.h"
#include "host/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace SelectFolder {

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    return host::CurrentInteraction().BrowseForFolder(owner, title, startFolder);
}

void SetCurrentFolder(const QString& path) {
    const QString folder = path.isEmpty() ? host::MusicFolder() : path;
    const QFileInfo info(folder);
    // A relative path would depend on the current folder this call changes.
    if (info.isAbsolute() && info.isDir()) {
        QDir::setCurrent(folder);
    }
}

} // namespace SelectFolder
