#pragma once

// Where the preview player draws its title: centred when it fits the title area, otherwise
// moving 3 pixels to the left every tick from x 0 and, once it has wholly left the area,
// coming back in from the right edge.
namespace editor {

struct TitleScroll {
    static constexpr int kStep = 3;

    bool scrolling = false;
    int x = 0;
    int minX = 0;
    int areaWidth = 0;

    // Starts a title of the given width; answers false when it fits (then it does not move).
    bool Start(int textWidth, int titleAreaWidth) {
        areaWidth = titleAreaWidth;
        scrolling = textWidth > titleAreaWidth;
        x = 0;
        minX = -textWidth;
        return scrolling;
    }
    void Step() {
        x -= kStep;
        if (x < minX) {
            x = areaWidth;
        }
    }
    // The x of a title that fits, centred (may be a half pixel).
    static double CentredX(int textWidth, int titleAreaWidth) {
        return (titleAreaWidth - textWidth) / 2.0;
    }
};

} // namespace editor
