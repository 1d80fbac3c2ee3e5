#include "ui/ButtonCaption.h"

#include "app/host/Canvas.h"

#include <QFontMetrics>

namespace ui {

namespace {

// Room kept free at each end, where the buttons' pictures round off; less on a small button.
int endMargin(int buttonWidth) {
    return qMin(12, buttonWidth / 8);
}

} // namespace

QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth) {
    if (area.TextWidth(caption) <= buttonWidth) {
        return caption;
    }
    const int room = qMax(buttonWidth - 2 * endMargin(buttonWidth), 0);
    return QFontMetrics(area.canvasFont()).elidedText(caption, Qt::ElideRight, room);
}

} // namespace ui
