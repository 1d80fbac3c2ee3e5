#pragma once

#include <QString>

namespace host {
class Canvas;
}

namespace ui {

// The text a button shows for its caption: the caption itself when it fits the button,
// otherwise cut at the right with an ellipsis that keeps clear of the button's ends by
// endMargin pixels, so a long song title reads from its start instead of losing both ends.
QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth,
                      int endMargin);

} // namespace ui
