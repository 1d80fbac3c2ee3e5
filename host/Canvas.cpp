#include "host/Canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <unordered_map>

namespace host {

namespace {

std::unordered_map<std::uint32_t, Canvas*>& Registry() {
    static std::unordered_map<std::uint32_t, Canvas*> canvases;
    return canvases;
}

std::uint32_t NextHandle() {
    static std::uint32_t last = 0x1000;
    return ++last;
}

double& CurrentScale() {
    static double scale = [] {
        const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? screen->devicePixelRatio() : 1.0;
    }();
    return scale;
}

// Resamples Source to Size smoothly. The pure black pixels count as holes: they stay pure
// black, and a pixel beside them takes only the colours of the picture around it, so that no
// dark fringe rims a button's shape and the shape's edge stays where the picture put it.
QImage Resample(const QImage& source, QSize size, double scale) {
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    keyed.setDevicePixelRatio(1);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((row[x] & 0xffffff) == 0) {
                row[x] = 0;
            }
        }
    }
    const QImage scaled = keyed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            out[x] = qAlpha(in[x]) < 128 ? qRgb(0, 0, 0) : (qUnpremultiply(in[x]) | 0xff000000);
        }
    }
    result.setDevicePixelRatio(scale);
    return result;
}

} // namespace

double PaintScale() {
    return CurrentScale();
}

void SetPaintScale(double scale) {
    if (!(scale > 0) || scale == CurrentScale()) {
        return;
    }
    CurrentScale() = scale;
    for (const auto& [handle, canvas] : Registry()) {
        Q_UNUSED(handle);
        canvas->Rescale(scale);
        canvas->ShowImage();
    }
}

QImage ScaledPicture(const QImage& picture, double scale, QSize size) {
    if (scale == 1 && picture.size() == size && picture.devicePixelRatio() == 1) {
        return picture.convertToFormat(QImage::Format_RGB32);
    }
    return Resample(picture, size, scale);
}

void DrawScaledImage(QPainter& painter, const QRect& rect, const QImage& image) {
    const double scale = image.devicePixelRatio();
    if (scale == 1) {
        painter.drawImage(rect, image, rect);
        return;
    }
    // Smooth where a window is seen at another scale than its image's (a dialog beside the
    // stage); where the scales agree the pixels are copied as they are.
    // At a scale that is not whole an image ends a fraction of a pixel short of its window;
    // its last pixels are stretched over that sliver rather than leave it unpainted.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF source =
        QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale)
            .intersected(QRectF(image.rect()));
    painter.drawImage(QRectF(rect), image, source);
}

Canvas::Canvas() : mScale(PaintScale()), mHandle(NextHandle()) {
    Registry().emplace(mHandle, this);
}

Canvas::~Canvas() {
    Registry().erase(mHandle);
}

int Canvas::TextWidth(const QString& text) const {
    return QFontMetrics(CanvasFont()).horizontalAdvance(text);
}

int Canvas::TextHeight(const QString& text) const {
    Q_UNUSED(text);
    return QFontMetrics(CanvasFont()).height();
}

int Canvas::ToImage(double windowPixels) const {
    if (mScale == 1) {
        return int(windowPixels);
    }
    return int(std::floor(windowPixels * mScale + 0.5));
}

QSize Canvas::LogicalSize() const {
    return mImage.deviceIndependentSize().toSize();
}

QImage Canvas::NewImage(QSize size) const {
    QImage image(ToImage(size.width()), ToImage(size.height()), QImage::Format_RGB32);
    image.setDevicePixelRatio(mScale);
    return image;
}

void Canvas::Rescale(double scale) {
    if (scale == mScale || !(scale > 0)) {
        return;
    }
    const QSize logical = LogicalSize();
    mScale = scale;
    if (mImage.isNull()) {
        return;
    }
    mImage = Resample(mImage, QSize(ToImage(logical.width()), ToImage(logical.height())), scale);
}

void Canvas::ResizeImageKeeping(QSize size) {
    if (mImage.size() == QSize(ToImage(size.width()), ToImage(size.height())) &&
        mImage.devicePixelRatio() == mScale) {
        return;
    }
    QImage resized = NewImage(size);
    resized.fill(mBackColor);
    if (!mImage.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, mImage);
    }
    mImage = std::move(resized);
}

Canvas* Canvas::FromHandle(std::uint32_t handle) {
    const auto found = Registry().find(handle);
    return found == Registry().end() ? nullptr : found->second;
}

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    mImage = NewImage(QSize(std::max(0, width), std::max(0, height)));
    mImage.fill(Qt::black);
}

void OffscreenCanvas::SetImage(const QImage& image) {
    const QSize logical = image.deviceIndependentSize().toSize();
    mImage =
        ScaledPicture(image, Scale(), QSize(ToImage(logical.width()), ToImage(logical.height())));
}

} // namespace host
