#include "ui/ApiDraw.h"

#include "host/EventPump.h"
#include "host/Interaction.h"
#include "ui/TargetImage.h"

#include <algorithm>

namespace ApiDraw {

using detail::ToPixel;

namespace {

// About sixty frames a second.
constexpr int kFrameMilliseconds = 15;

void ShowWindow(std::uint32_t window) {
    if (host::Canvas* canvas = host::Canvas::FromHandle(window)) {
        canvas->ShowImage();
    }
}

} // namespace

void SlideSprite(std::uint32_t window, double x1, double y1, double x2, double y2, int width,
                 int height, std::uint32_t image, int imageX, int imageY, std::uint32_t mask,
                 int maskX, int maskY, int duration, std::uint32_t save, int saveX, int saveY,
                 bool keepAtEnd) {
    const auto drawSprite = [&](double x, double y) {
        DrawMasked(window, ToPixel(x), ToPixel(y), width, height, image, imageX, imageY, mask,
                   maskX, maskY);
    };
    const auto saveUnder = [&](double x, double y) {
        BitBlt(save, saveX, saveY, width, height, window, ToPixel(x), ToPixel(y), SRCCOPY);
    };
    const auto restore = [&](double x, double y) {
        BitBlt(window, ToPixel(x), ToPixel(y), width, height, save, saveX, saveY, SRCCOPY);
    };

    if (duration <= 0) {
        // No time to move in: the sprite is at its end at once.
        if (keepAtEnd) {
            drawSprite(x2, y2);
        }
        ShowWindow(window);
        host::DoEvents();
        return;
    }

    saveUnder(x1, y1);
    const std::uint32_t start = host::GetTickCount();
    const double speedX = (x2 - x1) / duration;
    const double speedY = (y2 - y1) / duration;
    double currentX = x1, currentY = y1;
    double previousX = x1, previousY = y1;
    std::uint32_t elapsed = 0;
    do {
        restore(previousX, previousY);
        saveUnder(currentX, currentY);
        drawSprite(currentX, currentY);
        ShowWindow(window);
        // Events run while waiting for the next frame; the last wait ends just past the
        // duration, so the final position lies close to the end point.
        const std::uint32_t left = std::uint32_t(duration) - elapsed + 1;
        host::WaitMilliseconds(int(std::min<std::uint32_t>(left, kFrameMilliseconds)));
        // Unsigned difference: the wrap-around of the millisecond counter does not matter.
        elapsed = host::GetTickCount() - start;
        previousX = currentX;
        previousY = currentY;
        // A late frame (a busy machine) ends the slide at its end point, never past it.
        const std::uint32_t travelled = std::min(elapsed, std::uint32_t(duration));
        currentX = x1 + travelled * speedX;
        currentY = y1 + travelled * speedY;
    } while (elapsed <= std::uint32_t(duration));

    restore(previousX, previousY);
    if (keepAtEnd) {
        drawSprite(currentX, currentY);
    }
    ShowWindow(window);
    host::DoEvents();
}

} // namespace ApiDraw
