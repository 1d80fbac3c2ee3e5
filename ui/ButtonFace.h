#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The face of every button of the program, the generated pictures' and the ones the screens
// draw at run time alike: a dark outline, a vertical gradient, a thin light rim and a soft
// highlight on the upper half, all from one base colour per look. Qt Gui only, so that the art
// generator draws with it too.
namespace ui {

// The background's calm dark blue: shaded ends and edges blend toward it, never to black.
inline const QColor kButtonMatte(16, 14, 46);

// a + (b - a) * t per channel, alpha included.
QColor MixColor(const QColor& a, const QColor& b, double t);

// A rectangle with rounded corners (the radius clamped to half the short side: a pill).
struct RoundedShape {
    QRectF rect;
    double radius = 0;

    // The outline, shrunk on every side by inset (the corners shrink with it).
    QPainterPath Path(double inset = 0) const;
    RoundedShape Inset(double d) const;
};

// The three looks of a button, in the order the pictures stack them top to bottom.
enum class ButtonLook { Normal = 0, Hover = 1, Pressed = 2 };

struct ButtonFace {
    QColor top;
    QColor bottom;
    QColor outline;   // the shape's own dark edge
    QColor rim;       // thin light line just inside the outline
    double gloss = 0; // strength of the highlight on the upper half, 0..1
    QColor glow;      // outer glow (hover); invalid for none
    double glowRadius = 0;
};

// The colours of a look; a hover look of glowRadius 0 has no glow.
ButtonFace ButtonFaceFor(const QColor& base, ButtonLook look, double glowRadius = 5);

// Outline, gradient, rim and gloss, in that order; the outline is outlineWidth wide. The glow
// is the caller's, drawn first where there is room for it.
void PaintButtonFace(QPainter& painter, const RoundedShape& shape, const ButtonFace& face,
                     double outlineWidth);

} // namespace ui
