// Drawing at the scale the windows are shown at: the routines take window pixels at every
// scale, a window pixel becomes a block of image pixels, and text is drawn at the size it is
// seen, so it stays sharp where a picture drawn at scale 1 and enlarged would be soft.

#include "host/Canvas.h"
#include "host/PictureArea.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using ui::RGB;

namespace {

using Draw = std::function<void(host::Canvas& target, host::Canvas& source)>;

// The window pixel (x, y) at the canvas's scale: every image pixel of its block, which must
// all be one colour; kInvalidColor where they differ.
ui::Color blockColor(const host::Canvas& canvas, int x, int y) {
    const QImage& image = canvas.Image();
    const double scale = canvas.Scale();
    const int left = canvas.ToImage(x), right = canvas.ToImage(x + 1);
    const int top = canvas.ToImage(y), bottom = canvas.ToImage(y + 1);
    const QRgb first = image.pixel(left, top);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            if (image.pixel(column, row) != first) {
                return ui::kInvalidColor;
            }
        }
    }
    Q_UNUSED(scale);
    return ui::FromQRgb(first);
}

// Share of the image's pixels that are neither near white nor near black: the soft rim of
// a text, which a sharp one keeps thin.
double greyShare(const QImage& image, const QRect& rect) {
    int grey = 0;
    int inked = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int level = qGray(image.pixel(x, y));
            inked += level < 200;
            grey += level > 55 && level < 200;
        }
    }
    return inked == 0 ? 1.0 : double(grey) / inked;
}

void drawText(host::OffscreenCanvas& canvas) {
    canvas.SetCanvasFont(host::MakeFont(QStringLiteral("DejaVu Sans"), 12));
    ApiDraw::BeginDraw(canvas.HDC(), ApiDraw::PenSolid, ui::kBlack, 1, ui::kWhite,
                       ApiDraw::Transparent);
    ApiDraw::FillBox(0, 0, 200, 40);
    ApiDraw::PrintText(QStringLiteral("Round 1 of 6, Quizotune"), 4, 8);
    ApiDraw::EndDraw();
}

} // namespace

class PaintScaleTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { host::SetPaintScale(1); }
    void routinesCoverTheSameWindowPixelsAtEveryScale_data();
    void routinesCoverTheSameWindowPixelsAtEveryScale();
    void textAtTwiceTheScaleIsSharperThanTheEnlargedPicture();
    void picturesKeepTheirTransparentBlackAndNoDarkRim();
    void aNewScaleBringsEveryCanvasToItKeepingWhatWasDrawn();
    void aPictureAreaShowsItsImagePixelForPixel();
};

void PaintScaleTest::routinesCoverTheSameWindowPixelsAtEveryScale_data() {
    QTest::addColumn<Draw>("draw");
    QTest::addColumn<double>("scale");
    const QList<QPair<const char*, Draw>> routines = {
        {"a box",
         [](host::Canvas& t, host::Canvas&) {
             ApiDraw::BeginDraw(t.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, RGB(200, 30, 40),
                                ApiDraw::Opaque);
             ApiDraw::FillBox(3, 2, 17.4, 11);
             ApiDraw::EndDraw();
         }},
        {"thin and dotted lines, a bevel",
         [](host::Canvas& t, host::Canvas&) {
             ApiDraw::BeginDraw(t.HDC(), ApiDraw::PenSolid, RGB(0, 255, 0), 1, ui::kBlack,
                                ApiDraw::Opaque);
             ApiDraw::MoveToPoint(1, 1);
             ApiDraw::LineToPoint(22, 13);
             ApiDraw::SetDrawPen(ApiDraw::PenDot, RGB(0, 0, 255), 1);
             ApiDraw::LineToPoint(2, 14);
             ApiDraw::DrawBevelBox(ui::kWhite, RGB(90, 90, 90), RGB(40, 40, 200), 8, 3, 20, 9);
             ApiDraw::EndDraw();
         }},
        {"pixels set",
         [](host::Canvas& t, host::Canvas&) {
             for (int i = 0; i < 20; ++i) {
                 ApiDraw::SetPixel(t.HDC(), i, (i * 7) % 15, RGB(i * 12, 255 - i * 12, 60));
             }
         }},
        {"block copies and a masked draw",
         [](host::Canvas& t, host::Canvas& s) {
             ApiDraw::BitBlt(t.HDC(), 2, 3, 10, 6, s.HDC(), 4, 1, ApiDraw::SRCCOPY);
             ApiDraw::BitBlt(t.HDC(), 9, 5, 8, 8, t.HDC(), 0, 0, ApiDraw::SRCCOPY);
             ApiDraw::DrawMasked(t.HDC(), 12, 1, 6, 6, s.HDC(), 0, 0, s.HDC(), 0, 8);
             ApiDraw::StretchBlt(t.HDC(), 0, 10, 12, 4, s.HDC(), 0, 0, 6, 2);
         }},
    };
    for (const double scale : {2.0, 3.0, 1.8}) {
        for (const auto& [name, draw] : routines) {
            // At a scale that is no whole number, the blocks of two places can differ by an
            // image pixel, so a copy may take an edge pixel from the neighbouring block.
            if (scale == 1.8 && QByteArray(name).contains("copies")) {
                continue;
            }
            QTest::addRow("%s at %g", name, scale) << draw << scale;
        }
    }
}

