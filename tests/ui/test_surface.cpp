#include "UiFixture.h"

#include "../support/ScriptedInteraction.h"
#include "host/Form.h"
#include "host/Interaction.h"
#include "ui/ApiDraw.h"
#include "ui/Mous.h"
#include "ui/Surface.h"

#include <QtTest>

using fixture::pixelOf;
using ui::RGB;

class SurfaceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function and data row, so no
    // bitmap is carried over from one to the next.
    void init() { m_folder = std::make_unique<fixture::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void surfacesAreNumberedInCreationOrder();
    void sizeStaysTheCreationSize();
    void freedSurfacesHaveDeadHandles();
    void missingOrUnreadableBitmapEndsTheProgram_data();
    void missingOrUnreadableBitmapEndsTheProgram();
    void maskMakesOnlyPureBlackTransparent();
    void maskedDrawingShowsBackgroundWherePureBlack();
    void slideWithoutKeepingLeavesWindowAsItWas();
    void slideKeepingAtEndDrawsSpriteAtTheEnd();
    void slideSurvivesTickCounterWrap();
    void topMostMovesWindowToOrigin();

private:
    std::unique_ptr<fixture::ProgramFolder> m_folder;
};

void SurfaceTest::surfacesAreNumberedInCreationOrder() {
    c_Surface surf;
    QCOMPARE(surf.Count(), 0);
    const std::uint32_t first = surf.CreateSurface(0, 4, 3, QString());
    const std::uint32_t failed = surf.CreateSurface(0, 0, 5, QString());
    const std::uint32_t third = surf.CreateSurface(first, 7, 2, QString());
    QCOMPARE(surf.Count(), 3);
    QVERIFY(first != 0 && third != 0 && first != third);
    QCOMPARE(failed, 0u);
    QCOMPARE(surf.HDC(0), first);
    QCOMPARE(surf.HDC(1), 0u);
    QCOMPARE(surf.HDC(2), third);
    // The failed one keeps an empty record.
    QCOMPARE(surf.Width(1), 0);
    QCOMPARE(surf.Height(1), 0);
    QCOMPARE(surf.Width(2), 7);
    QCOMPARE(host::Canvas::FromHandle(third)->Image().size(), QSize(7, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, surf.Width(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, surf.HDC(-1));
}

void SurfaceTest::sizeStaysTheCreationSize() {
    QImage back(30, 20, QImage::Format_RGB32);
    back.fill(qRgb(1, 2, 3));
    QVERIFY(m_folder->saveBitmap(QStringLiteral("Images/Back.bmp"), back));
    c_Surface surf;
    // Names as the screens write them: "\" separators, any letter case, a leading "\".
    const std::uint32_t handle =
        surf.CreateSurface(0, 800, 600, QStringLiteral("images\\BACK.bmp"));
    QVERIFY(handle != 0);
    QCOMPARE(surf.Width(0), 800);
    QCOMPARE(surf.Height(0), 600);
    host::Canvas* canvas = host::Canvas::FromHandle(handle);
    QCOMPARE(canvas->Image().size(), QSize(30, 20));
    QCOMPARE(pixelOf(*canvas, 29, 19), RGB(1, 2, 3));

    surf.CreateSurface(0, 5, 5, QString());
    surf.LoadBmpToSurface(1, QStringLiteral("\\Images\\back.BMP"));
    QCOMPARE(surf.Width(1), 5);
    QCOMPARE(host::Canvas::FromHandle(surf.HDC(1))->Image().size(), QSize(30, 20));
}

void SurfaceTest::freedSurfacesHaveDeadHandles() {
    c_Surface surf;
    const std::uint32_t handle = surf.CreateSurface(0, 2, 2, QString());
    QVERIFY(host::Canvas::FromHandle(handle) != nullptr);
    surf.FreeSurfaces();
    QCOMPARE(surf.Count(), 1);
    QVERIFY(host::Canvas::FromHandle(handle) == nullptr);
    QCOMPARE(ApiDraw::GetPixel(handle, 0, 0), ui::kInvalidColor);
}

void SurfaceTest::missingOrUnreadableBitmapEndsTheProgram_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    // The content starts like a bitmap but cannot be decoded, so the file is found and only
    // reading it fails.
    QTest::newRow("not a picture") << QByteArray("BM this is not a bitmap");
}

void SurfaceTest::missingOrUnreadableBitmapEndsTheProgram() {
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
        QFile file(m_folder->path() + QStringLiteral("/Images/Broken.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ScopedInteraction scripted;
    c_Surface surf;
    // A good surface first, so the count at the end can show that the failed one added nothing.
    surf.CreateSurface(0, 4, 4, QString());
    // Stays 0 if no exception comes, which fails the comparison with 1 below.
    int code = 0;
    try {
        surf.CreateSurface(0, 4, 4, QStringLiteral("Images\\Broken.bmp"));
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    QCOMPARE(code, 1);
    QCOMPARE(scripted->messages.size(), 1);
    // The message has a forward slash where the call had a backslash: it shows the converted name.
    QVERIFY(scripted->messages[0].text.contains(QStringLiteral("Images/Broken.bmp")));
    QCOMPARE(scripted->messages[0].style, int(host::vbCritical));
    // The failed creation did not use up an index.
    QCOMPARE(surf.Count(), 1);
}

void SurfaceTest::maskMakesOnlyPureBlackTransparent() {
    c_Surface surf;
    const std::uint32_t handle = surf.CreateSurface(0, 4, 1, QString());
    const QList<ui::Color> colors = {ui::kBlack, 0x010000, ui::kWhite, RGB(1, 0, 0)};
    for (int x = 0; x < 4; ++x) {
        ApiDraw::SetPixel(handle, x, 0, colors[x]);
    }
    surf.CreateMask(0, ui::kBlack, ui::kBlack, ui::kWhite);
    const QList<ui::Color> mask = {ui::kWhite, ui::kBlack, ui::kBlack, ui::kBlack};
    for (int x = 0; x < 4; ++x) {
        QCOMPARE(ApiDraw::GetPixel(handle, x, 0), mask[x]);
    }
    // Any key and colours: the key becomes the replacement, everything else the other colour.
    surf.CreateMask(0, ui::kWhite, RGB(5, 5, 5), RGB(9, 9, 9));
    QCOMPARE(ApiDraw::GetPixel(handle, 0, 0), RGB(9, 9, 9));
    QCOMPARE(ApiDraw::GetPixel(handle, 1, 0), RGB(5, 5, 5));
}

void SurfaceTest::maskedDrawingShowsBackgroundWherePureBlack() {
    c_Surface surf;
    const std::uint32_t image = surf.CreateSurface(0, 3, 3, QString());
    const std::uint32_t mask = surf.CreateSurface(0, 3, 3, QString());
    // A sprite with a transparent centre column and a near-black pixel, which is opaque.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            ApiDraw::SetPixel(image, x, y, x == 1 ? ui::kBlack : RGB(200, 30, 60));
        }
    }
    ApiDraw::SetPixel(image, 0, 0, 0x010000);
    ApiDraw::BitBlt(mask, 0, 0, 3, 3, image, 0, 0, ApiDraw::SRCCOPY);
    surf.CreateMask(1, ui::kBlack, ui::kBlack, ui::kWhite);

    host::OffscreenCanvas window(5, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            ApiDraw::SetPixel(window.HDC(), x, y, RGB(10 * x, 10 * y, 77));
        }
    }
    ApiDraw::DrawMasked(window.HDC(), 1, 1, 3, 3, image, 0, 0, mask, 0, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool sprite = x >= 1 && x <= 3 && y >= 1 && y <= 3 && x != 2;
            ui::Color expected = sprite ? RGB(200, 30, 60) : RGB(10 * x, 10 * y, 77);
            if (x == 1 && y == 1) {
                expected = 0x010000;
            }
            QCOMPARE(pixelOf(window, x, y), expected);
        }
    }
}

