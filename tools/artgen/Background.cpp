#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

// Back.bmp: the night stage under every screen. The middle band (150 to 520) stays calm and
// dark for the screens' texts and buttons; the light lives at the top and along the bottom.
namespace artgen {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void PaintSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.00, QColor(44, 24, 92));
    sky.setColorAt(0.13, QColor(30, 19, 70));
    sky.setColorAt(0.25, QColor(20, 16, 54));
    sky.setColorAt(0.55, kMatte);
    sky.setColorAt(0.86, QColor(20, 14, 52));
    sky.setColorAt(1.00, QColor(38, 18, 74));
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // A haze over the stage floor, where the equaliser stands.
    QRadialGradient haze(QPointF(kWidth / 2.0, kHeight + 40), 470);
    haze.setColorAt(0, QColor(120, 40, 150, 70));
    haze.setColorAt(1, QColor(120, 40, 150, 0));
    p.fillRect(0, 0, kWidth, kHeight, haze);
}

// Soft cones of light falling from lamps above the top edge; they fade well before the
// middle band.
void PaintSpotlights(QPainter& p) {
    struct Lamp {
        double x, tilt, spread;
        QColor colour;
    };
    const Lamp lamps[] = {
        {70, 120, 150, QColor(120, 140, 255)},
        {300, 40, 120, QColor(230, 120, 255)},
        {500, -40, 120, QColor(120, 200, 255)},
        {730, -120, 150, QColor(255, 120, 200)},
    };
    QImage beams = NewLayer(kWidth, kHeight);
    {
        QPainter bp(&beams);
        bp.setRenderHint(QPainter::Antialiasing);
        bp.setPen(Qt::NoPen);
        bp.setCompositionMode(QPainter::CompositionMode_Plus);
        for (const Lamp& lamp : lamps) {
            const QPointF top(lamp.x, -20);
            const double reach = 430;
            const QPointF foot(lamp.x + lamp.tilt, reach);
            QPolygonF cone;
            cone << QPointF(top.x() - 10, top.y()) << QPointF(top.x() + 10, top.y())
                 << QPointF(foot.x() + lamp.spread, foot.y())
                 << QPointF(foot.x() - lamp.spread, foot.y());
            QLinearGradient fade(top, foot);
            QColor c = lamp.colour;
            c.setAlpha(70);
            fade.setColorAt(0, c);
            c.setAlpha(21);
            fade.setColorAt(0.26, c);
            c.setAlpha(6);
            fade.setColorAt(0.6, c);
            c.setAlpha(0);
            fade.setColorAt(1, c);
            bp.setBrush(fade);
            bp.drawPolygon(cone);

            // The lamp's glow where the beam enters the picture.
            QRadialGradient lampGlow(QPointF(lamp.x, 0), 46);
            QColor g = Mix(lamp.colour, Qt::white, 0.5);
            g.setAlpha(110);
            lampGlow.setColorAt(0, g);
            g.setAlpha(0);
            lampGlow.setColorAt(1, g);
            bp.setBrush(lampGlow);
            bp.drawEllipse(QPointF(lamp.x, 0), 46, 46);
        }
    }
    Blur(beams, 5);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, beams);
    p.restore();
}

