#pragma once

#include "media/FolderScan.h"

#include <QByteArray>
#include <QString>

class c_M3U;

namespace media {

struct QuickScanResult {
    int songs = 0;
    int untitled = 0; // songs whose tag gives no title
    ScanResult scan;
};

// QuickPlay's scan: every song of the folder tree goes into the list, in scan order, and its
// tag is read to learn whether it has a title. A path holding a line feed cannot be written
// to a playlist, so it is left out and not counted: the count is what the playlist holds. The pump
// runs between entries (FolderScan).
QuickScanResult QuickScan(const QByteArray& nativeFolder, c_M3U& list,
                          const FolderScan::Pump& pump = {});

// QuickPlay's write of its playlist: the songs that the file listed before keep their played
// flags, new ones come in unplayed, so the next game asks other songs until all have had
// their turn. Then WriteFile.
bool WriteQuickPlaylist(c_M3U& list, const QString& fileName);

} // namespace media
