#pragma once

#include <QPoint>
#include <QSize>

namespace host {

// Where a window of the given size stands centred on the primary screen's free area: what is
// left over is halved (QRect::center() lies half a pixel up and left), and a window larger
// than the screen keeps its top, where the close button is, on the screen.
QPoint CentredOnScreen(QSize size);

} // namespace host
