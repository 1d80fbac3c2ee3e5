#include "UiFixture.h"

#include "host/Canvas.h"
#include "host/Rounding.h"
#include "ui/ApiDraw.h"

#include <QtTest>

#include <memory>

using namespace ApiDraw;
using fixture::countColor;
using fixture::pixelOf;
using ui::RGB;

namespace {

constexpr ui::Color Grey = RGB(128, 128, 128);
constexpr ui::Color Paper = RGB(10, 20, 30);

// An off-screen target filled with one colour.
std::unique_ptr<host::OffscreenCanvas> target(int width, int height, ui::Color fill = Paper) {
    auto canvas = std::make_unique<host::OffscreenCanvas>(width, height);
    canvas->Image().fill(ui::ToQRgb(fill));
    return canvas;
}

// Opens a context on the canvas for one test and closes it again.
struct Drawing {
    explicit Drawing(host::Canvas& canvas, Color pen = ui::kWhite, Color brush = ui::kBlack,
                     BkMode mode = Opaque) {
        BeginDraw(canvas.HDC(), PenSolid, pen, 1, brush, mode);
    }
    ~Drawing() { EndDraw(); }
};

QList<QPoint> pointsOf(host::Canvas& canvas, Color color) {
    QList<QPoint> points;
    for (int y = 0; y < canvas.Image().height(); ++y) {
        for (int x = 0; x < canvas.Image().width(); ++x) {
            if (pixelOf(canvas, x, y) == color) {
                points.append(QPoint(x, y));
            }
        }
    }
    return points;
}

} // namespace

// Qt Test runs the private slots one after another. A slot whose name ends in _data fills a table,
// and the slot of the same name without the ending then runs once for each row, reading it with
// QFETCH.
class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void colorsConvertBothWays();
    void blockCopyOperations_data();
    void blockCopyOperations();
    void blockCopyClipsToBothTargets();
    void blockCopyWithinOneTargetOverlapping();
    void stretchedCopyTakesNearestPixels();
    void pixelsOutsideReadAsNoColor();
    void fillBox_data();
    void fillBox();
    void oneLineLeavesOutItsEndPixel_data();
    void oneLineLeavesOutItsEndPixel();
    void dottedAndNullPens();
    void widePenIsCentredWithRoundEnds();
    void bevelBoxFramesTheClosedBox();
    void gradientStepsFromFirstColour();
    void gradientAboveItsBottomDrawsNothing();
    void textCellStartsAtThePoint();
    void shadowTextLeavesTextColourAndTransparency();
    void nestedContextReturnsToOuter();
    void routinesWithoutContextDoNothing();
};

void DrawingTest::colorsConvertBothWays() {
    QCOMPARE(RGB(1, 2, 3), 0x030201u);
    QCOMPARE(ui::ToQRgb(RGB(1, 2, 3)), 0xFF010203u);
    QCOMPARE(ui::FromQRgb(0xFF010203u), RGB(1, 2, 3));
    // As a Color, 0x123456 has red 0x56, green 0x34 and blue 0x12. The trip through QRgb swaps the
    // outer bytes twice and must drop the alpha byte on the way back.
    QCOMPARE(ui::FromQRgb(ui::ToQRgb(0x123456)), 0x123456u);
    std::uint8_t red = 0, green = 0, blue = 0;
    SplitColor(RGB(200, 100, 50), red, green, blue);
    QCOMPARE(int(red), 200);
    QCOMPARE(int(green), 100);
    QCOMPARE(int(blue), 50);
}

