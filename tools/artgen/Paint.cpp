#include "tools/artgen/Paint.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
    QFont font(family);
    // A size in pixels, not points, keeps the text the same on screens of different resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Shape Pill(const QRectF& rect) {
    return {rect, rect.height() / 2};
}

Shape Circle(const QPointF& centre, double radius) {
    return {QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), radius};
}

void PaintFace(QPainter& p, const Shape& shape, const Face& face, double outlineWidth) {
    if (face.glow.isValid() && face.glowRadius > 0) {
        PaintGlow(p, shape.Path(), face.glow, face.glowRadius);
    }
    ui::PaintButtonFace(p, shape, face, outlineWidth);
}

void PaintGlow(QPainter& p, const QPainterPath& path, const QColor& colour, double radius) {
    const QRect deviceRect(0, 0, p.device()->width(), p.device()->height());
    QImage halo = NewLayer(deviceRect.width(), deviceRect.height());
    {
        QPainter hp(&halo);
        hp.setRenderHint(QPainter::Antialiasing);
        // The halo is painted with the caller's transform on a layer as large as the device, so p
        // must be reset before the layer is drawn, or the shift would apply twice.
        hp.setTransform(p.transform());
        hp.setPen(QPen(colour, radius * 0.5));
        hp.setBrush(colour);
        hp.drawPath(path);
    }
    // Three box passes of radius r/3 reach r beyond the pen: the halo ends about `radius`
    // outside the path, which the looks leave room for.
    Blur(halo, std::max(1, int(std::lround(radius / 3))));
    p.save();
    p.resetTransform();
    // Draws the halo beneath what the layer already holds, so it shows only where the layer is not
    // yet opaque.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    p.drawImage(0, 0, halo);
    p.restore();
}

void PaintShadowText(QPainter& p, const QRectF& box, int flags, const QString& text,
                     const QColor& colour, const QColor& shadow, double offset) {
    p.save();
    // The font is the caller's and must be set on the painter beforehand; only the pen is changed
    // here.
    p.setPen(shadow);
    p.drawText(box.translated(offset, offset), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
    p.restore();
}

QImage NewLayer(int width, int height) {
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is blended onto
    // it.
    layer.fill(Qt::transparent);
    return layer;
}

namespace {

// One box-blur pass along rows (step 1) or columns, on the four channels of QRgb words.
void BlurLine(QRgb* start, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    // The results overwrite the line in place, so the input is copied first; later windows still
    // need the old values. The caller's scratch buffer is reused from line to line to save
    // allocations. The count must be at least 1.
    scratch.resize(count);
    for (int i = 0; i < count; ++i) {
        scratch[i] = start[i * stride];
    }
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        // Positions past either end repeat the edge pixel, so the window always holds 2 * radius +
        // 1 samples.
        const QRgb v = scratch[std::clamp(index, 0, count - 1)];
        sum[0] += sign * int(qAlpha(v));
        sum[1] += sign * int(qRed(v));
        sum[2] += sign * int(qGreen(v));
        sum[3] += sign * int(qBlue(v));
    };
    for (int i = -radius; i <= radius; ++i) {
        add(i, 1);
    }
    // The window slides by adding one sample and dropping one, so the cost does not grow with the
    // radius. With radius 1, the values 0, 0, 90, 0, 0 become 0, 30, 30, 30, 0.
    for (int i = 0; i < count; ++i) {
        start[i * stride] =
            qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        add(i + radius + 1, 1);
        add(i - radius, -1);
    }
}

} // namespace

// Works in place on a 32-bit image. Three box passes in each direction come close to a Gaussian
// blur.
void Blur(QImage& image, int radius) {
    if (radius < 1) {
        return;
    }
    std::vector<QRgb> scratch;
    const int w = image.width();
    const int h = image.height();
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // Steps are counted in pixels, not bytes; moving by the stride goes down one row, which lets
    // BlurLine handle columns too.
    const int stride = int(image.bytesPerLine() / sizeof(QRgb));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            BlurLine(pixels + y * stride, w, 1, radius, scratch);
        }
        for (int x = 0; x < w; ++x) {
            BlurLine(pixels + x, h, stride, radius, scratch);
        }
    }
}

QImage Flatten(const QImage& layer, double cutoff) {
    const QImage src = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB888);
    const int minAlpha = std::max(1, int(std::lround(cutoff * 255)));
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* o = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x, o += 3) {
            const QRgb v = in[x];
            const int a = qAlpha(v);
            if (a < minAlpha) {
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            // Premultiplied "over" the matte: edges fade toward the background, not to black.
            const int r = qRed(v) + kMatte.red() * (255 - a) / 255;
            const int g = qGreen(v) + kMatte.green() * (255 - a) / 255;
            const int b = qBlue(v) + kMatte.blue() * (255 - a) / 255;
            o[0] = uchar(std::min(r, 255));
            o[1] = uchar(std::min(g, 255));
            o[2] = uchar(std::min(b, 255));
            if (o[0] == 0 && o[1] == 0 && o[2] < kNearBlack.blue()) {
                o[2] = uchar(kNearBlack.blue()); // opaque black drawn by accident
            }
        }
    }
    return out;
}

QImage StackLooks(int width, int height, const std::function<void(QPainter&, Look)>& paint) {
    QImage stack(width, height * kLookCount, QImage::Format_RGB888);
    stack.fill(Qt::black);
    QPainter sp(&stack);
    for (int i = 0; i < kLookCount; ++i) {
        const Look look = Look(i);
        QImage layer = NewLayer(width, height);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            if (look == Look::Pressed) {
                p.translate(0, kPressedShift);
            }
            paint(p, look);
        }
        sp.drawImage(0, i * height, Flatten(layer));
    }
    return stack;
}

void LiftBlacks(QImage& image) {
    Q_ASSERT(image.format() == QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* rgb = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, rgb += 3) {
            if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] < kNearBlack.blue()) {
                rgb[2] = uchar(kNearBlack.blue());
            }
        }
    }
}

} // namespace artgen
