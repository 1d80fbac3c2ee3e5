#pragma once

#include "media/FolderScan.h"

#include <cstdint>

class c_M3U;

namespace media {

// The pump of QuickPlay's scan: lets window events run between files, so the program stays
// responsive, and shows on the loading notice how many songs the list holds so far, redrawn
// at most every ProgressIntervalMs (quickplay) on the program's clock.
class ScanProgress {
public:
    explicit ScanProgress(const c_M3U& list);

    ScanStep operator()();

private:
    const c_M3U* mList;
    std::int64_t mShownAt;
    int mShownSongs = 0;
};

} // namespace media
