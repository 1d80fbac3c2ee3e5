#pragma once

#include "host/Canvas.h"
#include "host/ProgramFolder.h"
#include "ui/Colors.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

// What the drawing and button tests share: a temporary program folder for bitmaps, small
// pictures drawn in code, and pixel checks on drawing targets.
namespace fixture {

// A program folder of its own with an Images folder, for the life of a test object.
class ProgramFolder {
public:
    ProgramFolder() {
        QStandardPaths::setTestModeEnabled(true);
        QDir(m_dir.path()).mkpath(QStringLiteral("Images"));
        host::SetProgramFolder(m_dir.path());
    }
    QString path() const { return m_dir.path(); }
    // Saves a picture as a 24-bit BMP under the program folder ("Images/Btn.bmp").
    bool saveBitmap(const QString& name, const QImage& picture) const {
        return picture.convertToFormat(QImage::Format_RGB888).save(m_dir.filePath(name), "BMP");
    }

private:
    QTemporaryDir m_dir;
};

// A button bitmap: three looks of W by H stacked, each opaque in the left half in its own
// colour and pure black (transparent) in the right half.
inline QImage threeLooks(int width, int height, const QList<ui::Color>& colors) {
    QImage picture(width, 3 * height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (int look = 0; look < 3; ++look) {
        painter.fillRect(QRect(0, look * height, width / 2, height),
                         QColor::fromRgb(ui::ToQRgb(colors.value(look))));
    }
    return picture;
}

// A font drawn without smoothing, so that glyph pixels have exactly the text colour.
inline QFont crispFont(int pixels) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

inline ui::Color pixelOf(host::Canvas& canvas, int x, int y) {
    return ui::FromQRgb(canvas.Image().pixel(x, y));
}

// How many pixels of the rectangle have the colour.
inline int countColor(host::Canvas& canvas, const QRect& rect, ui::Color color) {
    int count = 0;
    const QRect inside = rect & canvas.Image().rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += pixelOf(canvas, x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// The bounding box of the pixels that differ between two images of one size.
inline QRect changedArea(const QImage& before, const QImage& after) {
    QRect box;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace fixture
