#include "ui/ButtonFace.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

QColor MixColor(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) {
        return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

QPainterPath RoundedShape::Path(double inset) const {
    QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    double rr = std::clamp(radius - inset, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, rr, rr);
    return path;
}

RoundedShape RoundedShape::Inset(double d) const {
    return {rect.adjusted(d, d, -d, -d), std::max(0.0, radius - d)};
}

ButtonFace ButtonFaceFor(const QColor& base, ButtonLook look, double glowRadius) {
    ButtonFace face;
    face.outline = MixColor(base, kButtonMatte, 0.82);
    switch (look) {
    case ButtonLook::Normal:
        face.top = MixColor(base, Qt::white, 0.18);
        face.bottom = MixColor(base, kButtonMatte, 0.45);
        face.rim = MixColor(base, Qt::white, 0.45);
        face.gloss = 0.38;
        break;
    case ButtonLook::Hover:
        face.top = MixColor(base, Qt::white, 0.42);
        face.bottom = MixColor(base, kButtonMatte, 0.15);
        face.rim = MixColor(base, Qt::white, 0.75);
        face.gloss = 0.5;
        face.glow = MixColor(base, Qt::white, 0.35);
        face.glowRadius = glowRadius;
        break;
    case ButtonLook::Pressed:
        face.top = MixColor(base, kButtonMatte, 0.55);
        face.bottom = MixColor(base, kButtonMatte, 0.2);
        face.rim = MixColor(base, kButtonMatte, 0.1);
        face.gloss = 0.12;
        break;
    }
    return face;
}

void PaintButtonFace(QPainter& painter, const RoundedShape& shape, const ButtonFace& face,
                     double outlineWidth) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(face.outline);
    painter.drawPath(shape.Path());

    const RoundedShape inner = shape.Inset(outlineWidth);
    QLinearGradient fill(inner.rect.topLeft(), inner.rect.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    painter.setBrush(fill);
    painter.drawPath(inner.Path());

    // Light just inside the edge reads as a rounded, lit rim.
    painter.setBrush(Qt::NoBrush);
    QColor rim = face.rim;
    rim.setAlphaF(0.8);
    painter.setPen(QPen(rim, 1.2));
    painter.drawPath(inner.Path(0.6));

    if (face.gloss > 0) {
        const QRectF r = inner.rect;
        const RoundedShape glossShape{QRectF(r.left() + r.height() * 0.12, r.top() + 1.5,
                                             r.width() - r.height() * 0.24, r.height() * 0.46),
                                      std::max(0.0, inner.radius - 2)};
        QLinearGradient sheen(glossShape.rect.topLeft(), glossShape.rect.bottomLeft());
        sheen.setColorAt(0, QColor(255, 255, 255, int(255 * face.gloss)));
        sheen.setColorAt(1, QColor(255, 255, 255, int(255 * face.gloss * 0.12)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(sheen);
        painter.setClipPath(inner.Path(1));
        painter.drawPath(glossShape.Path());
    }
    painter.restore();
}

} // namespace ui
