#include "tools/artgen/Paint.h"
#include "tools/artgen/Pictograms.h"
#include "tools/artgen/Picture.h"

#include <QRadialGradient>

// bSingle, bMulti, bEditor: the main menu's three mode buttons, a picture and a word each.
// The menu stacks them at tops 220 and 300 (80 apart) and slides one up to top 100.
namespace artgen {
namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 70;
const Shape kBody = Pill(QRectF(7, 6, 326, 56));
const QPointF kMedal(kBody.rect.left() + 28, kBody.rect.center().y());
constexpr double kMedalRadius = 23;

enum class Symbol { Person, People, PenAndNote };

void PaintMedal(QPainter& p, const QColor& base, Look look) {
    // A dark, recessed disc at the left end that holds the picture.
    const QColor rim = Mix(base, Qt::white, look == Look::Hover ? 0.55 : 0.3);
    p.save();
    p.setPen(QPen(rim, 1.5));
    QRadialGradient well(kMedal + QPointF(0, -6), kMedalRadius * 1.3);
    well.setColorAt(0, Mix(base, kMatte, look == Look::Pressed ? 0.55 : 0.35));
    well.setColorAt(1, Mix(base, kMatte, 0.8));
    p.setBrush(well);
    p.drawEllipse(kMedal, kMedalRadius, kMedalRadius);
    p.restore();
}

void PaintSymbol(QPainter& p, Symbol symbol, const QColor& base, Look look) {
    const QColor ink = look == Look::Hover ? QColor(255, 250, 225) : QColor(236, 240, 255);
    const QColor edge = Mix(base, kMatte, 0.7);
    switch (symbol) {
    case Symbol::Person:
        PaintPerson(p, kMedal + QPointF(0, 2), 34, ink, edge);
        break;
    case Symbol::People:
        PaintPeople(p, kMedal + QPointF(0, 1), 27, ink, edge);
        break;
    case Symbol::PenAndNote:
        PaintNote(p, kMedal + QPointF(-6, 1), 32, ink);
        PaintPencil(p, kMedal + QPointF(3, 16), 33, 35);
        break;
    }
}

QImage DrawModeButton(const QString& word, Symbol symbol, const QColor& base) {
    return StackLooks(kWidth, kHeight, [&](QPainter& p, Look look) {
        PaintFace(p, kBody, FaceFor(base, look, 5), 3);
        PaintMedal(p, base, look);
        PaintSymbol(p, symbol, base, look);
        p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 27, true));
        const QRectF label(kMedal.x() + kMedalRadius + 8, kBody.rect.top(),
                           kBody.rect.right() - 18 - (kMedal.x() + kMedalRadius + 8),
                           kBody.rect.height());
        const QColor text = look == Look::Hover ? QColor(255, 255, 240) : QColor(246, 246, 255);
        PaintShadowText(p, label.translated(0, -1), Qt::AlignCenter, word, text,
                        Mix(base, kMatte, 0.85), 2);
    });
}

} // namespace

Pictures DrawMenuButtons() {
    using K = Picture::Kind;
    return {
        {QStringLiteral("bSingle.bmp"),
         DrawModeButton(QStringLiteral("Single Player"), Symbol::Person, QColor(30, 130, 240)),
         K::Button, QStringLiteral("one person: single player")},
        {QStringLiteral("bMulti.bmp"),
         DrawModeButton(QStringLiteral("Multi Player"), Symbol::People, QColor(170, 60, 220)),
         K::Button, QStringLiteral("several people: 2 to 8 players")},
        {QStringLiteral("bEditor.bmp"),
         DrawModeButton(QStringLiteral("Playlist Editor"), Symbol::PenAndNote,
                        QColor(220, 100, 20)),
         K::Button, QStringLiteral("a pen and a note: the playlist editor")},
    };
}

} // namespace artgen
