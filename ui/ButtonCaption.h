#pragma once

#include <QString>

namespace host {
class Canvas;
}

namespace ui {

// The text a button of the given width shows for its caption: the caption itself when it fits
// the button, otherwise cut at the right with an ellipsis clear of the button's rounded ends, so
// a long song title reads from its start instead of losing both ends to the button's edges.
QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth);

} // namespace ui
