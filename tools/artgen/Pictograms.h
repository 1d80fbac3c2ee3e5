#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

// Small symbols drawn inside buttons and the icon. Each is centred on `centre` and about
// `size` pixels high; the painter's pen and brush are restored afterwards.
namespace artgen {

void PaintPerson(QPainter& p, const QPointF& centre, double size, const QColor& colour,
                 const QColor& edge);
void PaintPeople(QPainter& p, const QPointF& centre, double size, const QColor& colour,
                 const QColor& edge);
void PaintNote(QPainter& p, const QPointF& centre, double size, const QColor& colour);
void PaintPencil(QPainter& p, const QPointF& tip, double length, double angleDegrees);

void PaintPlayTriangle(QPainter& p, const QPointF& centre, double size, const QColor& colour);
void PaintPauseBars(QPainter& p, const QPointF& centre, double size, const QColor& colour);
void PaintStopSquare(QPainter& p, const QPointF& centre, double size, const QColor& colour);
void PaintFastForward(QPainter& p, const QPointF& centre, double size, const QColor& colour);
void PaintCross(QPainter& p, const QPointF& centre, double size, double width,
                const QColor& colour);

// Draws `paint` twice: first offset by `offset` in `shadow`, then in place.
template <typename PaintFn>
void WithShadow(QPainter& p, const QPointF& offset, const QColor& shadow, const QColor& colour,
                PaintFn paint) {
    p.save();
    p.translate(offset);
    paint(shadow);
    p.restore();
    paint(colour);
}

} // namespace artgen
