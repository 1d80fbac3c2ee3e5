#include "chooser/ScanProgress.h"

#include "chooser/QuickPlayTexts.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"

namespace media {

ScanProgress::ScanProgress(const c_M3U& list) : mList(&list), mShownAt(host::MonotonicMs()) {}

ScanStep ScanProgress::operator()() {
    host::DoEvents();
    const std::int64_t now = host::MonotonicMs();
    const int songs = mList->Count();
    if (songs != mShownSongs && now - mShownAt >= quickplay::kProgressIntervalMs) {
        mShownSongs = songs;
        mShownAt = now;
        host::LoadNotice().SetNoticeText(quickplay::ScanProgressText(songs));
    }
    return ScanStep::Continue;
}

} // namespace media