// A few faint specks of dust in the light, above the top text row.
void PaintDust(QPainter& p) {
    QRandomGenerator random(7);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 55; ++i) {
        const double x = random.bounded(double(kWidth));
        const double y = 3 + random.bounded(76.0) * random.bounded(1.0);
        const double r = 0.6 + random.bounded(1.1);
        p.setBrush(QColor(220, 210, 255, 30 + random.bounded(60)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.restore();
}

// The equaliser skyline: bars of small lit segments along the bottom edge, dim so that the
// player line (y 560) and the bottom buttons stay readable over it.
void PaintEqualiser(QPainter& p) {
    constexpr double BarWidth = 13;
    constexpr double Gap = 5;
    constexpr double Segment = 4;
    constexpr double SegmentGap = 2;
    p.save();
    p.setPen(Qt::NoPen);
    int bar = 0;
    for (double x = 3; x + BarWidth <= kWidth; x += BarWidth + Gap, ++bar) {
        const double t = x / kWidth;
        const double wave = 0.5 + 0.28 * std::sin(bar * 0.55) + 0.16 * std::sin(bar * 1.71 + 1) +
                            0.1 * std::sin(bar * 3.3 + 2);
        const double height = 14 + 62 * std::clamp(wave, 0.05, 1.0);
        const QColor low = Mix(QColor(90, 50, 200), QColor(200, 50, 170), t);
        const QColor high = Mix(QColor(90, 200, 255), QColor(255, 120, 200), t);
        for (double y = kHeight - 3 - Segment; y > kHeight - 3 - height;
             y -= Segment + SegmentGap) {
            const double k = (kHeight - 3 - y) / 76.0;
            QColor c = Mix(low, high, k);
            c.setAlpha(int(70 - 28 * k));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, y, BarWidth, Segment), 1.2, 1.2);
        }
        // The peak marker floats a little above its bar.
        QColor peak = high;
        peak.setAlpha(60);
        p.setBrush(peak);
        p.drawRoundedRect(QRectF(x, kHeight - 3 - height - 8 - (bar % 3) * 3, BarWidth, 2.5), 1, 1);
    }
    p.restore();
}

// A music note beside the logo, with a glow of its own colour.
void PaintLogoNote(QPainter& p, const QPointF& centre, const QColor& colour) {
    QImage note = NewLayer(kWidth, 80);
    {
        QPainter np(&note);
        np.setRenderHint(QPainter::Antialiasing);
        PaintNote(np, centre, 36, colour);
    }
    QImage glow = note;
    Blur(glow, 4);
    p.drawImage(0, 0, glow);
    p.drawImage(0, 0, glow);
    QImage edge = note;
    {
        QPainter ep(&edge);
        ep.setCompositionMode(QPainter::CompositionMode_SourceIn);
        ep.fillRect(edge.rect(), QColor(44, 10, 70));
    }
    for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)}) {
        p.drawImage(d, edge);
    }
    p.drawImage(0, 0, note);
}

void PaintLogo(QPainter& p) {
    const QString name = QStringLiteral("Quizotune");
    QPainterPath text;
    text.addText(0, 0, PixelFont(QStringLiteral("Liberation Sans"), 64, true, true), name);
    const QRectF bounds = text.boundingRect();
    // The letters' box fills y 12..62; the outline and glow reach 8..66.
    const double scale = std::min(53.0 / bounds.height(), 470.0 / bounds.width());
    QTransform fit;
    fit.translate(kWidth / 2.0, 37);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath logo = fit.map(text);
    const QRectF box = logo.boundingRect();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    PaintGlow(p, logo, QColor(255, 90, 190, 150), 9);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(44, 10, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(logo);

    QLinearGradient gold(box.topLeft(), box.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 250, 200));
    gold.setColorAt(0.45, QColor(255, 200, 70));
    gold.setColorAt(0.55, QColor(250, 150, 40));
    gold.setColorAt(1.0, QColor(235, 70, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(logo);

    // A thin bright edge on the upper side of every letter.
    p.setClipPath(logo);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 240, 120), 1.4));
    p.drawPath(logo.translated(0, 1.6));
    p.restore();

    PaintLogoNote(p, QPointF(box.left() - 38, 38), QColor(110, 220, 255));
    PaintLogoNote(p, QPointF(box.right() + 34, 36), QColor(255, 120, 210));
}

// Keeps 24-bit gradients from banding: a fixed, barely visible noise.
void Dither(QImage& image) {
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x) {
            const int v = row[x] + int(random.bounded(3)) - 1;
            row[x] = uchar(std::clamp(v, 0, 255));
        }
    }
}

} // namespace

QImage DrawBackground() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        PaintSky(p);
        PaintSpotlights(p);
        PaintDust(p);
        PaintEqualiser(p);
        PaintLogo(p);
    }
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    Dither(out);
    LiftBlacks(out);
    return out;
}

} // namespace artgen
