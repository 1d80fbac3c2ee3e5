#pragma once

#include "ui/ButtonFace.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>

// Drawing helpers shared by every picture family of the generator.
namespace artgen {

// The three looks of a button bitmap, stacked top to bottom in this order.
using Look = ui::ButtonLook;
inline constexpr int kLookCount = 3;

// How far the pressed look moves down, so that a click visibly pushes the button in.
inline constexpr int kPressedShift = 2;

// The background's calm middle band. Shape edges are blended toward it instead of toward the
// transparent black, so that buttons sit on the background without a dark halo.
inline const QColor kMatte = ui::kButtonMatte;

// The darkest colour any opaque pixel may have; pure black is the one transparent colour.
inline const QColor kNearBlack(0, 0, 16);

// A font by pixel size, so that the pictures come out the same on every machine.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

// a + (b - a) * t per channel, alpha included.
inline QColor Mix(const QColor& a, const QColor& b, double t) {
    return ui::MixColor(a, b, t);
}

// A rectangle with rounded corners (radius clamped to half the short side: a pill or a circle).
using Shape = ui::RoundedShape;

Shape Pill(const QRectF& rect);
Shape Circle(const QPointF& centre, double radius);

// The colours of a glossy button face, derived from one base colour per look: the program's
// one button face (ui/ButtonFace.h), which the screens also draw at run time.
using Face = ui::ButtonFace;

inline Face FaceFor(const QColor& base, Look look, double glowRadius = 5) {
    return ui::ButtonFaceFor(base, look, glowRadius);
}

// The hover look's glow, then outline, gradient face, rim and gloss; the outline is
// `outlineWidth` wide.
void PaintFace(QPainter& p, const Shape& shape, const Face& face, double outlineWidth = 3);

// A soft halo reaching about `radius` beyond a path, drawn under what is already drawn.
void PaintGlow(QPainter& p, const QPainterPath& path, const QColor& colour, double radius);

// Text with a drop shadow, aligned in a rectangle.
void PaintShadowText(QPainter& p, const QRectF& box, int flags, const QString& text,
                     const QColor& colour, const QColor& shadow, double offset = 2);

// A transparent canvas for one look, with premultiplied alpha.
QImage NewLayer(int width, int height);

// Box blur of a premultiplied image, three passes (close to a Gaussian).
void Blur(QImage& image, int radius);

// Turns a layer into button pixels: below the cut-off alpha exactly black (transparent),
// otherwise the layer composed over the matte colour, never pure black.
QImage Flatten(const QImage& layer, double cutoff = 0.15);

// Draws the three looks with `paint` (the painter antialiased, moved down for the pressed
// look) and stacks them into one 24-bit bitmap W x 3H.
QImage StackLooks(int width, int height, const std::function<void(QPainter&, Look)>& paint);

// In a 24-bit picture without transparency (background, panel, tiles), turns pure black and
// the blacks just above it into NearBlack, so that nothing reads as transparent.
void LiftBlacks(QImage& image);

} // namespace artgen
