#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

#include <QLinearGradient>

// The preview player: its 300 x 80 panel and the four transport buttons. The player draws its
// title box at (10, 10) 241 x 25, its position track at y 45 from x 10 to 251, and puts the
// buttons in a row from (10, 55): play, pause and stop side by side, fast-forward 20 further.
namespace artgen {
namespace {

constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 80;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 25; // the row starts at y 55 on an 80-pixel window
const QColor kSteel(50, 100, 200);

QImage DrawPanel() {
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient body(0, 0, 0, kPanelHeight);
        body.setColorAt(0, QColor(34, 26, 82));
        body.setColorAt(1, QColor(18, 15, 50));
        p.fillRect(image.rect(), body);

        // The lighter strip behind the title box, running up to the close button.
        const QRectF strip(4, 4, 256, 36);
        QLinearGradient light(strip.topLeft(), strip.bottomLeft());
        light.setColorAt(0, QColor(78, 70, 160));
        light.setColorAt(1, QColor(52, 44, 124));
        p.setPen(QPen(QColor(110, 100, 210), 1));
        p.setBrush(light);
        p.drawRoundedRect(strip.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

        // A groove for the position track the player draws at y 45.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 12, 36));
        p.drawRoundedRect(QRectF(8, 43, 245, 5), 2.5, 2.5);

        // Small lettering and a dim level meter fill the free corner right of the buttons.
        p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 11, true));
        p.setPen(QColor(150, 140, 230));
        p.drawText(QRectF(186, 52, 104, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("QUIZOTUNE"));
        const int levels[] = {5, 8, 11, 7, 9, 12, 6, 10, 8, 4};
        for (int i = 0; i < 10; ++i) {
            const double x = 230 + i * 6;
            for (int s = 0; s < levels[i]; s += 3) {
                p.setBrush(Mix(QColor(80, 200, 255), QColor(255, 100, 200), s / 12.0));
                p.drawRect(QRectF(x, 75 - s - 2, 4, 2));
            }
        }

        // Bevelled frame: light on top and left, dark on bottom and right.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(120, 110, 230), 1));
        p.drawLine(QPointF(0.5, 0.5), QPointF(kPanelWidth - 0.5, 0.5));
        p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, kPanelHeight - 0.5));
        p.setPen(QPen(QColor(10, 8, 30), 1));
        p.drawLine(QPointF(0.5, kPanelHeight - 0.5),
                   QPointF(kPanelWidth - 0.5, kPanelHeight - 0.5));
        p.drawLine(QPointF(kPanelWidth - 0.5, 0.5), QPointF(kPanelWidth - 0.5, kPanelHeight - 0.5));
    }
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    LiftBlacks(out);
    return out;
}

using SymbolFn = void (*)(QPainter&, const QPointF&, double, const QColor&);

QImage DrawTransport(SymbolFn symbol, double symbolSize, const QColor& ink) {
    const Shape body{QRectF(2, 1, 32, 21), 6};
    const QPointF centre = body.rect.center();
    return StackLooks(kButtonWidth, kButtonHeight, [&](QPainter& p, Look look) {
        Face face = FaceFor(kSteel, look, 0);
        face.glow = QColor();
        PaintFace(p, body, face, 2);
        const QColor colour = look == Look::Hover ? Mix(ink, Qt::white, 0.6) : ink;
        WithShadow(p, QPointF(0.8, 1), Mix(kSteel, kMatte, 0.8), colour,
                   [&](const QColor& c) { symbol(p, centre, symbolSize, c); });
    });
}

} // namespace

Pictures DrawPlayerPictures() {
    using K = Picture::Kind;
    return {
        {QStringLiteral("PlayBack.bmp"), DrawPanel(), K::Solid,
         QStringLiteral("preview player panel")},
        {QStringLiteral("bPlay.bmp"), DrawTransport(PaintPlayTriangle, 11, QColor(150, 255, 150)),
         K::Button, QStringLiteral("play")},
        {QStringLiteral("bPause.bmp"), DrawTransport(PaintPauseBars, 11, QColor(255, 225, 120)),
         K::Button, QStringLiteral("pause")},
        {QStringLiteral("bStop.bmp"), DrawTransport(PaintStopSquare, 10, QColor(255, 140, 160)),
         K::Button, QStringLiteral("stop")},
        {QStringLiteral("BFF.BMP"), DrawTransport(PaintFastForward, 11, QColor(140, 220, 255)),
         K::Button, QStringLiteral("fast-forward (held)")},
    };
}

} // namespace artgen
