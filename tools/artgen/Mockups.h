#pragma once

#include "tools/artgen/Picture.h"

#include <QImage>
#include <QString>

// Screens put together from the pictures the way the program places them, so that a person can
// judge the art in use. Only the contact sheet shows them.
namespace artgen {

const QImage& Find(const Pictures& pictures, const QString& fileName);

// One look of a stacked button bitmap, drawn as the program draws it: pure black shows
// the target through, every other pixel replaces it.
void PutButton(QImage& target, int x, int y, const QImage& stack, int look);

QImage MockMenu(const Pictures& pictures);
QImage MockMenuChoice(const Pictures& pictures); // several players chosen, game choice shown
QImage MockGameReady(const Pictures& pictures);  // a question before Play
QImage MockGame(const Pictures& pictures);       // a question with its answers
QImage MockResult(const Pictures& pictures);     // the result, waiting for Continue
QImage MockPlayer(const Pictures& pictures);

} // namespace artgen