void DrawingTest::blockCopyOperations_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<uint>("destination");
    QTest::addColumn<uint>("source");
    QTest::addColumn<uint>("result");
    QTest::newRow("copy") << int(SRCCOPY) << 0x0F0F0Fu << 0x336699u << 0x336699u;
    // The operations work bit by bit on each channel: 0x0F & 0x33 = 0x03, 0x0F & 0x66 = 0x06, 0xF0
    // & 0x99 = 0x90. The next row joins the same bytes with OR to 0x3F, 0x6F and 0xF9.
    QTest::newRow("and") << int(SRCAND) << 0x0F0FF0u << 0x336699u << 0x030690u;
    QTest::newRow("or") << int(SRCPAINT) << 0x0F0FF0u << 0x336699u << 0x3F6FF9u;
    QTest::newRow("and with white keeps") << int(SRCAND) << 0x123456u << 0xFFFFFFu << 0x123456u;
    QTest::newRow("or with black keeps") << int(SRCPAINT) << 0x123456u << 0u << 0x123456u;
}

void DrawingTest::blockCopyOperations() {
    QFETCH(int, operation);
    QFETCH(uint, destination);
    QFETCH(uint, source);
    QFETCH(uint, result);
    auto to = target(4, 4, destination);
    auto from = target(4, 4, source);
    QVERIFY(BitBlt(to->HDC(), 1, 1, 2, 2, from->HDC(), 0, 0, RasterOp(operation)));
    QCOMPARE(pixelOf(*to, 1, 1), result);
    QCOMPARE(pixelOf(*to, 2, 2), result);
    QCOMPARE(pixelOf(*to, 0, 0), destination);
    QCOMPARE(pixelOf(*to, 3, 3), destination);
    // The image stays opaque RGB32.
    QCOMPARE(to->Image().pixel(1, 1) >> 24, 0xFFu);
}

void DrawingTest::blockCopyClipsToBothTargets() {
    auto to = target(10, 10, ui::kBlack);
    auto from = target(5, 5, ui::kWhite);
    // Half the block lies left of and above the destination, and past the source's end.
    QVERIFY(BitBlt(to->HDC(), -2, -3, 8, 8, from->HDC(), 1, 1, SRCCOPY));
    // Source columns 3 .. 4 and rows 4 .. 4 exist; they land at x 0 .. 1, y 0.
    QCOMPARE(pointsOf(*to, ui::kWhite), (QList<QPoint>{{0, 0}, {1, 0}}));

    auto other = target(10, 10, ui::kBlack);
    QVERIFY(BitBlt(other->HDC(), 8, 8, 5, 5, from->HDC(), -1, 0, SRCCOPY));
    // Source column -1 does not exist: the block starts one pixel later on both sides, and
    // the destination's edge ends it after one column and two rows.
    QCOMPARE(pointsOf(*other, ui::kWhite), (QList<QPoint>{{9, 8}, {9, 9}}));

    const std::uint32_t dead = target(2, 2)->HDC();
    QVERIFY(!BitBlt(to->HDC(), 0, 0, 2, 2, dead, 0, 0, SRCCOPY));
    QVERIFY(!BitBlt(to->HDC(), 0, 0, 2, 2, from->HDC(), 0, 0, RasterOp(0x00330008)));
}

void DrawingTest::blockCopyWithinOneTargetOverlapping() {
    auto canvas = target(6, 1);
    for (int x = 0; x < 6; ++x) {
        SetPixel(canvas->HDC(), x, 0, RGB(x, 0, 0));
    }
    QVERIFY(BitBlt(canvas->HDC(), 1, 0, 4, 1, canvas->HDC(), 0, 0, SRCCOPY));
    const QList<int> reds = {0, 0, 1, 2, 3, 5};
    for (int x = 0; x < 6; ++x) {
        QCOMPARE(ui::RedOf(GetPixel(canvas->HDC(), x, 0)), reds[x]);
    }
}

void DrawingTest::stretchedCopyTakesNearestPixels() {
    // A 2 by 2 tile in the middle of a larger source, scaled to 4 by 6.
    auto tile = target(4, 4, ui::kWhite);
    const QList<ui::Color> colors = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), Grey};
    for (int i = 0; i < 4; ++i) {
        SetPixel(tile->HDC(), 1 + i % 2, 1 + i / 2, colors[i]);
    }
    auto canvas = target(8, 8);
    QVERIFY(StretchBlt(canvas->HDC(), 2, 1, 4, 6, tile->HDC(), 1, 1, 2, 2));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 7;
            const ui::Color expected = inside ? colors[(x - 2) / 2 + 2 * ((y - 1) / 3)] : Paper;
            QCOMPARE(pixelOf(*canvas, x, y), expected);
        }
    }
}

