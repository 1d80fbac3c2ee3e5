#include "tools/artgen/Mockups.h"

#include "tools/artgen/Paint.h"

#include <QFontMetrics>
#include <QPainter>

#include <stdexcept>

namespace artgen {
namespace {

int LookHeight(const QImage& stack) {
    return stack.height() / kLookCount;
}

// Text as the program's shadowed-text routine draws it: shadow first, offset right and down,
// then the text, its top at y.
void ShadowText(QImage& target, const QFont& font, const QString& text, double x, double y,
                const QColor& colour, const QColor& shadow, int offset) {
    QPainter p(&target);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const QFontMetrics metrics(font);
    p.setPen(shadow);
    // drawText takes the baseline, so the ascent is added to turn the top edge y into it.
    p.drawText(QPointF(x + offset, y + offset + metrics.ascent()), text);
    p.setPen(colour);
    p.drawText(QPointF(x, y + metrics.ascent()), text);
}

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// A button with a caption, as a surface button paints one.
void PutCaptioned(QImage& target, int x, int y, const QImage& stack, int look,
                  const QString& caption) {
    PutButton(target, x, y, stack, look);
    const QFont font = PixelFont(QStringLiteral("Liberation Sans"), 19, true);
    const QFontMetrics metrics(font);
    const double cx = stack.width() / 2.0 - metrics.horizontalAdvance(caption) / 2.0;
    const double cy = LookHeight(stack) / 2.0 - metrics.height() / 2.0 - 2;
    ShadowText(target, font, caption, x + cx, y + cy, Qt::white, QColor(0, 0, 0), 2);
}

// A button the program draws (blue or red family), roughly as it paints one: the pictures'
// face, a third of its height round, over a soft shadow.
void PutDrawnButton(QImage& screen, const QRect& r, const QString& caption, bool red) {
    const QColor base = red ? QColor(215, 40, 45) : QColor(40, 90, 230);
    const QRectF body = QRectF(r).adjusted(1, 1, -1, -3);
    QPainter p(&screen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(4, 3, 14, 90));
    p.drawRoundedRect(body.translated(0, 2), body.height() / 3, body.height() / 3);
    PaintFace(p, Shape{body, body.height() / 3}, FaceFor(base, Look::Normal), 2);
    p.setFont(PixelFont(QStringLiteral("Liberation Sans"), 19, true));
    PaintShadowText(p, body.translated(0, -1), Qt::AlignCenter, caption, QColor(246, 246, 255),
                    Mix(base, kMatte, 0.85), 2);
}

void PutCredits(QImage& screen) {
    const QFont credits = PixelFont(QStringLiteral("Liberation Serif"), 11, false, true);
    const QString line = QStringLiteral("Programming by A. Coder, Graphics by the generator");
    // Subtracting half the text width from 400 centres the line on the screen; the other centred
    // texts use the same sum.
    ShadowText(screen, credits, line, 400 - TextWidth(credits, line) / 2.0, 73,
               QColor(140, 140, 230), QColor(0, 0, 0), 1);
}

QImage Background(const Pictures& pictures) {
    // RGB32 gives a 32-bit image that both QPainter and setPixel can write. Drawing on the result
    // leaves the picture in the list unchanged, since QImage detaches shared data before a write.
    return Find(pictures, QStringLiteral("Back.bmp")).convertToFormat(QImage::Format_RGB32);
}

void PutWindowButtons(QImage& screen, const Pictures& pictures) {
    const QImage& close = Find(pictures, QStringLiteral("X.bmp"));
    const QImage& minimise = Find(pictures, QStringLiteral("bMin.bmp"));
    const int closeLeft = screen.width() - close.width();
    PutButton(screen, closeLeft, 0, close, 0);
    // Sits 6 pixels left of the close button and 10 down, and uses look 1 so that the screen shows
    // two different looks side by side.
    PutButton(screen, closeLeft - minimise.width() - 6, 10, minimise, 1);
}

void PutGameTop(QImage& screen) {
    const QFont font = PixelFont(QStringLiteral("Liberation Serif"), 32);
    ShadowText(screen, font, QStringLiteral("Round 2 of 6"), 10, 85, QColor(250, 50, 50),
               QColor(50, 0, 50), 3);
    const QString score = QStringLiteral("84250");
    // The label and the number need separate calls because their colours differ. Measuring both
    // together first makes the pair end at x 790, 10 pixels from the right edge, however long the
    // number is.
    const int w = TextWidth(font, QStringLiteral("SCORE:") + score);
    ShadowText(screen, font, QStringLiteral("SCORE:"), 790 - w, 85, QColor(255, 0, 0),
               QColor(0, 0, 0), 3);
    ShadowText(screen, font, score, 790 - w + TextWidth(font, QStringLiteral("SCORE:")), 85,
               Qt::white, QColor(0, 0, 0), 3);
    const QString ask = QStringLiteral("What is the Title of this Song?");
    ShadowText(screen, font, ask, 400 - TextWidth(font, ask) / 2.0, 160, Qt::white, QColor(0, 0, 0),
               3);
    const QString player = QStringLiteral("Player 3");
    ShadowText(screen, font, player, 400 - TextWidth(font, player) / 2.0, 560, QColor(255, 0, 0),
               QColor(0, 0, 0), 2);
}

} // namespace

// Walks the list and returns the first exact match; the comparison is case-sensitive, so "BFF.BMP"
// and "BFF.bmp" are different names. The reference points into the list and is valid only as long
// as the list lives unchanged.
const QImage& Find(const Pictures& pictures, const QString& fileName) {
    for (const Picture& picture : pictures) {
        if (picture.fileName == fileName) {
            return picture.image;
        }
    }
    // Throwing stops the drawing at the first absent picture and names it, where a null image
    // would only leave a hole in the screen.
    throw std::runtime_error("no picture " + fileName.toStdString());
}

void PutButton(QImage& target, int x, int y, const QImage& stack, int look) {
    const int h = LookHeight(stack);
    // The stacks are 24-bit images; converting to RGB32 lets a scan line be read as one QRgb per
    // pixel.
    const QImage src = stack.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        // Rows and columns outside the target are skipped, so a button may hang over an edge.
        if (ty < 0 || ty >= target.height()) {
            continue;
        }
        // Looks follow each other from top to bottom: look 1 of a button 70 rows high starts at
        // source row 70. The look must be from 0 to LookCount - 1, or the row lies outside the
        // stack.
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(look * h + row));
        for (int col = 0; col < stack.width(); ++col) {
            const int tx = x + col;
            // RGB32 pixels carry 0xff in the top byte, so black is 0xff000000; masking that byte
            // off leaves 0 for pure black alone. A pixel of (0, 0, 1) would already be copied.
            if (tx >= 0 && tx < target.width() && (in[col] & 0xffffff) != 0) {
                target.setPixel(tx, ty, in[col]);
            }
        }
    }
}

