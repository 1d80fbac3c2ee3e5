#include "ui/ApiDraw.h"

#include "ui/TargetImage.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace ApiDraw {

using detail::TargetImage;
using detail::ToPixel;

namespace {

// One open drawing context: its target and everything BeginDraw set up there. The whole
// drawing state lives here, so closing a context leaves the target as it was.
struct Context {
    std::uint32_t target = 0;
    PenStyle penStyle = PenSolid;
    Color penColor = ui::kWhite;
    int penWidth = 1;
    Color brushColor = ui::kBlack;
    Color textColor = ui::kBlack;
    BkMode bkMode = Opaque;
    QPoint position;
};

std::vector<Context>& Contexts() {
    static std::vector<Context> open;
    return open;
}

Context* Current() {
    std::vector<Context>& open = Contexts();
    return open.empty() ? nullptr : &open.back();
}

// Steps from one pixel to another, the end pixel left out (so that lines drawn end to end
// set every pixel once), calling plot for each pixel in order.
template <typename Plot> void StepLine(QPoint from, QPoint to, Plot plot) {
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    for (int index = 0; at != to; ++index) {
        plot(at, index);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += stepY;
        }
    }
}

int Channel(float value) {
    return std::clamp(ToPixel(value), 0, 255);
}

void DrawLine(Context& context, QPoint from, QPoint to) {
    QImage* image = TargetImage(context.target);
    if (image == nullptr || from == to || context.penStyle == PenNull) {
        return;
    }
    const QRgb pixel = ui::ToQRgb(context.penColor);
    if (context.penWidth <= 1) {
        const bool dotted = context.penStyle == PenDot;
        const bool scaled = image->devicePixelRatio() != 1;
        StepLine(from, to, [&](QPoint at, int index) {
            if (dotted && index % 2 != 0) {
                return;
            }
            if (scaled) {
                // A window pixel is a block of image pixels.
                detail::FillImageBlock(*image, at.x(), at.y(), at.x() + 1LL, at.y() + 1LL, pixel);
            } else if (image->valid(at)) {
                reinterpret_cast<QRgb*>(image->scanLine(at.y()))[at.x()] = pixel;
            }
        });
        return;
    }
    QPainter painter(image);
    painter.setPen(
        QPen(QColor::fromRgb(pixel), context.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
}

} // namespace

void BeginDraw(std::uint32_t target, PenStyle penStyle, Color penColor, int penWidth,
               Color brushColor, BkMode bkMode) {
    Context context;
    context.target = target;
    context.penStyle = penStyle;
    context.penColor = penColor;
    context.penWidth = std::max(1, penWidth);
    context.brushColor = brushColor;
    context.bkMode = bkMode;
    Contexts().push_back(context);
}

void EndDraw() {
    if (!Contexts().empty()) {
        Contexts().pop_back();
    }
}

std::uint32_t CurrentTarget() {
    const Context* context = Current();
    return context != nullptr ? context->target : 0;
}

void SetDrawTextColor(Color color) {
    if (Context* context = Current()) {
        context->textColor = color;
    }
}

void SetDrawBrush(Color color) {
    if (Context* context = Current()) {
        context->brushColor = color;
    }
}

void SetDrawPen(PenStyle style, Color color, int width) {
    if (Context* context = Current()) {
        context->penStyle = style;
        context->penColor = color;
        context->penWidth = std::max(1, width);
    }
}

void SetDrawBkMode(BkMode mode) {
    if (Context* context = Current()) {
        context->bkMode = mode;
    }
}

void FillBox(double x1, double y1, double x2, double y2) {
    const Context* context = Current();
    QImage* image = context != nullptr ? TargetImage(context->target) : nullptr;
    if (image == nullptr) {
        return;
    }
    detail::FillImageBlock(*image, ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2),
                           ui::ToQRgb(context->brushColor));
}

void MoveToPoint(double x, double y) {
    if (Context* context = Current()) {
        context->position = QPoint(ToPixel(x), ToPixel(y));
    }
}

void LineToPoint(double x, double y) {
    if (Context* context = Current()) {
        const QPoint to(ToPixel(x), ToPixel(y));
        DrawLine(*context, context->position, to);
        context->position = to;
    }
}

