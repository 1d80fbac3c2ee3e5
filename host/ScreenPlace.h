#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace host {

// Where a window of the given size stands in a screen's free area: centred, by halving what
// is left over (QRect::center() lies half a pixel up and left). A window larger than the area
// is not scaled; it keeps what it needs to be closed on the screen: its top, and its right
// edge with the close button at the top right corner (the left part goes off instead).
QPoint PlaceInArea(const QRect& area, QSize size);

// The same on the primary screen's free area.
QPoint CentredOnScreen(QSize size);

} // namespace host