void DrawingTest::pixelsOutsideReadAsNoColor() {
    auto canvas = target(3, 3, Grey);
    QCOMPARE(GetPixel(canvas->HDC(), 2, 2), Grey);
    QCOMPARE(GetPixel(canvas->HDC(), -1, 0), ui::kInvalidColor);
    QCOMPARE(GetPixel(canvas->HDC(), 3, 0), ui::kInvalidColor);
    QCOMPARE(GetPixel(canvas->HDC(), 0, 3), ui::kInvalidColor);
    QCOMPARE(GetPixel(0, 0, 0), ui::kInvalidColor);
    Drawing drawing(*canvas);
    PutPixel(1, 1, ui::kWhite);
    PutPixel(3, 1, ui::kWhite); // outside: nothing
    QCOMPARE(GetPixelColor(1, 1), ui::kWhite);
    QCOMPARE(GetPixelColor(-1, 1), ui::kInvalidColor);
    QCOMPARE(countColor(*canvas, canvas->Image().rect(), ui::kWhite), 1);
}

void DrawingTest::fillBox_data() {
    QTest::addColumn<QRectF>("box"); // as x1, y1 and x2, y2
    QTest::addColumn<QRect>("filled");
    // x2 and y2 are left out: x runs 2 .. 4 and y runs 3 .. 6, which makes 3 by 4 pixels. QRectF
    // keeps the two corners as given, even when the second lies before the first, so the reversed
    // rows below reach FillBox unsorted.
    QTest::newRow("whole numbers") << QRectF(QPointF(2, 3), QPointF(5, 7)) << QRect(2, 3, 3, 4);
    QTest::newRow("halves round to even")
        << QRectF(QPointF(0.5, 1.5), QPointF(4.5, 3.5)) << QRect(0, 2, 4, 2);
    QTest::newRow("clipped") << QRectF(QPointF(-3, -3), QPointF(2, 20)) << QRect(0, 0, 2, 10);
    QTest::newRow("x2 equals x1") << QRectF(QPointF(4, 1), QPointF(4, 8)) << QRect();
    QTest::newRow("x2 before x1") << QRectF(QPointF(6, 1), QPointF(3, 8)) << QRect();
    QTest::newRow("y2 before y1") << QRectF(QPointF(1, 6), QPointF(8, 2)) << QRect();
}

void DrawingTest::fillBox() {
    QFETCH(QRectF, box);
    QFETCH(QRect, filled);
    auto canvas = target(10, 10);
    {
        Drawing drawing(*canvas, ui::kWhite, Grey);
        FillBox(box.left(), box.top(), box.right(), box.bottom());
    }
    QCOMPARE(countColor(*canvas, canvas->Image().rect(), Grey), filled.width() * filled.height());
    QCOMPARE(countColor(*canvas, filled, Grey), filled.width() * filled.height());
}

void DrawingTest::oneLineLeavesOutItsEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("right") << QPoint(1, 2) << QPoint(4, 2) << QList<QPoint>{{1, 2}, {2, 2}, {3, 2}};
    // The pixel left out is the one at the end of the movement, not the rightmost: going left from
    // 4 to 1 paints 4, 3 and 2. Swapping the ends of a line to simplify drawing would therefore
    // change its pixels.
    QTest::newRow("left") << QPoint(4, 2) << QPoint(1, 2) << QList<QPoint>{{2, 2}, {3, 2}, {4, 2}};
    QTest::newRow("up") << QPoint(3, 4) << QPoint(3, 1) << QList<QPoint>{{3, 2}, {3, 3}, {3, 4}};
    QTest::newRow("diagonal up right")
        << QPoint(0, 3) << QPoint(3, 0) << QList<QPoint>{{2, 1}, {1, 2}, {0, 3}};
    // y is the longer direction, so there is one pixel per row and x moves by a quarter each time.
    // At y = 2 x is exactly 0.5, and the expected pixels settle that tie towards the end point, at
    // x = 1.
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4)
                           << QList<QPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}};
    QTest::newRow("to itself") << QPoint(2, 2) << QPoint(2, 2) << QList<QPoint>{};
    QTest::newRow("partly outside")
        << QPoint(-2, 0) << QPoint(2, 0) << QList<QPoint>{{0, 0}, {1, 0}};
}

void DrawingTest::oneLineLeavesOutItsEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);
    auto canvas = target(6, 6);
    Drawing drawing(*canvas, ui::kWhite);
    MoveToPoint(from.x(), from.y());
    LineToPoint(to.x(), to.y());
    QCOMPARE(pointsOf(*canvas, ui::kWhite), pixels);
}

void DrawingTest::dottedAndNullPens() {
    auto canvas = target(8, 3);
    Drawing drawing(*canvas);
    SetDrawPen(PenDot, ui::kWhite, 1);
    MoveToPoint(0, 0);
    LineToPoint(6, 0);
    SetDrawPen(PenNull, ui::kWhite, 1);
    MoveToPoint(0, 2);
    LineToPoint(6, 2);
    QCOMPARE(pointsOf(*canvas, ui::kWhite), (QList<QPoint>{{0, 0}, {2, 0}, {4, 0}}));
}

void DrawingTest::widePenIsCentredWithRoundEnds() {
    auto canvas = target(40, 20);
    {
        Drawing drawing(*canvas);
        SetDrawPen(PenSolid, Grey, 4);
        MoveToPoint(10, 10);
        LineToPoint(30, 10);
    }
    // A band four pixels high across the line, and the round end reaching past (30, 10).
    for (int y = 8; y <= 11; ++y) {
        QCOMPARE(pixelOf(*canvas, 20, y), Grey);
    }
    QCOMPARE(pixelOf(*canvas, 20, 7), Paper);
    QCOMPARE(pixelOf(*canvas, 20, 12), Paper);
    QCOMPARE(pixelOf(*canvas, 31, 10), Grey);
    // Take the cap as a circle of radius 2 about (30, 10). The centre of pixel (31, 10) is about
    // 1.6 away and inside, while the centre of (31, 8) is about 2.1 away and outside.
    QCOMPARE(pixelOf(*canvas, 31, 8), Paper); // rounded, not square
    QCOMPARE(pixelOf(*canvas, 34, 10), Paper);
}

void DrawingTest::bevelBoxFramesTheClosedBox() {
    auto canvas = target(14, 14);
    {
        Drawing drawing(*canvas);
        DrawBevelBox(ui::kWhite, ui::kBlack, Grey, 0, 0, 10, 10);
        // The fill brush and the dark pen stay current.
        FillBox(12, 12, 13, 13);
        MoveToPoint(12, 0);
        LineToPoint(13, 0);
    }
    QCOMPARE(pixelOf(*canvas, 10, 0), ui::kWhite);
    QCOMPARE(pixelOf(*canvas, 0, 9), ui::kWhite);
    QCOMPARE(pixelOf(*canvas, 0, 10), ui::kBlack);
    QCOMPARE(pixelOf(*canvas, 10, 10), ui::kBlack);
    QCOMPARE(pixelOf(*canvas, 5, 5), Grey);
    QCOMPARE(countColor(*canvas, QRect(1, 0, 10, 1), ui::kWhite), 10);  // top row 1 .. 10
    QCOMPARE(countColor(*canvas, QRect(0, 0, 1, 10), ui::kWhite), 10);  // left column 0 .. 9
    QCOMPARE(countColor(*canvas, QRect(0, 10, 10, 1), ui::kBlack), 10); // bottom row 0 .. 9
    QCOMPARE(countColor(*canvas, QRect(10, 1, 1, 10), ui::kBlack), 10); // right column 1 .. 10
    QCOMPARE(countColor(*canvas, QRect(1, 1, 9, 9), Grey), 81);
    QCOMPARE(pixelOf(*canvas, 11, 5), Paper);
    QCOMPARE(pixelOf(*canvas, 12, 12), Grey);
    QCOMPARE(pixelOf(*canvas, 12, 0), ui::kBlack);
}

