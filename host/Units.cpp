/*
 * Builds an antialiased font from a point size: 12 points become 12 * 96 / 72 = 16 pixels.
 */
#include "host/Units.h"

#include "host/Rounding.h"

namespace host {

QFont MakeFont(const QString& name, double points, bool bold, bool italic) {
    QFont font(name);
    font.setPixelSize(RoundToInt(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace host
