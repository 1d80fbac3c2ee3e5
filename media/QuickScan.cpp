#include "media/QuickScan.h"

#include "media/Id3Tag.h"
#include "media/Playlist.h"

namespace media {

QuickScanResult QuickScan(const QByteArray& nativeFolder, c_M3U& list,
                          const FolderScan::Pump& pump) {
    QuickScanResult result;
    c_ID3 tag;
    FolderScan scan([&](const ScannedFile& file) {
        if (file.nativePath.contains('\n')) {
            return ScanStep::Continue; // a playlist line cannot hold it: neither listed nor counted
        }
        tag.GetIdTagNative(file.nativePath);
        if (tag.Title.isEmpty()) {
            ++result.untitled;
        }
        list.AddNative(file.nativePath);
        ++result.songs;
        return ScanStep::Continue;
    });
    scan.SetPump(pump);
    result.scan = scan.ScanNative(nativeFolder);
    return result;
}

bool WriteQuickPlaylist(c_M3U& list, const QString& fileName) {
    // This must come before the write, which replaces the file the old flags are read from.
    list.KeepPlayedFrom(fileName);
    return list.WriteFile(fileName);
}

} // namespace media
