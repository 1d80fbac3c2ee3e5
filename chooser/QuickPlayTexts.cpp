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
    QString folder = savedFolder;
    if (folder.isEmpty()) {
        // The first time: the demo songs that ship with the program, so a first game is a
        // click away.
        const QString demo = host::ProgramFile(QStringLiteral("Demo Songs"));
        folder = QFileInfo(demo).isDir() ? demo : host::MusicFolder();
    }
    const QFileInfo info(folder);
    return info.isAbsolute() && info.isDir() ? folder : QDir::homePath();
}

} // namespace media::quickplay