QImage MockMenu(const Pictures& pictures) {
    QImage screen = Background(pictures);
    PutCredits(screen);
    const QImage& single = Find(pictures, QStringLiteral("bSingle.bmp"));
    const QImage& multi = Find(pictures, QStringLiteral("bMulti.bmp"));
    const QImage& editor = Find(pictures, QStringLiteral("bEditor.bmp"));
    const int left = 400 - single.width() / 2;
    PutButton(screen, left, 220, single, 0);
    PutButton(screen, left, 300, multi, 1);
    // The editor button is anchored to the bottom edge: 600 - 70 - 10 puts its top at 520.
    PutButton(screen, 400 - editor.width() / 2, 600 - LookHeight(editor) - 10, editor, 0);
    PutWindowButtons(screen, pictures);
    return screen;
}

QImage MockMenuChoice(const Pictures& pictures) {
    QImage screen = Background(pictures);
    PutCredits(screen);
    const QImage& multi = Find(pictures, QStringLiteral("bMulti.bmp"));
    PutButton(screen, 400 - multi.width() / 2, 100, multi, 1);
    const QFont label = PixelFont(QStringLiteral("Liberation Serif"), 24, true);
    const QFont small = PixelFont(QStringLiteral("Liberation Serif"), 11, false, true);
    const int left = 380 - TextWidth(small, QStringLiteral("Players:")) / 2;
    // Offset 0 with white for both colours draws the text twice in the same place, so no shadow is
    // seen.
    ShadowText(screen, label, QStringLiteral("Players:"), left, 175, Qt::white, Qt::white, 0);
    {
        QPainter p(&screen);
        // The box starts 4 pixels after the end of the label, measured in the label's own font.
        const QRect box(left + TextWidth(label, QStringLiteral("Players:")) + 4, 175, 60, 26);
        p.fillRect(box, Qt::white);
        p.setPen(QColor(120, 120, 120));
        // An outline from drawRect reaches one pixel past the rectangle's width and height, so it
        // is drawn one smaller to stay on the white box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setFont(PixelFont(QStringLiteral("Liberation Serif"), 19));
        p.setPen(QColor(0, 0, 0));
        p.drawText(box.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("2"));
    }
    PutDrawnButton(screen, QRect(200, 200, 400, 50), QStringLiteral("Normal Play"), false);
    // Starts 60 below the button above it, which leaves a gap of 10 between the two.
    PutDrawnButton(screen, QRect(200, 260, 400, 50), QStringLiteral("Betting"), false);
    PutDrawnButton(screen, QRect(300, 370, 200, 50), QStringLiteral("Back"), true);
    PutWindowButtons(screen, pictures);
    return screen;
}