void PaintScaleTest::routinesCoverTheSameWindowPixelsAtEveryScale() {
    QFETCH(Draw, draw);
    QFETCH(double, scale);
    // A source of stripes with a mask below them: white where transparent.
    const auto fillSource = [](host::Canvas& source) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool transparent = y >= 8 && (x + y) % 3 == 0;
                ApiDraw::SetPixel(source.HDC(), x, y,
                                  y < 8 ? RGB(x * 15, y * 30, 100)
                                        : (transparent ? ui::kWhite : ui::kBlack));
            }
        }
    };
    host::OffscreenCanvas plainTarget(24, 16), plainSource(16, 16);
    fillSource(plainSource);
    draw(plainTarget, plainSource);
    // Read before the new scale resamples these canvases too.
    QList<ui::Color> expectedColors;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            expectedColors << ApiDraw::GetPixel(plainTarget.HDC(), x, y);
        }
    }

    host::SetPaintScale(scale);
    host::OffscreenCanvas target(24, 16), source(16, 16);
    QCOMPARE(target.Scale(), scale);
    QCOMPARE(target.Image().size(), QSize(target.ToImage(24), target.ToImage(16)));
    fillSource(source);
    draw(target, source);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const ui::Color expected = expectedColors[y * 24 + x];
            QCOMPARE(ApiDraw::GetPixel(target.HDC(), x, y), expected);
            if (blockColor(target, x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("the block of (%1, %2) is not all %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(expected, 6, 16)));
            }
        }
    }
    QCOMPARE(ApiDraw::GetPixel(target.HDC(), 24, 0), ui::kInvalidColor);
    QCOMPARE(ApiDraw::GetPixel(target.HDC(), -1, 0), ui::kInvalidColor);
}

void PaintScaleTest::textAtTwiceTheScaleIsSharperThanTheEnlargedPicture() {
    host::OffscreenCanvas plain(200, 40);
    drawText(plain);
    const QImage atOne = plain.Image().copy();
    const QImage enlarged = atOne.scaled(400, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    host::SetPaintScale(2);
    host::OffscreenCanvas sharp(200, 40);
    drawText(sharp);
    QCOMPARE(sharp.Image().size(), QSize(400, 80));
    const QRect text(0, 0, 400, 80);
    const double soft = greyShare(enlarged, text);
    const double crisp = greyShare(sharp.Image(), text);
    // The enlarged picture's rim is about twice as wide as the text drawn at its size.
    QVERIFY2(crisp < soft * 0.7, qPrintable(QStringLiteral("%1 vs %2").arg(crisp).arg(soft)));
    // At scale 1 the text is where it was, pixel for pixel.
    host::SetPaintScale(1);
    host::OffscreenCanvas again(200, 40);
    drawText(again);
    QCOMPARE(again.Image(), atOne);
}

void PaintScaleTest::picturesKeepTheirTransparentBlackAndNoDarkRim() {
    // A bright disc on pure black, as the buttons are drawn.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 180, 40));
        painter.drawEllipse(QRect(5, 5, 30, 30));
    }
    QCOMPARE(host::ScaledPicture(picture, 1, picture.size()), picture);
    const QImage scaled = host::ScaledPicture(picture, 2.5, QSize(100, 100));
    QCOMPARE(scaled.devicePixelRatio(), 2.5);
    int dark = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb pixel = scaled.pixel(x, y) & 0xffffff;
            dark += pixel != 0 && qGray(pixel) < 100;
        }
    }
    QCOMPARE(dark, 0);
    QCOMPARE(scaled.pixel(2, 2) & 0xffffff, 0u);
    QCOMPARE(scaled.pixel(50, 50), picture.pixel(20, 20));
}

void PaintScaleTest::aNewScaleBringsEveryCanvasToItKeepingWhatWasDrawn() {
    host::OffscreenCanvas canvas(30, 20);
    ApiDraw::BeginDraw(canvas.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, RGB(10, 200, 90),
                       ApiDraw::Opaque);
    ApiDraw::FillBox(0, 0, 15, 20);
    ApiDraw::EndDraw();
    host::SetPaintScale(2);
    QCOMPARE(canvas.Scale(), 2.0);
    QCOMPARE(canvas.Image().size(), QSize(60, 40));
    QCOMPARE(canvas.LogicalSize(), QSize(30, 20));
    QCOMPARE(ApiDraw::GetPixel(canvas.HDC(), 5, 10), RGB(10, 200, 90));
    QCOMPARE(ApiDraw::GetPixel(canvas.HDC(), 25, 10), ui::kBlack);
    host::SetPaintScale(1);
    QCOMPARE(canvas.Image().size(), QSize(30, 20));
    QCOMPARE(ApiDraw::GetPixel(canvas.HDC(), 5, 10), RGB(10, 200, 90));
}

void PaintScaleTest::aPictureAreaShowsItsImagePixelForPixel() {
    host::SetPaintScale(2);
    QWidget window;
    window.resize(100, 60);
    auto* area = new host::PictureArea(&window);
    area->setGeometry(10, 10, 50, 30);
    area->SetCanvasFont(host::MakeFont(QStringLiteral("DejaVu Sans"), 10));
    ApiDraw::BeginDraw(area->HDC(), ApiDraw::PenSolid, ui::kBlack, 1, ui::kWhite,
                       ApiDraw::Transparent);
    ApiDraw::FillBox(0, 0, 50, 30);
    ApiDraw::PrintText(QStringLiteral("Hint"), 2, 2);
    ApiDraw::EndDraw();
    QCOMPARE(area->Image().size(), QSize(100, 60));
    // Painted at its scale, the window shows the image's own pixels.
    QImage shown(100, 60, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    area->render(&shown);
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), area->Image());
}

QTEST_MAIN(PaintScaleTest)
#include "test_paintscale.moc"
