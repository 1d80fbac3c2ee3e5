#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

// X and bMin: the close and minimise buttons of every screen. The close button sits at top 0
// against the right edge, the minimise button at top 10 beside it; both discs are drawn so
// that their centres line up at y 29 on the window.
namespace artgen {
namespace {

const QColor Accent(230, 50, 120);
constexpr double DiscRadius = 14;

QImage DrawDiscButton(int width, int height, const QPointF& centre,
                      const std::function<void(QPainter&, const QColor&)>& symbol) {
    return StackLooks(width, height, [&](QPainter& p, Look look) {
        PaintFace(p, Circle(centre, DiscRadius), FaceFor(Accent, look, 3), 2.5);
        const QColor ink = look == Look::Hover ? QColor(255, 255, 255) : QColor(255, 232, 242);
        const QColor shade = Mix(Accent, Matte, 0.75);
        WithShadow(p, QPointF(0.8, 1.2), shade, ink,
                   [&](const QColor& colour) { symbol(p, colour); });
    });
}

} // namespace

Pictures DrawWindowButtons() {
    using K = Picture::Kind;
    const QPointF closeCentre(24, 29);
    const QPointF minCentre(19, 19);
    return {
        {QStringLiteral("X.bmp"),
         DrawDiscButton(
             44, 50, closeCentre,
             [&](QPainter& p, const QColor& c) { PaintCross(p, closeCentre, 11, 3.4, c); }),
         K::Button, QStringLiteral("close")},
        {QStringLiteral("bMin.bmp"),
         DrawDiscButton(38, 40, minCentre,
                        [&](QPainter& p, const QColor& c) {
                            p.save();
                            p.setPen(QPen(c, 3.4, Qt::SolidLine, Qt::RoundCap));
                            p.drawLine(minCentre + QPointF(-6, 4), minCentre + QPointF(6, 4));
                            p.restore();
                        }),
         K::Button, QStringLiteral("minimise")},
    };
}

} // namespace artgen
