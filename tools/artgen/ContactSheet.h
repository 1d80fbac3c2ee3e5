#pragma once

#include "tools/artgen/Picture.h"

#include <QImage>

namespace artgen {

// One labelled overview of every picture, all looks side by side over the background, plus the
// menu, game and player screens put together, for a person to judge the art.
QImage DrawContactSheet(const Pictures& pictures);

} // namespace artgen