QImage MockGameReady(const Pictures& pictures) {
    QImage screen = Background(pictures);
    PutGameTop(screen);
    const QImage& play = Find(pictures, QStringLiteral("bPlayBig.bmp"));
    // Centres one look on the middle of the screen: at 160 by 162 the button lands at (320, 219),
    // below the question line that starts at 160.
    PutButton(screen, 400 - play.width() / 2, 300 - LookHeight(play) / 2, play, 1);
    PutWindowButtons(screen, pictures);
    return screen;
}

QImage MockResult(const Pictures& pictures) {
    QImage screen = Background(pictures);
    const QFont big = PixelFont(QStringLiteral("Liberation Serif"), 43);
    const QFont font = PixelFont(QStringLiteral("Liberation Serif"), 32);
    const QString right = QStringLiteral("Correct!");
    ShadowText(screen, big, right, 400 - TextWidth(big, right) / 2.0, 180, QColor(255, 255, 0),
               QColor(0, 0, 0), 3);
    const QString time = QStringLiteral("You answered in 3.46 seconds");
    ShadowText(screen, font, time, 400 - TextWidth(font, time) / 2.0, 260, Qt::white,
               QColor(0, 0, 0), 3);
    const QString points = QStringLiteral("84,250 Points");
    ShadowText(screen, font, points, 400 - TextWidth(font, points) / 2.0, 310,
               QColor(120, 200, 255), QColor(0, 0, 0), 3);
    const QImage& cont = Find(pictures, QStringLiteral("BCont.bmp"));
    // At 220 by 54 this puts the button at (290, 536), with 10 rows free below it.
    PutButton(screen, 400 - cont.width() / 2, 600 - LookHeight(cont) - 10, cont, 1);
    PutWindowButtons(screen, pictures);
    return screen;
}

