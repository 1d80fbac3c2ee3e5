#pragma once

#include <QFont>
#include <QString>

namespace host {

// Positions are held in pixels; the factor is fixed so that every conversion gives the same
// numbers on every machine and in tests (Qt scales the whole window on HiDPI desktops).
inline constexpr int kTwipsPerPixelX = 15;
inline constexpr int kTwipsPerPixelY = 15;

// A font size in points becomes a pixel size at 96 dots per inch, so text widths are the same
// everywhere. "Times New Roman" and "Arial" resolve to the metric-compatible Liberation fonts.
QFont MakeFont(const QString& name, double points, bool bold = false, bool italic = false);

} // namespace host
