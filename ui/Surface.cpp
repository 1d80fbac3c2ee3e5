#include "ui/Surface.h"

#include "host/Canvas.h"
#include "host/Interaction.h"
#include "host/ProgramFolder.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Larger surfaces than this are refused rather than risking an allocation failure.
constexpr int kMaxSide = 16384;

} // namespace

QImage c_Surface::LoadBitmap(const QString& fileName) {
    const QString path = host::ProgramFile(fileName);
    if (!QFileInfo(path).isFile()) {
        host::FatalFileError(path, QStringLiteral("file not found"));
    }
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        host::FatalFileError(path, reader.errorString());
    }
    return picture;
}

// Defined here because destroying the canvas pointers needs the complete OffscreenCanvas type,
// which the header only declares.
c_Surface::c_Surface() = default;

c_Surface::~c_Surface() {
    FreeSurfaces();
}

int c_Surface::Width(int index) const {
    return mSurfaces.at(std::size_t(index)).width;
}

int c_Surface::Height(int index) const {
    return mSurfaces.at(std::size_t(index)).height;
}

std::uint32_t c_Surface::HDC(int index) const {
    return mSurfaces.at(std::size_t(index)).handle;
}

QString c_Surface::FileName(int index) const {
    return mSurfaces.at(std::size_t(index)).fileName;
}

std::uint32_t c_Surface::CreateSurface(std::uint32_t reference, int width, int height,
                                       const QString& fileName) {
    Q_UNUSED(reference);
    Entry entry;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        auto canvas = std::make_unique<host::OffscreenCanvas>(width, height);
        if (!canvas->Image().isNull()) {
            if (!fileName.isEmpty()) {
                canvas->SetImage(LoadBitmap(fileName));
            }
            entry.handle = canvas->HDC();
            entry.width = width;
            entry.height = height;
            entry.fileName = fileName;
            entry.canvas = std::move(canvas);
        }
    }
    const std::uint32_t handle = entry.handle;
    mSurfaces.push_back(std::move(entry));
    return handle;
}

void c_Surface::LoadBmpToSurface(int index, const QString& fileName) {
    Entry& entry = mSurfaces.at(std::size_t(index));
    const QImage picture = LoadBitmap(fileName);
    if (entry.canvas) {
        entry.canvas->SetImage(picture);
    }
}

void c_Surface::CreateMask(int index, ui::Color keyColor, ui::Color otherColor,
                           ui::Color keyReplacement) {
    Entry& entry = mSurfaces.at(std::size_t(index));
    if (!entry.canvas) {
        return;
    }
    QImage& image = entry.canvas->Image();
    const QRgb key = ui::ToQRgb(keyColor);
    const QRgb other = ui::ToQRgb(otherColor);
    const QRgb replacement = ui::ToQRgb(keyReplacement);
    // Over the creation size; pixels beyond a smaller loaded bitmap do not exist.
    const int width = std::min(entry.canvas->ToImage(entry.width), image.width());
    const int height = std::min(entry.canvas->ToImage(entry.height), image.height());
    const bool keyIsColor = keyColor <= ui::kWhite;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = keyIsColor && row[x] == key ? replacement : other;
        }
    }
}

void c_Surface::FreeSurfaces() {
    for (Entry& entry : mSurfaces) {
        entry.canvas.reset();
    }
}
