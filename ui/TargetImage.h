#pragma once

#include "host/Canvas.h"
#include "host/Rounding.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

// What the drawing routines share inside the kit: the image behind a drawing handle and the
// rounding of coordinates to pixels.
namespace ApiDraw::detail {

// The RGB32 image of a live target, or nullptr.
inline QImage* TargetImage(std::uint32_t handle) {
    host::Canvas* canvas = host::Canvas::FromHandle(handle);
    if (canvas == nullptr) {
        return nullptr;
    }
    QImage& image = canvas->Image();
    if (image.format() != QImage::Format_RGB32) {
        image.convertTo(QImage::Format_RGB32);
    }
    return &image;
}

// A coordinate rounded to a whole pixel, halves to even; kept far inside the int range so
// that sums of coordinates never overflow.
inline int ToPixel(double value) {
    constexpr double limit = 1 << 28;
    if (!std::isfinite(value)) {
        return value > 0 ? int(limit) : -int(limit);
    }
    return host::RoundToInt(std::clamp(value, -limit, limit));
}

} // namespace ApiDraw::detail
