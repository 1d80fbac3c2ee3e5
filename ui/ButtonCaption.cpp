#include "ui/ButtonCaption.h"

#include "host/Canvas.h"

#include <QFontMetrics>

namespace ui {

QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth,
                      int endMargin) {
    if (area.TextWidth(caption) <= buttonWidth) {
        return caption;
    }
    const int room = qMax(buttonWidth - 2 * endMargin, 0);
    return QFontMetrics(area.CanvasFont()).elidedText(caption, Qt::ElideRight, room);
}

} // namespace ui
