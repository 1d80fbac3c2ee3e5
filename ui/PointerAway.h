#pragma once

#include "host/PictureArea.h"

namespace ui {

// The pointer, at (x, y) in the area's pixels, is away from the area: outside its rectangle,
// or over another window that covers it. Buttons and lists let go of the capture then.
inline bool IsPointerAway(const host::PictureArea& area, double x, double y) {
    return x < 0 || y < 0 || x > area.width() || y > area.height() || !area.IsTopmostAt(x, y);
}

// A pointer move over a widget of the kit: the area takes the capture, so that it keeps
// hearing the pointer after it has left, and gives it back once the pointer is away. True when
// the pointer is away.
inline bool FollowPointer(host::PictureArea& area, double x, double y) {
    if (!area.HasCapture()) {
        area.SetCapture();
    }
    const bool away = IsPointerAway(area, x, y);
    if (away) {
        area.ReleaseCapture();
    }
    return away;
}

// Qt hands a release to the widget that got the press, wherever the pointer is; a widget of
// the kit hears it only while the pointer is over it or it still holds the capture.
inline bool HearsRelease(const host::PictureArea& area, double x, double y) {
    return area.HasCapture() || !IsPointerAway(area, x, y);
}

} // namespace ui
