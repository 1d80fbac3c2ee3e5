#include "ui/LitFace.h"

#include "ui/ButtonCaption.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QColor Mix(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) {
        return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// The colours of one look, by the same recipe as the generated pictures' faces.
struct Face {
    QColor top;
    QColor bottom;
    QColor rim;
    double gloss = 0;
};

Face FaceFor(const QColor& base, int look) {
    switch (look) {
    case 1:
        return {Mix(base, Qt::white, 0.42), Mix(base, kLitMatte, 0.15), Mix(base, Qt::white, 0.75),
                0.5};
    case 2:
        return {Mix(base, kLitMatte, 0.55), Mix(base, kLitMatte, 0.2), Mix(base, kLitMatte, 0.1),
                0.12};
    default:
        return {Mix(base, Qt::white, 0.18), Mix(base, kLitMatte, 0.45), Mix(base, Qt::white, 0.45),
                0.38};
    }
}

constexpr double kOutline = 2;
constexpr int kSmallestCaption = 11;

QPainterPath Rounded(const QRectF& rect, double radius) {
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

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
    const Face face = FaceFor(base, look);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The shadow: translucent copies of the resting body, each lower and a little wider, so
    // that its edge fades out without a blur.
    const QRectF resting = LitBody(box, 0);
    for (int step = 3; step >= 1; --step) {
        const double spread = step * 0.5;
        painter.setBrush(QColor(4, 3, 14, 60));
        painter.drawPath(Rounded(resting.adjusted(-spread, step, spread, step), radius + spread));
    }

    painter.setBrush(Mix(base, kLitMatte, 0.82));
    painter.drawPath(Rounded(body, radius));

    const QRectF inner = body.adjusted(kOutline, kOutline, -kOutline, -kOutline);
    const double innerRadius = std::max(0.0, radius - kOutline);
    QLinearGradient fill(inner.topLeft(), inner.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    painter.setBrush(fill);
    painter.drawPath(Rounded(inner, innerRadius));

    // Light just inside the edge reads as a rounded, lit rim.
    QColor rim = face.rim;
    rim.setAlphaF(0.8f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, 1.2));
    painter.drawPath(Rounded(inner.adjusted(0.6, 0.6, -0.6, -0.6), innerRadius - 0.6));

    // The highlight on the upper half, strongest at the top.
    const QRectF sheen(inner.left() + inner.height() * 0.12, inner.top() + 1.5,
                       inner.width() - inner.height() * 0.24, inner.height() * 0.46);
    QLinearGradient light(sheen.topLeft(), sheen.bottomLeft());
    light.setColorAt(0, QColor(255, 255, 255, int(255 * face.gloss)));
    light.setColorAt(1, QColor(255, 255, 255, int(255 * face.gloss * 0.12)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.setClipPath(Rounded(inner.adjusted(1, 1, -1, -1), innerRadius - 1));
    painter.drawPath(Rounded(sheen, std::max(0.0, innerRadius - 2)));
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
    painter.setPen(Mix(base, kLitMatte, 0.85));
    painter.drawText(text.translated(offset, offset), textFlags, shown);
    painter.setPen(ink);
    painter.drawText(text, textFlags, shown);
    painter.restore();
}

} // namespace ui
