#include "editor/SongCheck.h"

#include "media/audio/Mp3Decoder.h"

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
    media::Mp3Decoder decoder;
    if (!S_ISREG(info.st_mode) || !decoder.open(path)) {
        return QStringLiteral("%1 is not an MP3 song: its tag and name are left as they are.")
            .arg(shown);
    }
    return {};
}

} // namespace editor
