#pragma once

#include "ui/PicListColors.h"
#include "ui/PicListLayout.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace host {
class PictureArea;
}

// The list view's drawing routines, each into the area's picture in the area's current font.
namespace ui::piclist {

enum RowLook : int { NormalLook = 0, HoveredLook = 1, SelectedLook = 2 };

// One bevelled, shaded cell per caption over its column, the selected and the hovered header
// (1-based, 0 for none) in their colours. A single caption always shows the normal colours.
void DrawHeaderCells(host::PictureArea& area, const QStringList& captions, const Columns& columns,
                     int selected, int hovered, const ColorTable& colors);

// The sub-header row, Height high above the header bottom: each cell sunk, its text centred.
void DrawSubHeaderCells(host::PictureArea& area, const QStringList& cells, const Columns& columns,
                        double height, ui::Color text, ui::Color fill, const ColorTable& colors);

// A sub-header cell being edited: raised, with its text (and cursor) at the left.
void DrawEditedCell(host::PictureArea& area, const QString& shown, double left, double width,
                    double bottom, double height, ui::Color text, ui::Color fill,
                    const ColorTable& colors);

// The empty row area from Top down, Right pixels wide.
void ClearRows(host::PictureArea& area, double top, double right, const ColorTable& colors);

// One framed row at Y, Right wide, in its look; PrintCells runs inside the open drawing
// context with the row's text colour set.
void DrawRow(host::PictureArea& area, RowLook look, double y, double right, double rowHeight,
             const ColorTable& colors, const std::function<void()>& printCells);

// The scroller's track between the two arrow tiles, at Left and Width wide.
void DrawTrack(host::PictureArea& area, double left, double width, double tile,
               const ColorTable& colors);

} // namespace ui::piclist
