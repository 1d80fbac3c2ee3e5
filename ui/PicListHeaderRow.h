#pragma once

#include "ui/PicListLayout.h"

#include <QStringList>

namespace ui::piclist {

// The header row: captions, the columns under them, and the selected header.
struct HeaderRow {
    QStringList captions;
    Columns columns;
    int layoutMode = ShareSpare;
    int selected = 0;  // 1-based; 0: none
    int announced = 0; // the selection last raised as HeaderSelChanged

    // True once for every new selection.
    bool TakeSelectionChange() {
        if (selected == announced) {
            return false;
        }
        announced = selected;
        return true;
    }
};

} // namespace ui::piclist
