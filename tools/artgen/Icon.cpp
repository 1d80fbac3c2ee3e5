#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

#include <QConicalGradient>
#include <QPainterPath>
#include <QRadialGradient>

// The window icon: a round badge with a music note and a question mark, drawn afresh at each
// size (line widths do not shrink below what a 32-pixel icon can show).
namespace artgen {
namespace {

QImage DrawBadge(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = size;
    const QPointF c(s / 2, s / 2);
    const double outer = s / 2 - std::max(0.5, s / 128);

    // Gold ring.
    QConicalGradient ring(c, 60);
    ring.setColorAt(0.0, QColor(255, 236, 150));
    ring.setColorAt(0.25, QColor(230, 140, 30));
    ring.setColorAt(0.5, QColor(255, 210, 90));
    ring.setColorAt(0.75, QColor(200, 100, 30));
    ring.setColorAt(1.0, QColor(255, 236, 150));
    p.setPen(QPen(QColor(70, 24, 60), std::max(1.0, s / 64)));
    p.setBrush(ring);
    p.drawEllipse(c, outer, outer);

    // Night-stage disc inside it, lit from above.
    const double inner = outer - std::max(2.2, s * 0.075);
    QRadialGradient stage(c + QPointF(0, -inner * 0.55), inner * 1.5);
    stage.setColorAt(0, QColor(120, 70, 210));
    stage.setColorAt(0.55, QColor(46, 28, 110));
    stage.setColorAt(1, QColor(20, 14, 56));
    p.setPen(QPen(QColor(60, 20, 60), std::max(0.8, s / 128)));
    p.setBrush(stage);
    p.drawEllipse(c, inner, inner);

    // A row of equaliser bars along the bottom of the stage, where there is room for it.
    const bool small = size < 64;
    if (!small) {
        p.save();
        p.setClipPath([&] {
            QPainterPath disc;
            disc.addEllipse(c, inner, inner);
            return disc;
        }());
        p.setPen(Qt::NoPen);
        const double levels[] = {0.35, 0.6, 0.45, 0.8, 0.55, 0.7, 0.4, 0.65, 0.3};
        const double bar = inner * 2 / 13;
        for (int i = 0; i < 9; ++i) {
            const double x = c.x() - 4.5 * bar * 1.3 + i * bar * 1.3;
            const double h = inner * 0.3 * levels[i];
            QColor colour = Mix(QColor(90, 200, 255), QColor(255, 110, 200), i / 8.0);
            colour.setAlpha(110);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(x, c.y() + inner * 0.84 - h, bar, h), bar / 3, bar / 3);
        }
        p.restore();
    }

    // The note on the left, the question mark on the right; larger on the small icon.
    const QColor noteInk(250, 250, 255);
    const QColor shade(20, 10, 50);
    const double d = std::max(1.0, s / 80);
    WithShadow(p, QPointF(d, d), shade, noteInk, [&](const QColor& col) {
        PaintNote(p, c + QPointF(-s * (small ? 0.14 : 0.15), small ? 0 : -s * 0.04),
                  s * (small ? 0.56 : 0.5), col);
    });
    QFont font = PixelFont(QStringLiteral("Liberation Sans"), int(s * (small ? 0.6 : 0.5)), true);
    p.setFont(font);
    const QRectF mark(c.x() - s * 0.02, c.y() - s * (small ? 0.3 : 0.34), s * 0.34, s * 0.6);
    PaintShadowText(p, mark, Qt::AlignCenter, QStringLiteral("?"), QColor(255, 200, 60), shade, d);

    // Gloss across the top of the disc.
    QRadialGradient gloss(c + QPointF(0, -inner * 0.9), inner * 1.1);
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.setClipRect(QRectF(0, 0, s, c.y()));
    p.drawEllipse(c, inner, inner);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage DrawThemeIcon(int size) {
    return DrawBadge(size);
}

Pictures DrawIcons() {
    using K = Picture::Kind;
    return {
        {QStringLiteral("Icon.png"), DrawBadge(256), K::Icon, QStringLiteral("window icon")},
        {QStringLiteral("Icon-32.png"), DrawBadge(32), K::Icon,
         QStringLiteral("window icon, 32 px")},
    };
}

} // namespace artgen
