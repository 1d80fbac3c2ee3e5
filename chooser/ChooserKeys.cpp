#include "chooser/ChooserKeys.h"

#include <Qt>

namespace chooser {

ChooserButton ButtonForKey(int key) {
    switch (key) {
    case Qt::Key_Q:
        return ChooserButton::QuickPlay;
    case Qt::Key_P:
        return ChooserButton::Playlist;
    case Qt::Key_C:
        return ChooserButton::Editor;
    case Qt::Key_Escape:
        return ChooserButton::Close;
    default:
        return ChooserButton::None;
    }
}

} // namespace chooser
