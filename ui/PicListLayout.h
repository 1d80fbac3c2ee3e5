#pragma once

#include <optional>
#include <vector>

// The geometry of a list view, in pixels of its area: the columns under the header row, the
// rows that fit, and the scroller (up arrow, track with thumb, down arrow, each tile S high).
// Values are fractional where the layout makes them so; they are rounded only when drawn.
namespace ui::piclist {

// Layout modes: the spare width shared by all columns, or given to the first one.
enum LayoutMode : int { ShareSpare = 0, SpareToFirst = 1 };

struct HeaderInput {
    double areaWidth = 0;
    double scrollerWidth = 0;          // the scroller's width while it is shown, else 0
    std::vector<double> captionWidths; // text width of each caption
    double allCaptionsWidth = 0;       // text width of the captions side by side
    double headerTextHeight = 0;
    double subHeaderHeight = 0; // 0 without a sub-header row
    int mode = ShareSpare;      // other modes lay out as ShareSpare
};

struct Columns {
    std::vector<double> widths;
    std::vector<double> lefts;
    double headerBottom = 0;
};

// Column c covers the pixel columns left(c) to left(c) + width(c); the next starts one pixel
// further. The last column ends just left of the scroller or of the area's right edge.
Columns LayoutColumns(const HeaderInput& input);

// A row is its text's height and some air, so that the text stands clear of the row's frame;
// the text is drawn RowTextInset below the row's top.
inline constexpr double kRowTextInset = 2;
double RowHeight(double textHeight);

// The rows shown are 0 to VisibleRows (one more than the number): what fits below the header,
// with between about 0.4 and 1.4 row heights left over at the bottom.
int VisibleRows(double areaHeight, double headerBottom, double rowHeight);

// Lines per pixel of thumb travel.
double TrackScale(double areaHeight, double tile, double scrollerMax);

struct Thumb {
    double top = 0;
    double height = 0;
};
// The thumb runs from just under the up arrow (at value 1) to just above the down arrow (at
// the highest value); the more lines, the shorter it is.
Thumb ThumbAt(double areaHeight, double tile, double scrollerMax, int scrollerValue);

// Scroller parts under the pointer.
enum Part : int { TrackPart = 0, UpArrow = 1, ThumbPart = 2, DownArrow = 3 };
Part PartAt(double y, double tile, const Thumb& thumb, double areaHeight);

// The scroller value a press on the track at y jumps to.
int TrackJump(double y, double headerBottom, double scale, double scrollerMax);
// The scroller value that puts the thumb's middle near the pointer during a drag, or nothing
// when the thumb is already there.
std::optional<int> ThumbDrag(double pointerY, double tile, double thumbHeight, double scale,
                             int scrollerValue, double scrollerMax);

// The column under x: the last one whose left edge lies left of x, else column 0.
int ColumnAt(double x, const std::vector<double>& lefts);
// The line under y in the row area, kept to the last shown row.
int LineAt(double y, double headerBottom, double rowHeight, int scrollerValue, int visibleRows);

} // namespace ui::piclist
