#include "media/PlayedStore.h"

#include "host/UserData.h"
#include "media/PlaylistFormat.h"
#include "media/SongPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace media {

namespace {

QByteArray ListKey(const QString& listPath) {
    return PathBytes(QDir::cleanPath(QFileInfo(listPath).absoluteFilePath()));
}

} // namespace

QString PlayedStoreFolder() {
    return host::UserDataFile(QStringLiteral("Played"));
}

QByteArray PlayedStoreFile(const QString& folder, const QString& listPath) {
    const QByteArray name =
        QCryptographicHash::hash(ListKey(listPath), QCryptographicHash::Sha1).toHex();
    return PathBytes(folder) + '/' + name + ".m3u";
}

QByteArray PlayedStoreText(const QString& listPath, const QList<QByteArray>& files,
                           const QList<qint16>& played) {
    QByteArray text = FormatPlaylist(files, played);
    // Which list the flags are of, for a person who looks; the reader takes it for a comment.
    const qsizetype afterHeader = text.indexOf('\n') + 1;
    text.insert(afterHeader, "#Flags of:" + ListKey(listPath).toPercentEncoding("/") + "\r\n");
    return text;
}

QHash<QByteArray, qint16> PlayedFlagsOf(const QByteArray& storeText) {
    const PlaylistSongs kept = ParsePlaylist(storeText);
    QHash<QByteArray, qint16> flags;
    flags.reserve(kept.files.size());
    for (qsizetype i = kept.files.size() - 1; i >= 0; --i) {
        flags.insert(kept.files[i], kept.played[i]);
    }
    return flags;
}

} // namespace media
