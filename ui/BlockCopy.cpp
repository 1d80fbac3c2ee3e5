#include "ui/ApiDraw.h"

#include "host/Canvas.h"
#include "ui/TargetImage.h"

#include <QPainter>

#include <algorithm>

namespace ApiDraw {

using detail::FillImageBlock;
using detail::TargetImage;
using detail::ToImagePixel;

bool BitBlt(std::uint32_t destination, int x, int y, int width, int height, std::uint32_t source,
            int sx, int sy, RasterOp operation) {
    if (operation != SRCCOPY && operation != SRCAND && operation != SRCPAINT) {
        return false;
    }
    QImage* to = TargetImage(destination);
    QImage* from = TargetImage(source);
    if (to == nullptr || from == nullptr) {
        return false;
    }
    // A source kept at another scale than the destination is brought to it first.
    QImage rescaled;
    if (from->devicePixelRatio() != to->devicePixelRatio()) {
        const QSize logical = from->deviceIndependentSize().toSize();
        rescaled = host::ScaledPicture(*from, to->devicePixelRatio(),
                                       QSize(int(ToImagePixel(*to, logical.width())),
                                             int(ToImagePixel(*to, logical.height()))));
        from = &rescaled;
    }
    // In image pixels; clip the block to both targets, in 64 bits so that no corner overflows.
    long long dx = ToImagePixel(*to, x), dy = ToImagePixel(*to, y);
    long long fx = ToImagePixel(*from, sx), fy = ToImagePixel(*from, sy);
    long long w = ToImagePixel(*to, (long long)x + width) - dx;
    long long h = ToImagePixel(*to, (long long)y + height) - dy;
    const long long shiftX = std::max({0LL, -dx, -fx});
    const long long shiftY = std::max({0LL, -dy, -fy});
    dx += shiftX, fx += shiftX, w -= shiftX;
    dy += shiftY, fy += shiftY, h -= shiftY;
    w = std::min({w, to->width() - dx, from->width() - fx});
    h = std::min({h, to->height() - dy, from->height() - fy});
    if (w <= 0 || h <= 0) {
        return true;
    }
    // A copy within one image reads from a copy of the block, so overlapping blocks work.
    QImage block;
    if (to == from) {
        block = from->copy(int(fx), int(fy), int(w), int(h));
        from = &block;
        fx = 0;
        fy = 0;
    }
    for (long long row = 0; row < h; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(from->constScanLine(int(fy + row))) + fx;
        auto* out = reinterpret_cast<QRgb*>(to->scanLine(int(dy + row))) + dx;
        switch (operation) {
        case SRCCOPY:
            std::copy(in, in + w, out);
            break;
        case SRCAND:
            // The top bytes are 0xFF on both sides and stay so.
            for (long long i = 0; i < w; ++i) {
                out[i] &= in[i];
            }
            break;
        case SRCPAINT:
            for (long long i = 0; i < w; ++i) {
                out[i] |= in[i];
            }
            break;
        }
    }
    return true;
}

bool StretchBlt(std::uint32_t destination, int x, int y, int width, int height,
                std::uint32_t source, int sx, int sy, int sourceWidth, int sourceHeight) {
    QImage* to = TargetImage(destination);
    const QImage* from = TargetImage(source);
    if (to == nullptr || from == nullptr) {
        return false;
    }
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return true;
    }
    QImage whole;
    if (to == from) {
        whole = from->copy();
        from = &whole;
    }
    QPainter painter(to);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const double scale = from->devicePixelRatio();
    if (scale == 1) {
        painter.drawImage(QRect(x, y, width, height), *from,
                          QRect(sx, sy, sourceWidth, sourceHeight));
    } else {
        painter.drawImage(
            QRectF(x, y, width, height), *from,
            QRectF(sx * scale, sy * scale, sourceWidth * scale, sourceHeight * scale));
    }
    return true;
}

Color GetPixel(std::uint32_t target, int x, int y) {
    const QImage* image = TargetImage(target);
    if (image == nullptr) {
        return ui::kInvalidColor;
    }
    const auto column = ToImagePixel(*image, x);
    const auto row = ToImagePixel(*image, y);
    if (x < 0 || y < 0 || column >= image->width() || row >= image->height()) {
        return ui::kInvalidColor;
    }
    return ui::FromQRgb(reinterpret_cast<const QRgb*>(image->constScanLine(int(row)))[column]);
}

void SetPixel(std::uint32_t target, int x, int y, Color color) {
    QImage* image = TargetImage(target);
    if (image == nullptr || x < 0 || y < 0) {
        return;
    }
    FillImageBlock(*image, x, y, (long long)x + 1, (long long)y + 1, ui::ToQRgb(color));
}

void DrawMasked(std::uint32_t destination, int x, int y, int width, int height, std::uint32_t image,
                int imageX, int imageY, std::uint32_t mask, int maskX, int maskY) {
    // White in the mask keeps the destination and black clears it to 0; the OR then adds the image
    // to the cleared pixels and black to the kept ones. In the reverse order the black parts of
    // the mask would wipe out the image just drawn.
    BitBlt(destination, x, y, width, height, mask, maskX, maskY, SRCAND);
    BitBlt(destination, x, y, width, height, image, imageX, imageY, SRCPAINT);
}

void SplitColor(Color color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    red = std::uint8_t(ui::RedOf(color));
    green = std::uint8_t(ui::GreenOf(color));
    blue = std::uint8_t(ui::BlueOf(color));
}

} // namespace ApiDraw
