/*
 * Draws button symbols as vector shapes whose proportions are fractions of the size passed in, so
 * one routine serves any scale. PersonPath supplies the figure for both the single person and the
 * group, and fast-forward is two play triangles. Painter changes sit between save and restore, so
 * a caller's transform and clip survive. Coordinates follow Qt: y grows downwards and a positive
 * rotation turns clockwise.
 */
#include "tools/artgen/Pictograms.h"

#include "tools/artgen/Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

namespace artgen {
namespace {

// Spans -0.45 s (top of the head) to 0.44 s (flat base) around c. The head ends at -0.05 s and the
// shoulders begin at 0.02 s, so the caller's pen width decides how much of that gap shows.
QPainterPath PersonPath(const QPointF& c, double s) {
    QPainterPath path;
    path.addEllipse(QPointF(c.x(), c.y() - 0.25 * s), 0.2 * s, 0.2 * s);
    // Shoulders: the upper half of an ellipse, cut flat at the bottom.
    QPainterPath body;
    const QRectF torso(c.x() - 0.37 * s, c.y() + 0.02 * s, 0.74 * s, 0.84 * s);
    // The ellipse's middle is at 0.02 + 0.84 / 2 = 0.44 s, so this is where arcTo starts at 180
    // degrees; the negative sweep then runs clockwise over the top.
    body.moveTo(torso.left(), c.y() + 0.44 * s);
    body.arcTo(torso, 180, -180);
    body.closeSubpath();
    return path.united(body);
}

} // namespace

void PaintPerson(QPainter& p, const QPointF& centre, double size, const QColor& colour,
                 const QColor& edge) {
    p.save();
    const QPainterPath person = PersonPath(centre, size);
    p.setPen(QPen(edge, size * 0.06));
    p.setBrush(colour);
    p.drawPath(person);
    p.restore();
}

void PaintPeople(QPainter& p, const QPointF& centre, double size, const QColor& colour,
                 const QColor& edge) {
    const double back = size * 0.78;
    const QColor dimmer = Mix(colour, edge, 0.22);
    for (double side : {-1.0, 1.0}) {
        // The smaller, dimmer pair goes first so that the front figure covers their inner
        // shoulders. For size 100 they stand 40 to each side and 5 up, at size 78.
        PaintPerson(p, centre + QPointF(side * size * 0.4, -size * 0.05), back, dimmer, edge);
    }
    p.save();
    const QPainterPath front = PersonPath(centre + QPointF(0, size * 0.06), size);
    // Twice the pen share PaintPerson uses: half of it, 0.06 s, lies outside the shape, which
    // closes the neck gap and sets the figure off from those behind.
    p.setPen(QPen(edge, size * 0.12));
    p.setBrush(colour);
    p.drawPath(front);
    p.restore();
}

void PaintNote(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Tilted oval head.
    const QPointF head(c.x() - 0.14 * s, c.y() + 0.3 * s);
    // The nested save keeps the tilt to the head; stem and flag use the unturned coordinates.
    p.save();
    p.translate(head);
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), 0.2 * s, 0.14 * s);
    p.restore();
    // Stem from the head's right side up, and the flag curling down from its top.
    const double stemX = head.x() + 0.16 * s;
    const double top = c.y() - 0.5 * s;
    p.drawRect(QRectF(stemX - 0.07 * s, top, 0.07 * s, head.y() - top));
    QPainterPath flag;
    flag.moveTo(stemX - 0.03 * s, top);
    flag.cubicTo(stemX + 0.05 * s, top + 0.16 * s, stemX + 0.34 * s, top + 0.2 * s, stemX + 0.2 * s,
                 top + 0.52 * s);
    flag.cubicTo(stemX + 0.26 * s, top + 0.3 * s, stemX + 0.1 * s, top + 0.26 * s, stemX - 0.03 * s,
                 top + 0.24 * s);
    flag.closeSubpath();
    p.drawPath(flag);
    p.restore();
}