QImage MockGame(const Pictures& pictures) {
    QImage screen = Background(pictures);
    PutGameTop(screen);
    const QFont font = PixelFont(QStringLiteral("Liberation Serif"), 32);
    ShadowText(screen, font, QStringLiteral("TIME:"),
               400 - TextWidth(font, QStringLiteral("TIME:")), 85, QColor(0, 100, 250),
               QColor(0, 0, 0), 3);
    ShadowText(screen, font, QStringLiteral("03.46"), 400, 85, QColor(255, 0, 0),
               QColor(50, 0, 100), 3);
    const QImage& answer = Find(pictures, QStringLiteral("BGeneric.bmp"));
    // The first title is the longest and shows how a long caption sits on the button.
    const QString titles[] = {QStringLiteral("Midnight Train Through the Silver Valley"),
                              QStringLiteral("Dancing Queen"), QStringLiteral("Blue Monday"),
                              QStringLiteral("Yesterday")};
    int top = 220;
    for (int i = 0; i < 4; ++i) {
        // The second answer uses look 1, the third look 2 and the others look 0, so the looks can
        // be compared on one screen.
        PutCaptioned(screen, 400 - answer.width() / 2, top, answer,
                     i == 1   ? 1
                     : i == 2 ? 2
                              : 0,
                     titles[i]);
        // Each answer is 50 high plus a gap of 4, so the tops are 220, 274, 328 and 382 and the
        // last one ends at 432.
        top += LookHeight(answer) + 4;
    }
    const QImage& hint = Find(pictures, QStringLiteral("bHint.bmp"));
    PutButton(screen, 800 - 10 - hint.width(), 600 - LookHeight(hint) - 10, hint, 0);
    PutWindowButtons(screen, pictures);
    return screen;
}

QImage MockPlayer(const Pictures& pictures) {
    QImage panel =
        Find(pictures, QStringLiteral("PlayBack.bmp")).convertToFormat(QImage::Format_RGB32);
    {
        // The title box and track as the player draws them.
        QPainter p(&panel);
        // A width of 241 from x 10 ends at pixel 250, and a height of 25 from y 10 ends at 34; the
        // four lines below run exactly along those outermost pixels.
        p.fillRect(QRect(10, 10, 241, 25), QColor(20, 20, 20));
        p.setPen(QColor(50, 50, 200));
        p.drawLine(10, 10, 250, 10);
        p.drawLine(10, 10, 10, 34);
        p.setPen(QColor(0, 0, 100));
        p.drawLine(10, 34, 250, 34);
        p.drawLine(250, 10, 250, 34);
        p.setFont(PixelFont(QStringLiteral("Liberation Serif"), 13));
        p.setPen(QColor(50, 100, 50));
        // The dark green copy is offset by 3 both ways and drawn first, so it lies behind the
        // bright title as its shadow.
        p.drawText(QRect(13, 13, 241, 25), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Dancing Queen"));
        p.setPen(QColor(50, 255, 50));
        p.drawText(QRect(10, 10, 241, 25), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Dancing Queen"));
        p.setPen(QColor(200, 200, 200));
        p.drawLine(10, 45, 251, 45);
        // The slider is 15 high from y 38, which centres it on the track line at y 45.
        p.fillRect(QRect(90, 38, 5, 15), QColor(255, 120, 40));
    }
    const QImage& play = Find(pictures, QStringLiteral("bPlay.bmp"));
    const QImage& pause = Find(pictures, QStringLiteral("bPause.bmp"));
    const QImage& stop = Find(pictures, QStringLiteral("bStop.bmp"));
    const QImage& ff = Find(pictures, QStringLiteral("BFF.BMP"));
    const QImage& close = Find(pictures, QStringLiteral("X.bmp"));
    int x = 10;
    PutButton(panel, x, 55, play, 1);
    // The argument moves x on by the previous button's width before the call, so these lines
    // depend on their order: each button starts where the last one ended.
    PutButton(panel, x += play.width(), 55, pause, 0);
    PutButton(panel, x += pause.width(), 55, stop, 0);
    // Here x is not updated; the gap of 20 sets this button apart from the three that touch.
    PutButton(panel, x + stop.width() + 20, 55, ff, 2);
    PutButton(panel, panel.width() - close.width(), 0, close, 0);
    return panel;
}

} // namespace artgen
