#include "ui/PicListLayout.h"

#include "host/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ui::piclist {

namespace {

int ClampValue(long long value, double scrollerMax) {
    const long long highest = host::RoundHalfEven(scrollerMax);
    return int(std::max(1LL, std::min(value, highest)));
}

} // namespace

Columns LayoutColumns(const HeaderInput& input) {
    Columns columns;
    const int count = int(input.captionWidths.size());
    if (count < 2) {
        // One column takes the whole width and draws no sub-header row.
        columns.widths = {input.areaWidth - input.scrollerWidth - 1};
        columns.lefts = {0};
        columns.headerBottom = input.headerTextHeight + 6;
        return columns;
    }
    // Four pixels per caption are held back: 300 wide, no scroller, captions 60 and 40 leave 192,
    // or 96 each when shared.
    double spare = input.areaWidth - input.allCaptionsWidth - input.scrollerWidth - 4.0 * count;
    const bool toFirst = input.mode == SpareToFirst;
    if (!toFirst) {
        spare /= count;
    }
    columns.headerBottom = input.headerTextHeight + 6 + input.subHeaderHeight;
    columns.widths.resize(count);
    columns.lefts.resize(count);
    for (int c = 0; c < count; ++c) {
        columns.widths[c] = input.captionWidths[c] + (toFirst ? (c == 0 ? spare : 0) : spare);
        columns.lefts[c] = c == 0 ? 0 : columns.lefts[c - 1] + columns.widths[c - 1] + 1;
    }
    // The last column takes whatever remains: in that example its left is 157, so it gets 142
    // instead of 136.
    columns.widths.back() = input.areaWidth - input.scrollerWidth - columns.lefts.back() - 1;
    return columns;
}

double RowHeight(double textHeight) {
    return std::max(1.0, textHeight + 2 * kRowTextInset);
}

int VisibleRows(double areaHeight, double headerBottom, double rowHeight) {
    if (rowHeight <= 0) {
        return 0;
    }
    return host::RoundToInt((areaHeight - headerBottom) / rowHeight - 1.9);
}

double TrackScale(double areaHeight, double tile, double scrollerMax) {
    return (areaHeight - 3 * tile) / scrollerMax;
}

Thumb ThumbAt(double areaHeight, double tile, double scrollerMax, int scrollerValue) {
    const double scale = TrackScale(areaHeight, tile, scrollerMax);
    // With area 348, tile 16 and 100 steps the scale is 3; value 100 gives top 313 and height 19,
    // ending at 332, where the down arrow starts.
    return {scale * (scrollerValue - 1) + tile, scale + tile};
}

Part PartAt(double y, double tile, const Thumb& thumb, double areaHeight) {
    if (y < tile) {
        return UpArrow;
    }
    if (thumb.top < y && y < double(host::RoundHalfEven(thumb.top + thumb.height))) {
        return ThumbPart;
    }
    if (y > areaHeight - tile) {
        return DownArrow;
    }
    return TrackPart;
}

int TrackJump(double y, double headerBottom, double scale, double scrollerMax) {
    return ClampValue(host::RoundHalfEven((y - headerBottom / 2) / scale), scrollerMax);
}

std::optional<int> ThumbDrag(double pointerY, double tile, double thumbHeight, double scale,
                             int scrollerValue, double scrollerMax) {
    const double position = (pointerY - tile - thumbHeight / 2) / scale;
    if (position == scrollerValue) {
        return std::nullopt;
    }
    return ClampValue(host::RoundHalfEven(position) + 1, scrollerMax);
}

int ColumnAt(double x, const std::vector<double>& lefts) {
    int column = 0;
    for (int c = 0; c < int(lefts.size()); ++c) {
        // Relies on lefts ascending; an x exactly on a left edge still belongs to the column
        // before.
        if (lefts[c] < x) {
            column = c;
        }
    }
    return column;
}

int LineAt(double y, double headerBottom, double rowHeight, int scrollerValue, int visibleRows) {
    // Truncation gives the row, and the 1-based scroller value less 1 makes it a line number.
    const int line = int(std::trunc((y - headerBottom) / rowHeight)) + scrollerValue - 1;
    return std::min(line, scrollerValue + visibleRows - 1);
}

} // namespace ui::piclist
