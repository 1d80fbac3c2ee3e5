#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

// X and bMin: the close and minimise buttons of every screen. The close button sits at top 0
// against the right edge, the minimise button at top 10 beside it; both discs are drawn so
// that their centres line up at y 30 on the window.
namespace artgen {
namespace {

const QColor kAccent(230, 50, 120);
constexpr double kDiscRadius = 16;

QImage DrawDiscButton(int width, int height, const QPointF& centre,
                      const std::function<void(QPainter&, const QColor&)>& symbol) {
    return StackLooks(width, height, [&](QPainter& p, Look look) {
        PaintFace(p, Circle(centre, kDiscRadius), FaceFor(kAccent, look, 3), 2.5);
        const QColor ink = look == Look::Hover ? QColor(255, 255, 255) : QColor(255, 232, 242);
        const QColor shade = Mix(kAccent, kMatte, 0.75);
        WithShadow(p, QPointF(0.8, 1.2), shade, ink,
                   [&](const QColor& colour) { symbol(p, colour); });
    });
}

} // namespace

Pictures DrawWindowButtons() {
    using K = Picture::Kind;
    const QPointF closeCentre(24, 30);
    const QPointF minCentre(20, 20);
    auto cross = [&](QPainter& p, const QColor& c) { PaintCross(p, closeCentre, 12, 3.6, c); };
    auto bar = [&](QPainter& p, const QColor& c) {
        p.save();
        p.setPen(QPen(c, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(minCentre + QPointF(-7, 4), minCentre + QPointF(7, 4));
        p.restore();
    };
    return {
        {QStringLiteral("X.bmp"), DrawDiscButton(46, 52, closeCentre, cross), K::Button,
         QStringLiteral("close")},
        {QStringLiteral("bMin.bmp"), DrawDiscButton(40, 42, minCentre, bar), K::Button,
         QStringLiteral("minimise")},
    };
}

} // namespace artgen
