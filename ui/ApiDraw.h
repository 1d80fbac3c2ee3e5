#pragma once

#include "ui/Colors.h"

#include <QString>

#include <cstdint>

// The drawing routines every screen and widget shares. Targets are addressed by their drawing
// handles (host::Canvas::hDC(): a form's image, a picture area's image or a c_Surface surface);
// a handle that is not alive is ignored. Coordinates are pixels from the target's top-left;
// those given as floating-point numbers are rounded to the nearest integer, halves to even.
// Nothing here puts an image on screen: the caller shows the target when it has finished.
namespace ApiDraw {

using ui::Color;

// Block copies, per pixel and colour channel.
enum RasterOp : std::uint32_t {
    SRCCOPY = 0x00CC0020,  // source
    SRCAND = 0x008800C6,   // destination AND source
    SRCPAINT = 0x00EE0086, // destination OR source
};

// Only solid pens draw whole lines; a dotted pen sets every other pixel of a one-pixel line
// (and draws solid when wider), a null pen draws nothing.
enum PenStyle : int { PenSolid = 0, PenDot = 2, PenNull = 5 };

// Text background: transparent draws only the glyphs; opaque first fills the text cell with
// the target's background colour.
enum BkMode : int { Transparent = 1, Opaque = 2 };

// Calls on any target, with or without an open drawing context.

// Copies a W by H block from (sx, sy) of the source to (x, y) of the destination. The part of
// the block that falls outside either target is not copied; source and destination may be
// the same target, even overlapping. False for a dead handle or an unknown operation.
bool BitBlt(std::uint32_t destination, int x, int y, int width, int height, std::uint32_t source,
            int sx, int sy, RasterOp operation);

// Copies the source block (sx, sy, sourceWidth by sourceHeight) scaled to a W by H block at
// (x, y), taking the nearest source pixel (tiles stay crisp). Clipped like BitBlt.
bool StretchBlt(std::uint32_t destination, int x, int y, int width, int height,
                std::uint32_t source, int sx, int sy, int sourceWidth, int sourceHeight);

// One pixel; kInvalidColor outside the target (or for a dead handle).
Color GetPixel(std::uint32_t target, int x, int y);
void SetPixel(std::uint32_t target, int x, int y, Color color);

// The kit's one transparency technique: the mask (white where transparent, black where
// opaque) is copied with SRCAND, then the image (pure black where transparent) with SRCPAINT.
void DrawMasked(std::uint32_t destination, int x, int y, int width, int height, std::uint32_t image,
                int imageX, int imageY, std::uint32_t mask, int maskX, int maskY);

void SplitColor(Color color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

// The drawing context. BeginDraw opens one on a target with a pen, a solid brush, the text
// colour black and a background mode; the routines below draw into it until EndDraw, which
// leaves the target's drawing state as it was. Without an open context they do nothing
// (GetPixelColor answers kInvalidColor). A context opened while another is open (a handler
// drawing inside another one's drawing) is stacked: its EndDraw returns to the outer one
// untouched.

void BeginDraw(std::uint32_t target, PenStyle penStyle, Color penColor, int penWidth,
               Color brushColor, BkMode bkMode);
void EndDraw();
// The target of the open context, 0 when none is open.
std::uint32_t CurrentTarget();

void SetDrawTextColor(Color color);
void SetDrawBrush(Color color);
void SetDrawPen(PenStyle style, Color color, int width);
void SetDrawBkMode(BkMode mode);

// Fills x1 <= x < x2, y1 <= y < y2 with the brush; nothing when x2 <= x1 or y2 <= y1.
void FillBox(double x1, double y1, double x2, double y2);

// Sets the pen position.
void MoveToPoint(double x, double y);
// A line with the pen from the pen position to (x, y), which becomes the pen position. A
// one-pixel line leaves out its end pixel; a wider one is centred on the points with round
// ends.
void LineToPoint(double x, double y);

// A box filled with Fill and framed on x1..x2 by y1..y2: Light along the top and left, Dark
// along the bottom and right. The Fill brush and the Dark pen stay current.
void DrawBevelBox(Color light, Color dark, Color fill, double x1, double y1, double x2, double y2);

// Text with the top-left of its first character cell at (x, y), in the target's font and the
// context's text colour and background mode.
void PrintText(const QString& text, double x, double y);

// Text over its shadow, Offset pixels right and down. Leaves the text colour at TextColor
// and the background mode transparent.
void DrawShadowText(const QString& text, Color textColor, Color shadowColor, double x, double y,
                    double offset);

// Fills the box with one-pixel lines from lower left to upper right whose colour steps
// evenly from Color1 at the top-left towards Color2 at the bottom-right, one step short of it.
// With whole-number corners it covers exactly x1 <= x < x2, y1 <= y <= y2; nothing is drawn
// when y1 - 1 >= y2. The last pen stays.
void FillDiagonalGradient(double x1, double y1, double x2, double y2, Color color1, Color color2);

void PutPixel(double x, double y, Color color);
Color GetPixelColor(double x, double y);

// Moves a masked W by H sprite in a straight line from (x1, y1) to (x2, y2) over the window's
// persistent image in Duration milliseconds, restoring what it passes over through the save
// buffer (a W by H block of SaveTarget at (saveX, saveY)). Shows the window and lets events
// run once per frame, waiting for the next frame on a timer. With KeepAtEnd the sprite stays
// drawn at its last position; otherwise the window's image ends exactly as it began. A
// Duration of 0 or less moves the sprite straight to its end. Draws on the window, not on the
// open context.
void SlideSprite(std::uint32_t window, double x1, double y1, double x2, double y2, int width,
                 int height, std::uint32_t image, int imageX, int imageY, std::uint32_t mask,
                 int maskX, int maskY, int duration, std::uint32_t save, int saveX, int saveY,
                 bool keepAtEnd);

} // namespace ApiDraw