void DrawingTest::gradientStepsFromFirstColour() {
    // 21 lines from RGB(0, 0, 0) towards RGB(210, 0, 0): a step of 10 per line. The first line
    // runs from the corner to itself, so the pixel (x, y) lies on line x + y + 1.
    auto canvas = target(20, 20);
    {
        Drawing drawing(*canvas);
        FillDiagonalGradient(5, 5, 15, 15, RGB(0, 0, 0), RGB(210, 0, 100));
        // The last pen stays: one step short of the second colour.
        MoveToPoint(0, 0);
        LineToPoint(1, 0);
    }
    QCOMPARE(pixelOf(*canvas, 0, 0), RGB(200, 0, 95));
    for (int y = 5; y <= 15; ++y) {
        for (int x = 5; x < 15; ++x) {
            const int line = (x - 5) + (y - 5) + 1;
            QCOMPARE(pixelOf(*canvas, x, y),
                     RGB(10 * line, 0, host::RoundToInt(100.0 / 21 * line)));
        }
    }
    // Nothing outside x 5 .. 14, y 5 .. 15.
    const int painted = 20 * 20 - countColor(*canvas, canvas->Image().rect(), Paper);
    QCOMPARE(painted, 10 * 11 + 1);
}

void DrawingTest::gradientAboveItsBottomDrawsNothing() {
    auto canvas = target(10, 10);
    const QImage before = canvas->Image().copy();
    Drawing drawing(*canvas);
    FillDiagonalGradient(0, 5, 8, 4, ui::kWhite, ui::kWhite);
    FillDiagonalGradient(0, 6, 8, 4, ui::kWhite, ui::kWhite);
    QCOMPARE(canvas->Image(), before);
}

void DrawingTest::textCellStartsAtThePoint() {
    auto canvas = target(120, 60, Grey);
    canvas->SetCanvasFont(fixture::crispFont(20));
    canvas->SetBackColor(ui::ToQRgb(Paper));
    const QFontMetrics metrics(fixture::crispFont(20));
    const QImage before = canvas->Image().copy();
    {
        Drawing drawing(*canvas, ui::kWhite, ui::kBlack, Transparent);
        SetDrawTextColor(ui::kWhite);
        PrintText(QStringLiteral("H"), 10.5, 20); // 10.5 rounds to 10
    }
    const QRect glyph = fixture::changedArea(before, canvas->Image());
    QVERIFY(!glyph.isEmpty());
    QVERIFY(glyph.left() >= 10 && glyph.left() <= 13);
    QVERIFY(glyph.top() >= 20 && glyph.top() <= 20 + metrics.ascent() - metrics.capHeight() + 1);
    QVERIFY(glyph.bottom() < 20 + metrics.ascent());
    QVERIFY(countColor(*canvas, glyph, ui::kWhite) > 10);
    QCOMPARE(countColor(*canvas, canvas->Image().rect(), Paper), 0); // transparent: no cell

    // Opaque: the cell is first filled with the target's background colour.
    auto opaque = target(120, 60, Grey);
    opaque->SetCanvasFont(fixture::crispFont(20));
    opaque->SetBackColor(ui::ToQRgb(Paper));
    {
        Drawing drawing(*opaque, ui::kWhite, ui::kBlack, Opaque);
        PrintText(QStringLiteral("H"), 10, 20);
    }
    const QRect cell(10, 20, metrics.horizontalAdvance(QStringLiteral("H")), metrics.height());
    const int glyphPixels = countColor(*opaque, cell, ui::kBlack); // text colour starts black
    QVERIFY(glyphPixels > 10);
    QCOMPARE(countColor(*opaque, cell, Paper), cell.width() * cell.height() - glyphPixels);
    QCOMPARE(countColor(*opaque, opaque->Image().rect(), Paper) + glyphPixels,
             cell.width() * cell.height());
}

