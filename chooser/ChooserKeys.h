#pragma once

namespace chooser {

// The chooser's buttons a key can press.
enum class ChooserButton { None, QuickPlay, Playlist, Editor, Close };

// Q QuickPlay, P PlayList, C Create Playlist (the first letters of the captions), Escape the
// close button; None for any other key.
ChooserButton ButtonForKey(int key);

} // namespace chooser
