/*
 * Each call handles waiting window events, then puts the list's song count on the loading notice
 * if it has changed and the interval has passed, and tells the scan to go on.
 */
#include "chooser/ScanProgress.h"

#include "chooser/QuickPlayTexts.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"

namespace media {

ScanProgress::ScanProgress(const c_M3U& list) : m_list(&list), m_shownAt(host::MonotonicMs()) {}

ScanStep ScanProgress::operator()() {
    host::DoEvents();
    const std::int64_t now = host::MonotonicMs();
    const int songs = m_list->Count();
    // Both fields change together, so a count held back now is still different on a later call and
    // gets shown then.
    if (songs != m_shownSongs && now - m_shownAt >= quickplay::ProgressIntervalMs) {
        m_shownSongs = songs;
        m_shownAt = now;
        host::LoadNotice().SetNoticeText(quickplay::ScanProgressText(songs));
    }
    return ScanStep::Continue;
}

} // namespace media
