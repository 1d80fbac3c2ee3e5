#include "host/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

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

} // namespace

Canvas::Canvas() : mHandle(NextHandle()) {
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

void Canvas::ResizeImageKeeping(QSize size) {
    if (mImage.size() == size) {
        return;
    }
    QImage resized(size, QImage::Format_RGB32);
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
    mImage = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    mImage.fill(Qt::black);
}

void OffscreenCanvas::SetImage(const QImage& image) {
    mImage = image.convertToFormat(QImage::Format_RGB32);
}

} // namespace host
