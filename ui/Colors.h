#pragma once

#include <QRgb>

#include <cstdint>

namespace ui {

// A colour of the drawing kit: 0x00BBGGRR, red in the lowest byte, the top byte 0.
using Color = std::uint32_t;

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
// What a pixel read outside a target gives; equal to no valid colour.
inline constexpr Color kInvalidColor = 0xFFFFFFFF;

constexpr Color RGB(int red, int green, int blue) {
    return Color(red & 0xFF) | (Color(green & 0xFF) << 8) | (Color(blue & 0xFF) << 16);
}

constexpr int RedOf(Color color) {
    return int(color & 0xFF);
}
constexpr int GreenOf(Color color) {
    return int((color >> 8) & 0xFF);
}
constexpr int BlueOf(Color color) {
    return int((color >> 16) & 0xFF);
}

// The pixel of an RGB32 image, whose top byte is always 0xFF.
constexpr QRgb ToQRgb(Color color) {
    return 0xFF000000u | (QRgb(RedOf(color)) << 16) | (QRgb(GreenOf(color)) << 8) |
           QRgb(BlueOf(color));
}

constexpr Color FromQRgb(QRgb pixel) {
    return RGB(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
}

} // namespace ui
