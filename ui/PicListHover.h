#pragma once

namespace ui::piclist {

// What lies under the pointer, and what of it the last paint shows hovered, so a move
// redraws only what changed.
struct Hover {
    int line = -1;      // -1: none
    int shownLine = -1; // the row drawn with the hovered look, -1: none
    int header = 0;     // 1-based; 0: none
    int shownHeader = 0;
    bool away = true; // the pointer is off the area and the hovered looks are gone
};

} // namespace ui::piclist