void DrawingTest::shadowTextLeavesTextColourAndTransparency() {
    const ui::Color text = RGB(250, 200, 0);
    const ui::Color shadow = RGB(0, 0, 90);
    auto canvas = target(120, 60, Grey);
    canvas->SetCanvasFont(fixture::crispFont(24));
    canvas->SetBackColor(ui::ToQRgb(Paper));
    {
        Drawing drawing(*canvas, ui::kWhite, ui::kBlack, Opaque);
        DrawShadowText(QStringLiteral("I"), text, shadow, 10, 10, 3);
        PrintText(QStringLiteral("I"), 60, 10);
    }
    // The shadow shows three pixels right of the text's stem.
    const QRect first = QRect(0, 0, 50, 60);
    QVERIFY(countColor(*canvas, first, shadow) > 0);
    QVERIFY(countColor(*canvas, first, text) > 0);
    // Each text pixel of the first "I" has its shadow three pixels right and down, visible
    // right of the stem.
    QPoint right(-1, -1);
    for (const QPoint& at : pointsOf(*canvas, text)) {
        if (at.x() < 50 && at.x() > right.x()) {
            right = at;
        }
    }
    QCOMPARE(pixelOf(*canvas, right.x() + 3, right.y() + 3), shadow);
    // The next text comes in the text colour, without a cell.
    QVERIFY(countColor(*canvas, QRect(50, 0, 70, 60), text) > 0);
    QCOMPARE(countColor(*canvas, canvas->Image().rect(), Paper), 0);
}

void DrawingTest::nestedContextReturnsToOuter() {
    auto outer = target(8, 8);
    auto inner = target(8, 8);
    BeginDraw(outer->HDC(), PenSolid, ui::kWhite, 1, Grey, Opaque);
    SetDrawTextColor(RGB(1, 2, 3));
    {
        Drawing drawing(*inner, ui::kBlack, ui::kBlack);
        QCOMPARE(CurrentTarget(), inner->HDC());
        FillBox(0, 0, 8, 8);
    }
    QCOMPARE(CurrentTarget(), outer->HDC());
    FillBox(0, 0, 2, 2);
    MoveToPoint(0, 5);
    LineToPoint(3, 5);
    EndDraw();
    QCOMPARE(CurrentTarget(), 0u);
    QCOMPARE(countColor(*outer, outer->Image().rect(), Grey), 4);
    QCOMPARE(countColor(*outer, outer->Image().rect(), ui::kWhite), 3);
    QCOMPARE(countColor(*inner, inner->Image().rect(), ui::kBlack), 64);
}

void DrawingTest::routinesWithoutContextDoNothing() {
    auto canvas = target(8, 8);
    const QImage before = canvas->Image().copy();
    EndDraw(); // one too many: ignored
    FillBox(0, 0, 8, 8);
    MoveToPoint(0, 0);
    LineToPoint(7, 7);
    PutPixel(1, 1, ui::kWhite);
    PrintText(QStringLiteral("x"), 0, 0);
    FillDiagonalGradient(0, 0, 8, 8, ui::kWhite, ui::kWhite);
    QCOMPARE(GetPixelColor(1, 1), ui::kInvalidColor);
    QCOMPARE(canvas->Image(), before);
}

// The test class is defined in this source file, so the code moc generates for Q_OBJECT has to be
// included after it. Without that the program does not link.
QTEST_MAIN(DrawingTest)
#include "test_drawing.moc"
