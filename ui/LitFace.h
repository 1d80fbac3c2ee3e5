#pragma once

#include "ui/ButtonFace.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// The face of a button drawn at run time, made like the generated button pictures so that
// every screen has one look: a rounded body with a dark outline, a vertical gradient, a thin
// light rim, a soft highlight on its upper half and a soft shadow under it. One base colour
// gives every look: hover lighter, pressed darker and 2 pixels lower.
namespace ui {

// The background's calm dark blue: shadows and shaded ends blend toward it, never to black.
inline const QColor kLitMatte = kButtonMatte;

// The base colours of the button families.
inline const QColor kLitBlue(40, 90, 230);
inline const QColor kLitGreen(20, 140, 60);
inline const QColor kLitRed(215, 40, 45);

// What a face leaves of its box: the body sits 1 pixel in from the top and sides and 3 from
// the bottom, where its shadow falls; the pressed body moves 2 of those 3 down.
inline constexpr double kLitShadowRoom = 3;
inline constexpr double kLitPressedShift = 2;

// The body's rounded rectangle in a box, for a look (0 normal, 1 hover, 2 pressed).
QRectF LitBody(const QRectF& box, int look);
// The radius of a body's corners: a third of its height, so short buttons are nearly pills.
double LitRadius(const QRectF& body);

// Paints the shadow and the face of a look over what the box already shows.
void PaintLitFace(QPainter& painter, const QRectF& box, const QColor& base, int look);

// A caption centred on the body of a look, in the captions' sans-serif face at the size of
// the screen's font (ui::CaptionFont), made smaller (down to 11 pixels) until it fits between
// the rounded ends, and cut with an ellipsis only when it still does not. Flags add to the
// text's alignment (Qt::TextShowMnemonic).
void PaintLitCaption(QPainter& painter, const QRectF& box, const QColor& base, int look,
                     const QString& caption, const QFont& screenFont, int flags = 0);

} // namespace ui
