#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace media {

// The played flags of a playlist that is another program's in its own form (PLS, XSPF) are
// kept beside the user's other files, one small file per list, so the list itself is never
// written. That file is in the program's own M3U form, so the flags go with the songs' paths
// and survive songs being added to or removed from the list.

// The folder that holds them: "Played" in the user's data folder (host::UserDataFile).
QString PlayedStoreFolder();

// The file in folder that keeps the flags of the list at listPath, named for that path made
// absolute and clean (the SHA-1 of its bytes, so any path gives a short, valid name).
QByteArray PlayedStoreFile(const QString& folder, const QString& listPath);

// What that file holds for the list, as written: the songs' paths and flags.
QByteArray PlayedStoreText(const QString& listPath, const QList<QByteArray>& files,
                           const QList<qint16>& played);

// The flags a store text holds, by song path; of a path listed twice, the first counts.
QHash<QByteArray, qint16> PlayedFlagsOf(const QByteArray& storeText);

} // namespace media