namespace {

// A window with a pattern, and a 6 by 4 sprite set: image, mask and save buffer.
struct SlideScene {
    host::Form window;
    c_Surface surf;

    SlideScene() {
        window.SetClientSize(80, 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x) {
                ApiDraw::SetPixel(window.HDC(), x, y, RGB(3 * x, 6 * y, 40));
            }
        }
        surf.CreateSurface(window.HDC(), 6, 4, QString());
        surf.CreateSurface(window.HDC(), 6, 4, QString());
        surf.CreateSurface(window.HDC(), 6, 4, QString());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                ApiDraw::SetPixel(surf.HDC(0), x, y, x == 0 ? ui::kBlack : Sprite);
            }
        }
        ApiDraw::BitBlt(surf.HDC(1), 0, 0, 6, 4, surf.HDC(0), 0, 0, ApiDraw::SRCCOPY);
        surf.CreateMask(1, ui::kBlack, ui::kBlack, ui::kWhite);
    }
    void slide(double x1, double x2, int duration, bool keep) {
        ApiDraw::SlideSprite(window.HDC(), x1, 10, x2, 10, 6, 4, surf.HDC(0), 0, 0, surf.HDC(1), 0,
                             0, duration, surf.HDC(2), 0, 0, keep);
    }
    static constexpr ui::Color Sprite = RGB(255, 255, 1);
};

} // namespace

