#pragma once

#include <QFont>
#include <QImage>

#include <cstdint>

namespace host {

// A drawing target: a persistent RGB32 image addressed by a 32-bit drawing handle. Forms,
// picture areas and off-screen surfaces are canvases; the drawing routines find them by handle.
class Canvas {
public:
    Canvas();
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The drawing handle; valid for the canvas's lifetime, never reused.
    std::uint32_t HDC() const { return mHandle; }
    // The persistent image, at the canvas's current size.
    QImage& Image() {
        FitImage();
        return mImage;
    }
    const QImage& Image() const { return mImage; }

    // The font text is drawn in, and the colour an opaque text cell is filled with.
    virtual QFont CanvasFont() const { return mFont; }
    virtual QRgb BackColor() const { return mBackColor; }
    void SetCanvasFont(const QFont& font) { mFont = font; }
    void SetBackColor(QRgb color) { mBackColor = color; }
    // The extent of a text in the canvas's font.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Puts the image on screen (nothing to do off screen).
    virtual void ShowImage() {}

    // The canvas of a handle, or nullptr for a handle that is not (or no longer) alive.
    static Canvas* FromHandle(std::uint32_t handle);

protected:
    // Brings the image to the canvas's size before anyone draws on it. A window canvas does it
    // here because a hidden widget hears of a new size only when it is shown.
    virtual void FitImage() {}
    // Grows or shrinks the image to kSize, keeping what was drawn at its top left.
    void ResizeImageKeeping(QSize size);

    QImage mImage;

private:
    std::uint32_t mHandle;
    QFont mFont;
    QRgb mBackColor = qRgb(255, 255, 255);
};

// A canvas with no window: an off-screen surface.
class OffscreenCanvas final : public Canvas {
public:
    OffscreenCanvas(int width, int height);
    void SetImage(const QImage& image);
};

} // namespace host
