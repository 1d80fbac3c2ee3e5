#pragma once

#include <QFont>
#include <QString>

namespace host {
class Canvas;
}

namespace ui {

// The face every button caption is drawn in, like the captions of the generated button
// pictures: the sans-serif Liberation Sans, bold, at the pixel size and with the smoothing of
// the font the screen gave the button.
QFont CaptionFont(const QFont& screenFont);

// The text a button shows for its caption: the caption itself when it fits the button,
// otherwise cut at the right with an ellipsis that keeps clear of the button's ends by
// endMargin pixels, so a long song title reads from its start instead of losing both ends.
QString FittedCaption(const QFont& font, const QString& caption, int buttonWidth, int endMargin);
// The same in the canvas's own font.
QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth,
                      int endMargin);

} // namespace ui