void SurfaceTest::slideWithoutKeepingLeavesWindowAsItWas() {
    SlideScene scene;
    const QImage before = scene.window.Image().copy();
    bool tickedDuringSlide = false;
    QTimer::singleShot(20, [&] { tickedDuringSlide = true; });
    QElapsedTimer clock;
    clock.start();
    scene.slide(-3, 70, 120, false);
    QVERIFY(clock.elapsed() >= 120);
    QVERIFY(tickedDuringSlide);
    QCOMPARE(scene.window.Image(), before);
}

void SurfaceTest::slideKeepingAtEndDrawsSpriteAtTheEnd() {
    SlideScene scene;
    const QImage before = scene.window.Image().copy();
    scene.slide(5, 30, 200, true);
    // Only the sprite changed the window: drawn once, at the end point, and no trail behind.
    // Its opaque columns start one pixel right of its left edge.
    const QRect drawn = fixture::changedArea(before, scene.window.Image());
    QCOMPARE(drawn.top(), 10);
    QCOMPARE(drawn.height(), 4);
    QCOMPARE(drawn.width(), 5);
    QCOMPARE(drawn.left() - 1, 30);
    QCOMPARE(fixture::countColor(scene.window, drawn, SlideScene::Sprite), 5 * 4);

    // A last frame that comes late (the clock a second on) still ends at the end point.
    {
        ScopedInteraction scripted;
        SlideScene late;
        const QImage lateBefore = late.window.Image().copy();
        QTimer::singleShot(0, [&] { scripted->advance(1000); });
        late.slide(5, 30, 200, true);
        QCOMPARE(fixture::changedArea(lateBefore, late.window.Image()).left() - 1, 30);
    }

    // No time to move in: straight to the end.
    SlideScene instant;
    instant.slide(5, 30, 0, true);
    QCOMPARE(fixture::pixelOf(instant.window, 31, 10), SlideScene::Sprite);
    QCOMPARE(fixture::pixelOf(instant.window, 6, 10), RGB(18, 60, 40));
}

void SurfaceTest::slideSurvivesTickCounterWrap() {
    ScopedInteraction scripted;
    // Put the millisecond counter 30 ms before it wraps around.
    const std::int64_t now = host::MonotonicMs();
    scripted->advance((std::int64_t(1) << 32) - 30 - (now % (std::int64_t(1) << 32)));
    QVERIFY(host::GetTickCount() > 0xFFFFFF00u);
    SlideScene scene;
    const QImage before = scene.window.Image().copy();
    QElapsedTimer clock;
    clock.start();
    scene.slide(0, 50, 100, false);
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(scene.window.Image(), before);
}

void SurfaceTest::topMostMovesWindowToOrigin() {
    host::Form window;
    window.SetClientSize(50, 40);
    window.move(30, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Mous::SetTopMost(window, true);
    QCOMPARE(window.pos(), QPoint(0, 0));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());
    QCOMPARE(window.size(), QSize(50, 40));
    window.move(30, 20);
    Mous::SetTopMost(window, false);
    QCOMPARE(window.pos(), QPoint(0, 0));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());

    QCursor::setPos(12, 34);
    QCOMPARE(Mous::CursorX(), 12);
    QCOMPARE(Mous::CursorY(), 34);
}

QTEST_MAIN(SurfaceTest)
#include "test_surface.moc"
