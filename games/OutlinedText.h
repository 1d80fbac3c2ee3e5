#pragma once

#include "ui/Colors.h"

#include <QString>

namespace games {

// Draws Text in the open drawing context at (Left, Top) in Color over a black shadow 3 pixels
// down and right and a black outline 2 pixels wide all round: it reads on a light ground as on
// a dark one (the score rows' gradient, the stage's spotlights).
void DrawOutlinedText(const QString& text, ui::Color color, double left, double top);

} // namespace games
