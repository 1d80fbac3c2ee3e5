#pragma once

#include "ui/Colors.h"

#include <array>

// The colour table of a list view, indexed in the order SetColors takes it.
namespace ui::piclist {

enum ColorRole : int {
    NormalText = 0,
    NormalFill = 1, // also the empty row area and the area's background
    SelectedText = 2,
    SelectedFill = 3,
    HoverText = 4,
    HoverFill = 5,
    Grid = 6, // the one-pixel frame of every line
    HoverPen = 7,
    SelectedPen = 8,
    HeaderText = 9,
    HeaderFill = 10,
    HoverHeaderText = 11,
    HoverHeaderFill = 12,
    SelectedHeaderText = 13,
    SelectedHeaderFill = 14,
    HeaderShadow = 15,
    HeaderLight = 16, // light edge of headers and start of their gradient
    HeaderDark = 17,
    TrackFrame = 18,
    TrackFill = 19,
};

inline constexpr int kColorCount = 20;
using ColorTable = std::array<ui::Color, kColorCount>;

constexpr ColorTable DefaultColors() {
    using ui::RGB;
    // Every text reads at 4.5 : 1 or more on each fill it is drawn on, the marked text on
    // hovered and selected rows too: the hovered fill is a darker green than it was, and the
    // headers' gradient starts from a deeper blue under a lighter caption.
    return {RGB(0, 250, 0),     RGB(0, 0, 0),       RGB(255, 50, 50),  RGB(0, 0, 100),
            RGB(250, 250, 0),   RGB(0, 35, 0),      RGB(80, 80, 100),  RGB(200, 0, 0),
            RGB(200, 200, 200), RGB(240, 240, 240), RGB(60, 60, 130),  RGB(255, 255, 0),
            RGB(0, 0, 100),     RGB(255, 255, 255), RGB(100, 50, 200), RGB(50, 50, 50),
            RGB(80, 80, 215),   RGB(50, 50, 100),   RGB(200, 50, 10),  RGB(30, 50, 80)};
}

// The text colour of a marked line (the editor marks the lines a command will act on), over
// whichever fill the line's look gives.
inline constexpr ui::Color kMarkedText = ui::RGB(255, 50, 50);

} // namespace ui::piclist
