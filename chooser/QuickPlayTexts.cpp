#include "chooser/QuickPlayTexts.h"

#include "host/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace media::quickplay {

QString NoFolderMessage() {
    return QStringLiteral("No directory was selected.");
}

QString TooFewSongsMessage(int songs) {
    return QStringLiteral("Quizotune Requires atleast 10 songs to play.\r\n"
                          "This directory has %1 songs.")
        .arg(songs);
}

QString MissingTitlesWarning() {
    return QStringLiteral(
        "Warning playlist contains entries with no song titles.\r\n"
        "Although you can still play, The filename will be used for the correct answer.\r\n"
        "To correct this problem use the Editor to make sure song titles are correct.\r\n"
        "Do you still wish to play?");
}

QString NoPlaylistMessage() {
    return QStringLiteral("No Playlist was selected.\r\n"
                          "You can create a playlist using the Editor.");
}

QString ScanProgressText(int songs) {
    return QStringLiteral("Loading... %1 songs").arg(songs);
}

QString StartFolder(const QString& savedFolder) {
    const QString folder = savedFolder.isEmpty() ? host::MusicFolder() : savedFolder;
    const QFileInfo info(folder);
    return info.isAbsolute() && info.isDir() ? folder : QDir::homePath();
}

} // namespace media::quickplay
