#include "editor/SongCheck.h"

#include "media/audio/SongCheck.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace editor {

QString NotASongText(const QByteArray& path) {
    const QString shown = QFile::decodeName(path);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return QStringLiteral("%1 could not be opened: %2.")
            .arg(shown, QString::fromLocal8Bit(::strerror(errno)));
    }
    // The head of the file tells, as for the command-line tool: the decoder's own open would
    // walk every frame of a long song, and the dialog asks twice.
    if (!S_ISREG(info.st_mode) || !media::OpensAsSong(path)) {
        return QStringLiteral("%1 is not an MP3 song: its tag and name are left as they are.")
            .arg(shown);
    }
    return {};
}

} // namespace editor
