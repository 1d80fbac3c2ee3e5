#pragma once

#include <QFont>
#include <QImage>

class QPainter;

#include <cstdint>

namespace host {

// The scale the windows are shown at: the screen's device pixel ratio, times the stage's
// factor while full screen is on. Every canvas keeps its image at this many image pixels per
// window pixel, so that text and shapes are drawn at the size they are seen; at 1 an image
// holds exactly the window's pixels. Setting another scale brings every canvas to it, its
// picture resampled (what is drawn after is drawn at the new size).
double PaintScale();
void SetPaintScale(double scale);

// A picture at Scale, Size image pixels: smoothly scaled, with its pure black pixels (the
// transparent ones of a button) kept pure black and the colours beside them unmixed with the
// black, so that a mask made from the result still cuts the shape cleanly. At scale 1, the
// picture itself.
QImage ScaledPicture(const QImage& picture, double scale, QSize size);

// Paints the part of a canvas's image behind Rect (window pixels) into Rect: pixel for pixel
// when the window is shown at the image's scale.
void DrawScaledImage(QPainter& painter, const QRect& rect, const QImage& image);

// A drawing target: a persistent RGB32 image addressed by a 32-bit drawing handle. Forms,
// picture areas and off-screen surfaces are canvases; the drawing routines find them by handle.
// Coordinates are window pixels; the image has Scale() image pixels to each (its device pixel
// ratio), and the routines that touch pixels directly map them through ToImage.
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

    // Image pixels per window pixel.
    double Scale() const { return mScale; }
    // A window-pixel coordinate as an image-pixel one: the first image pixel of that window
    // pixel, so that neighbouring blocks meet without a gap or an overlap.
    int ToImage(double windowPixels) const;
    // The size in window pixels the image stands for.
    QSize LogicalSize() const;
    // Brings the image to Scale, resampling what it shows.
    void Rescale(double scale);

protected:
    // Brings the image to the canvas's size before anyone draws on it. A window canvas does it
    // here because a hidden widget hears of a new size only when it is shown.
    virtual void FitImage() {}
    // Grows or shrinks the image to kSize, keeping what was drawn at its top left.
    void ResizeImageKeeping(QSize size);

    // An RGB32 image of Size window pixels at the canvas's scale.
    QImage NewImage(QSize size) const;

    QImage mImage;

private:
    double mScale = 1;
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
