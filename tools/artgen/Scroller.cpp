#include "tools/artgen/Paint.h"
#include "tools/artgen/Picture.h"

#include <QLinearGradient>
#include <QPolygonF>

// sBar.bmp: the editor list's scroller, a 3 x 3 grid of S x S tiles. Columns: normal, hover,
// pressed; rows: up arrow, thumb, down arrow. The list draws its track itself, framed in
// (200, 50, 10) and filled with (30, 50, 80), and stretches the thumb tile to the thumb's
// height, so the thumb tile is the same on every row.
namespace artgen {
namespace {

constexpr int kS = 18;
const QColor kTrackFrame(200, 50, 10);
const QColor kTrackFill(30, 50, 80);

void PaintArrowTile(QPainter& p, Look look, bool up) {
    const double shift = look == Look::Pressed ? 1 : 0;
    p.fillRect(QRectF(0, 0, kS, kS), kTrackFill);
    const QRectF box(0.75, 0.75, kS - 1.5, kS - 1.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    switch (look) {
    case Look::Normal:
        fill.setColorAt(0, QColor(54, 74, 122));
        fill.setColorAt(1, QColor(26, 36, 76));
        break;
    case Look::Hover:
        fill.setColorAt(0, QColor(80, 104, 170));
        fill.setColorAt(1, QColor(40, 54, 110));
        break;
    case Look::Pressed:
        fill.setColorAt(0, QColor(170, 44, 10));
        fill.setColorAt(1, QColor(230, 80, 24));
        break;
    }
    p.setPen(QPen(look == Look::Hover ? QColor(255, 110, 40) : kTrackFrame, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);

    const QColor ink = look == Look::Pressed ? QColor(255, 240, 220)
                       : look == Look::Hover ? QColor(255, 200, 90)
                                             : QColor(255, 120, 50);
    const double c = kS / 2.0;
    QPolygonF arrow({QPointF(c - 5, c - 2.5 + shift), QPointF(c + 5, c - 2.5 + shift),
                     QPointF(c, c + 3 + shift)});
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    if (up) {
        // Built pointing down; flip it about the tile's middle.
        for (QPointF& point : arrow) {
            point.setY(2 * c - point.y() + 2 * shift);
        }
    }
    p.drawPolygon(arrow);
}

void PaintThumbTile(QPainter& p, Look look) {
    // Columns only: every row is the same, so stretching keeps the look.
    p.fillRect(QRectF(0, 0, kS, kS), kTrackFill);
    p.fillRect(QRectF(0, 0, 1, kS), kTrackFrame);
    p.fillRect(QRectF(kS - 1, 0, 1, kS), kTrackFrame);
    const double lift = look == Look::Hover ? 0.35 : look == Look::Pressed ? -0.25 : 0;
    const QColor mid = lift >= 0 ? Mix(QColor(240, 90, 30), Qt::white, lift)
                                 : Mix(QColor(240, 90, 30), kTrackFill, -lift);
    QLinearGradient bar(3, 0, kS - 3, 0);
    bar.setColorAt(0, Mix(mid, kTrackFill, 0.55));
    bar.setColorAt(0.35, Mix(mid, Qt::white, 0.25));
    bar.setColorAt(0.6, mid);
    bar.setColorAt(1, Mix(mid, kTrackFill, 0.5));
    p.fillRect(QRectF(3, 0, kS - 6, kS), bar);
}

} // namespace

Picture DrawScrollerTiles() {
    QImage image(3 * kS, 3 * kS, QImage::Format_ARGB32_Premultiplied);
    image.fill(kTrackFill);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int column = 0; column < kLookCount; ++column) {
            const Look look = Look(column);
            for (int row = 0; row < 3; ++row) {
                p.save();
                p.translate(column * kS, row * kS);
                p.setClipRect(QRect(0, 0, kS, kS));
                if (row == 1) {
                    PaintThumbTile(p, look);
                } else {
                    PaintArrowTile(p, look, row == 0);
                }
                p.restore();
            }
        }
    }
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    LiftBlacks(out);
    return {QStringLiteral("sBar.bmp"), out, Picture::Kind::Tiles,
            QStringLiteral("list scroller: up, thumb, down")};
}

} // namespace artgen
