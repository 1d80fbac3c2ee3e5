#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

#include <QRadialGradient>

// The game screen's buttons: the big Play button in the middle, the answers (the game writes
// a song title over each in white with a black shadow), Hint and Continue at the bottom.
namespace artgen {
namespace {

const QColor kGold(250, 160, 20);
const QColor kIndigo(70, 62, 190);
const QColor kViolet(150, 60, 210);
const QColor kTeal(20, 160, 120);

QImage DrawPlayBig() {
    const QPointF centre(80, 79);
    constexpr double Radius = 69;
    return StackLooks(160, 162, [&](QPainter& p, Look look) {
        PaintFace(p, Circle(centre, Radius), FaceFor(kGold, look, 8), 5);
        // A darker inner ring, as on a loudspeaker, frames the triangle.
        const Shape well = Circle(centre, Radius * 0.72);
        QRadialGradient cone(centre + QPointF(0, -18), Radius * 0.9);
        cone.setColorAt(0, Mix(kGold, Qt::white, look == Look::Hover ? 0.35 : 0.12));
        cone.setColorAt(1, Mix(kGold, kMatte, look == Look::Pressed ? 0.6 : 0.4));
        p.setPen(QPen(Mix(kGold, kMatte, 0.7), 2.5));
        p.setBrush(cone);
        p.drawPath(well.Path());
        const QColor ink = look == Look::Hover ? QColor(255, 255, 255) : QColor(255, 248, 230);
        WithShadow(p, QPointF(2, 3), Mix(kGold, kMatte, 0.8), ink,
                   [&](const QColor& c) { PaintPlayTriangle(p, centre, 54, c); });
    });
}

QImage DrawAnswer() {
    const Shape body = Pill(QRectF(4, 4, 512, 40));
    return StackLooks(520, 50, [&](QPainter& p, Look look) {
        Face face = FaceFor(kIndigo, look, 3);
        // Keep the face mid-dark on every look, so that a white title always reads on it.
        face.gloss *= 0.6;
        if (look == Look::Hover) {
            face.top = Mix(kIndigo, Qt::white, 0.3);
            face.bottom = Mix(kIndigo, kMatte, 0.05);
        }
        PaintFace(p, body, face, 3);
    });
}

QImage DrawContinue() {
    const Shape body = Pill(QRectF(5, 5, 210, 42));
    return StackLooks(220, 54, [&](QPainter& p, Look look) {
        PaintFace(p, body, FaceFor(kTeal, look, 4), 3);
        p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 23, true));
        const QColor ink = look == Look::Hover ? QColor(255, 255, 240) : QColor(244, 250, 255);
        const QColor shade = Mix(kTeal, kMatte, 0.85);
        PaintShadowText(p, QRectF(body.rect.left() + 16, body.rect.top(), 150, body.rect.height()),
                        Qt::AlignCenter, QStringLiteral("Continue"), ink, shade, 2);
        WithShadow(p, QPointF(1.5, 1.5), shade, ink, [&](const QColor& c) {
            PaintFastForward(p, QPointF(body.rect.right() - 34, body.rect.center().y()), 16, c);
        });
    });
}

QImage DrawHint() {
    // The words are the game's caption ("Hint" and the cost it takes), written right of the
    // badge; the pill leaves them room.
    const Shape body = Pill(QRectF(5, 5, 190, 42));
    const QPointF badge(body.rect.left() + 22, body.rect.center().y());
    return StackLooks(200, 54, [&](QPainter& p, Look look) {
        PaintFace(p, body, FaceFor(kViolet, look, 4), 3);
        // The gold "?" badge at the left end.
        Face disc = FaceFor(kGold, look, 0);
        disc.glow = QColor();
        PaintFace(p, Circle(badge, 16), disc, 2);
        p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 25, true));
        PaintShadowText(p, QRectF(badge.x() - 16, badge.y() - 16, 32, 32), Qt::AlignCenter,
                        QStringLiteral("?"), Mix(kViolet, kMatte, 0.55), QColor(255, 240, 200), 1);
    });
}

} // namespace

// Find looks pictures up by these exact names, upper and lower case included, so a rename here
// must be repeated where the mock screens ask for them.
Pictures DrawGameButtons() {
    using K = Picture::Kind;
    return {
        {QStringLiteral("bPlayBig.bmp"), DrawPlayBig(), K::Button,
         QStringLiteral("play the question's clip")},
        {QStringLiteral("BGeneric.bmp"), DrawAnswer(), K::Button,
         QStringLiteral("answer; the game writes the title on it")},
        {QStringLiteral("bHint.bmp"), DrawHint(), K::Button,
         QStringLiteral("hint: removes two wrong answers")},
        {QStringLiteral("BCont.bmp"), DrawContinue(), K::Button, QStringLiteral("continue")},
    };
}

} // namespace artgen