void DrawBevelBox(Color light, Color dark, Color fill, double x1, double y1, double x2, double y2) {
    SetDrawBrush(fill);
    FillBox(x1, y1, x2, y2);
    SetDrawPen(PenSolid, light, 1);
    // The path runs from the top right round to its start, each line setting the corner that the
    // one before left out. The top right corner stays light, because the last dark line stops
    // short of it, while the bottom left is dark. For (0, 0, 10, 5) the fill ends at column 9 and
    // row 4, and the frame adds column 10 and row 5.
    MoveToPoint(x2, y1);
    LineToPoint(x1, y1);
    LineToPoint(x1, y2);
    SetDrawPen(PenSolid, dark, 1);
    LineToPoint(x2, y2);
    LineToPoint(x2, y1);
}

void PrintText(const QString& text, double x, double y) {
    const Context* context = Current();
    host::Canvas* canvas = context != nullptr ? host::Canvas::FromHandle(context->target) : nullptr;
    QImage* image = canvas != nullptr ? TargetImage(context->target) : nullptr;
    if (image == nullptr || text.isEmpty()) {
        return;
    }
    const QPoint at(ToPixel(x), ToPixel(y));
    QPainter painter(image);
    painter.setFont(canvas->CanvasFont());
    const QFontMetrics metrics = painter.fontMetrics();
    if (context->bkMode == Opaque) {
        painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
                         QColor::fromRgb(canvas->BackColor()));
    }
    painter.setPen(QColor::fromRgb(ui::ToQRgb(context->textColor)));
    painter.drawText(QPoint(at.x(), at.y() + metrics.ascent()), text);
}

void DrawShadowText(const QString& text, Color textColor, Color shadowColor, double x, double y,
                    double offset) {
    // With an opaque background the second PrintText would fill its cell over the shadow just
    // drawn.
    SetDrawBkMode(Transparent);
    SetDrawTextColor(shadowColor);
    PrintText(text, float(x) + float(offset), float(y) + float(offset));
    SetDrawTextColor(textColor);
    PrintText(text, x, y);
}

void FillDiagonalGradient(double x1, double y1, double x2, double y2, Color color1, Color color2) {
    // Single precision throughout, so that the steps come out as the callers' layouts expect.
    const float left = float(x1), right = float(x2), bottom = float(y2);
    const float top = float(y1) - 1;
    if (Current() == nullptr || !(top < bottom)) {
        return;
    }
    const float steps = std::abs(left - right) + std::abs(top - bottom);
    float red = float(ui::RedOf(color1));
    float green = float(ui::GreenOf(color1));
    float blue = float(ui::BlueOf(color1));
    const float stepRed = (float(ui::RedOf(color2)) - red) / steps;
    const float stepGreen = (float(ui::GreenOf(color2)) - green) / steps;
    const float stepBlue = (float(ui::BlueOf(color2)) - blue) / steps;
    // The far end runs right along the top and then down the right edge; the near end down
    // the left edge and then right along the bottom.
    float farX = left, farY = top;
    QPoint nearEnd(ToPixel(left), ToPixel(top));
    do {
        SetDrawPen(PenSolid, ui::RGB(Channel(red), Channel(green), Channel(blue)), 1);
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
        MoveToPoint(nearEnd.x(), nearEnd.y());
        LineToPoint(farX, farY);
        if (farX < right) {
            farX += 1;
        } else {
            farY += 1;
        }
        if (bottom > float(nearEnd.y())) {
            nearEnd.ry() += 1;
        } else {
            nearEnd.rx() += 1;
        }
    } while (farY < bottom);
}

void PutPixel(double x, double y, Color color) {
    if (const Context* context = Current()) {
        SetPixel(context->target, ToPixel(x), ToPixel(y), color);
    }
}

Color GetPixelColor(double x, double y) {
    const Context* context = Current();
    return context != nullptr ? GetPixel(context->target, ToPixel(x), ToPixel(y))
                              : ui::kInvalidColor;
}

} // namespace ApiDraw