// Placed by its tip, not its centre: angle 0 stands the pencil upright on the tip, positive angles
// lean it to the right.
void PaintPencil(QPainter& p, const QPointF& tip, double length, double angleDegrees) {
    const double w = length * 0.22;
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees); // the pencil lies along -y from its tip
    p.setPen(Qt::NoPen);
    const QColor edge(60, 30, 40);
    const double cone = length * 0.24;
    const double eraser = length * 0.14;
    const double ferrule = length * 0.1;
    const double body = length - cone - eraser - ferrule;
    // A thin dark edge all round keeps the pencil readable on any face.
    QPainterPath whole;
    whole.moveTo(0, 0);
    whole.lineTo(w / 2, -cone);
    whole.lineTo(w / 2, -length + w * 0.25);
    whole.quadTo(w / 2, -length, 0, -length);
    whole.quadTo(-w / 2, -length, -w / 2, -length + w * 0.25);
    whole.lineTo(-w / 2, -cone);
    whole.closeSubpath();
    p.setPen(QPen(edge, w * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(edge);
    p.drawPath(whole);
    p.setPen(Qt::NoPen);
    // Set only after the edge is drawn, else the stroke's outer half would be cut off. From here
    // on it trims the square-cornered eraser to the rounded end.
    p.setClipPath(whole);

    QLinearGradient wood(-w / 2, 0, w / 2, 0);
    wood.setColorAt(0, QColor(255, 214, 60));
    wood.setColorAt(0.5, QColor(255, 190, 40));
    wood.setColorAt(1, QColor(220, 130, 20));
    p.setBrush(wood);
    p.drawRect(QRectF(-w / 2, -cone - body, w, body));
    p.setBrush(QColor(250, 215, 165));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w / 2, -cone), QPointF(-w / 2, -cone)}));
    p.setBrush(QColor(70, 60, 90));
    // At 0.4 of the cone's height its half width is 0.4 * w / 2 = 0.2 w, so the sides of this
    // triangle run along the cone's.
    p.drawPolygon(
        QPolygonF({QPointF(0, 0), QPointF(w * 0.2, -cone * 0.4), QPointF(-w * 0.2, -cone * 0.4)}));
    p.setBrush(QColor(200, 205, 220));
    p.drawRect(QRectF(-w / 2, -cone - body - ferrule, w, ferrule));
    p.setBrush(QColor(250, 120, 150));
    p.drawRect(QRectF(-w / 2, -length, w, eraser));
    p.restore();
}

void PaintPlayTriangle(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    // Moved right a little: a triangle's visual centre lies left of its box centre.
    const double h = s, w = s * 0.88;
    const QPointF o(c.x() + w * 0.12, c.y());
    QPainterPath path;
    path.moveTo(o.x() - w / 2, o.y() - h / 2);
    path.lineTo(o.x() + w / 2, o.y());
    path.lineTo(o.x() - w / 2, o.y() + h / 2);
    path.closeSubpath();
    p.save();
    // The pen in the fill colour rounds the corners and adds 0.06 s all round: size 11 comes out
    // about 12.3 high.
    p.setPen(QPen(colour, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void PaintPauseBars(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double bw = s * 0.32, gap = s * 0.26, r = s * 0.08;
    p.drawRoundedRect(QRectF(c.x() - gap / 2 - bw, c.y() - s / 2, bw, s), r, r);
    p.drawRoundedRect(QRectF(c.x() + gap / 2, c.y() - s / 2, bw, s), r, r);
    p.restore();
}

void PaintStopSquare(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s), s * 0.14, s * 0.14);
    p.restore();
}

void PaintFastForward(QPainter& p, const QPointF& c, double s, const QColor& colour) {
    const double w = s * 0.6;
    PaintPlayTriangle(p, QPointF(c.x() - w * 0.5, c.y()), s * 0.82, colour);
    PaintPlayTriangle(p, QPointF(c.x() + w * 0.42, c.y()), s * 0.82, colour);
}

void PaintCross(QPainter& p, const QPointF& c, double s, double width, const QColor& colour) {
    p.save();
    // Round caps add half the width at each end, so s = 12 with width 3.6 spans 15.6.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    const double h = s / 2;
    p.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
    p.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
    p.restore();
}

} // namespace artgen
