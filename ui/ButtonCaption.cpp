#include "ui/ButtonCaption.h"

#include "host/Canvas.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace ui {

QFont CaptionFont(const QFont& screenFont) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, QFontInfo(screenFont).pixelSize()));
    font.setBold(true);
    font.setStyleStrategy(screenFont.styleStrategy());
    return font;
}

QString FittedCaption(const QFont& font, const QString& caption, int buttonWidth, int endMargin) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(caption) <= buttonWidth) {
        return caption;
    }
    const int room = qMax(buttonWidth - 2 * endMargin, 0);
    return metrics.elidedText(caption, Qt::ElideRight, room);
}

QString FittedCaption(const host::Canvas& area, const QString& caption, int buttonWidth,
                      int endMargin) {
    return FittedCaption(area.CanvasFont(), caption, buttonWidth, endMargin);
}

} // namespace ui
