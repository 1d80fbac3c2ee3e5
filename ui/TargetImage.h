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

// A window-pixel coordinate on an image kept at its device pixel ratio (host::Canvas): the
// first image pixel of that window pixel.
inline long long ToImagePixel(const QImage& image, long long windowPixels) {
    const double scale = image.devicePixelRatio();
    if (scale == 1) {
        return windowPixels;
    }
    return (long long)std::floor(double(windowPixels) * scale + 0.5);
}

// Fills the image pixels of window pixels x1 <= x < x2, y1 <= y < y2 (clipped to the image).
inline void FillImageBlock(QImage& image, long long x1, long long y1, long long x2, long long y2,
                           QRgb pixel) {
    const long long left = std::max(ToImagePixel(image, x1), 0LL);
    const long long top = std::max(ToImagePixel(image, y1), 0LL);
    const long long right = std::min(ToImagePixel(image, x2), (long long)image.width());
    const long long bottom = std::min(ToImagePixel(image, y2), (long long)image.height());
    for (long long y = top; y < bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        std::fill(row + left, row + std::max(left, right), pixel);
    }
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
