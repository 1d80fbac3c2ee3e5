#include "ui/LitFace.h"

#include "ui/ButtonCaption.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kOutline = 2;
constexpr int kSmallestCaption = 11;

} // namespace

QRectF LitBody(const QRectF& box, int look) {
    QRectF body = box.adjusted(1, 1, -1, -kLitShadowRoom);
    if (look == 2) {
        body.translate(0, kLitPressedShift);
    }
    return body;
}

double LitRadius(const QRectF& body) {
    return body.height() / 3;
}

void PaintLitFace(QPainter& painter, const QRectF& box, const QColor& base, int look) {
    const QRectF body = LitBody(box, look);
    const double radius = LitRadius(body);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The shadow: translucent copies of the resting body, each lower and a little wider, so
    // that its edge fades out without a blur.
    const QRectF resting = LitBody(box, 0);
    for (int step = 3; step >= 1; --step) {
        const double spread = step * 0.5;
        painter.setBrush(QColor(4, 3, 14, 60));
        painter.drawPath(
            RoundedShape{resting.adjusted(-spread, step, spread, step), radius + spread}.Path());
    }
    // No glow: the area leaves no room for one.
    PaintButtonFace(painter, {body, radius}, ButtonFaceFor(base, ButtonLook(look), 0), kOutline);
    painter.restore();
}

void PaintLitCaption(QPainter& painter, const QRectF& box, const QColor& base, int look,
                     const QString& caption, const QFont& screenFont, int flags) {
    if (caption.isEmpty()) {
        return;
    }
    const QRectF body = LitBody(box, look);
    // Clear of the outline and the rim: a caption's band lies between the rounded corners.
    const double margin = 8;
    const int room = int(body.width() - 2 * margin);
    const int textFlags = Qt::AlignCenter | Qt::TextSingleLine | flags;
    QFont font = CaptionFont(screenFont);
    // A low button gets a caption that still leaves it air above and below.
    font.setPixelSize(std::max(1, std::min(font.pixelSize(), int(body.height() * 0.8))));
    auto width = [&](const QFont& f) { return QFontMetricsF(f).size(textFlags, caption).width(); };
    while (font.pixelSize() > kSmallestCaption && width(font) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    const QString shown = width(font) > room ? FittedCaption(font, caption, room, 0) : caption;
    const QColor ink = look == 1   ? QColor(255, 255, 240)
                       : look == 2 ? QColor(222, 224, 238)
                                   : QColor(246, 246, 255);
    const double offset = font.pixelSize() >= 16 ? 2 : 1;
    const QRectF text = body.translated(0, -1);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(MixColor(base, kLitMatte, 0.85));
    painter.drawText(text.translated(offset, offset), textFlags, shown);
    painter.setPen(ink);
    painter.drawText(text, textFlags, shown);
    painter.restore();
}

} // namespace ui
