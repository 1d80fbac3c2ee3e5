#include "host/Form.h"
#include "host/FullScreen.h"
#include "host/PictureArea.h"
#include "host/Settings.h"

#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

// Full screen: the stage scales the program's windows, and the pointer and keys still reach
// what lies under them in the windows' own pixels.
class FullScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup();
    void pictureFillsTheMostItCanCentred_data();
    void pictureFillsTheMostItCanCentred();
    void clickOnTheScaledWindowReachesTheAreaUnderIt();
    void windowsGoOntoTheStageAndBackAndF11Toggles();
    void theStageShowsTheWindowsImagesPixelForPixel();
    void anAreaCoversItsPlaceAtAScaleThatIsNotWhole();
    void f11IsKeptForTheNextStart();
};

namespace {

struct Clicks : QObject {
    QList<QPointF> downs;
    void Down(int, int, double x, double y) { downs.append({x, y}); }
};

struct KeyRecorder : QObject {
    explicit KeyRecorder(QList<int>& keys) : mKeys(keys) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            mKeys.append(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }
    QList<int>& mKeys;
};

} // namespace

void FullScreenTest::cleanup() {
    host::SetFullScreen(false);
}

void FullScreenTest::pictureFillsTheMostItCanCentred_data() {
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QRectF>("picture");
    QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << QRectF(240, 0, 1440, 1080);
    QTest::newRow("1280 x 800") << QSizeF(1280, 800) << QRectF(320 / 3.0, 0, 3200 / 3.0, 800);
    QTest::newRow("3840 x 2160") << QSizeF(3840, 2160) << QRectF(480, 0, 2880, 2160);
    QTest::newRow("1024 x 768, same shape") << QSizeF(1024, 768) << QRectF(0, 0, 1024, 768);
    QTest::newRow("portrait") << QSizeF(600, 1000) << QRectF(0, 275, 600, 450);
    QTest::newRow("smaller than the picture") << QSizeF(400, 400) << QRectF(0, 50, 400, 300);
    QTest::newRow("no screen") << QSizeF(0, 0) << QRectF();
}

void FullScreenTest::pictureFillsTheMostItCanCentred() {
    QFETCH(QSizeF, screen);
    QFETCH(QRectF, picture);
    const QRectF fitted = host::FittedPicture(screen, QSizeF(800, 600));
    QCOMPARE(fitted.left(), picture.left());
    QCOMPARE(fitted.top(), picture.top());
    QCOMPARE(fitted.width(), picture.width());
    QCOMPARE(fitted.height(), picture.height());
}

void FullScreenTest::clickOnTheScaledWindowReachesTheAreaUnderIt() {
    host::Form form;
    form.SetClientSize(800, 600);
    auto* area = new host::PictureArea(&form);
    area->setGeometry(100, 200, 50, 40);
    Clicks clicks;
    connect(area, &host::PictureArea::MouseDown, &clicks, &Clicks::Down);
    form.show();

    host::SetFullScreen(true);
    host::Stage* stage = host::CurrentStage();
    QVERIFY(stage);
    QVERIFY(form.graphicsProxyWidget());
    // The offscreen screen is small; the stage is given the size of a television.
    stage->setWindowState(Qt::WindowNoState);
    stage->resize(1920, 1080);
    QCoreApplication::processEvents();
    QCOMPARE(stage->PictureRect(), QRectF(240, 0, 1440, 1080));

    // Scale 1.8 from a left edge at 240: the area's (25, 20) lies at (465, 396).
    QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, QPoint(465, 396));
    QCOMPARE(clicks.downs.size(), 1);
    QVERIFY(qAbs(clicks.downs[0].x() - 25) <= 1);
    QVERIFY(qAbs(clicks.downs[0].y() - 20) <= 1);
    QVERIFY(area->IsTopmostAt(25, 20));

    // Where the area would be unscaled, and on the black margin, nothing is hit.
    QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, QPoint(125, 220));
    QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, QPoint(1800, 396));
    QCOMPARE(clicks.downs.size(), 1);

    // The picture is painted scaled: the area's pixels come out 1.8 times as large.
    area->Image().fill(qRgb(255, 0, 0));
    area->update();
    const QImage shot = stage->grab().toImage();
    QCOMPARE(shot.pixelColor(241 + 180, 360 + 2), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(240 + 270 - 2, 432 - 2), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(100, 500), QColor(0, 0, 0));
}

void FullScreenTest::windowsGoOntoTheStageAndBackAndF11Toggles() {
    host::Form first;
    first.SetClientSize(800, 600);
    first.show();
    QVERIFY(!host::IsFullScreen());

    QTest::keyClick(&first, Qt::Key_F11);
    QVERIFY(host::IsFullScreen());
    QVERIFY(first.graphicsProxyWidget());
    QVERIFY(first.isVisible());

    // A window shown while full screen is on goes onto the stage, in front, and takes keys.
    host::Form second;
    second.SetClientSize(800, 600);
    auto* box = new QLineEdit(&second);
    second.show();
    QVERIFY(second.graphicsProxyWidget());
    QVERIFY(second.graphicsProxyWidget()->zValue() > first.graphicsProxyWidget()->zValue());
    host::Stage* stage = host::CurrentStage();
    stage->activateWindow();
    // Keys reach the window in front even when nothing on it has the focus.
    QList<int> windowKeys;
    KeyRecorder recorder(windowKeys);
    second.installEventFilter(&recorder);
    QTest::keyClick(stage, Qt::Key_B);
    QTest::keyClick(stage, Qt::Key_Tab);
    QTest::keyClick(stage, Qt::Key_C);
    QCOMPARE(windowKeys, (QList<int>{Qt::Key_B, Qt::Key_Tab, Qt::Key_C}));
    box->setFocus();
    QList<int> keys;
    second.SetKeyPreview(true);
    connect(&second, &host::Form::KeyDown, this,
            [&keys](int key, Qt::KeyboardModifiers) { keys.append(key); });
    QTest::keyClick(stage->viewport(), Qt::Key_A);
    QCOMPARE(keys, QList<int>{Qt::Key_A});

    // A window of its own, such as a dialog, stays in front of the stage.
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.show();
    QVERIFY(dialog.windowHandle());
    QCOMPARE(dialog.windowHandle()->transientParent(), stage->windowHandle());
    QVERIFY(!dialog.graphicsProxyWidget());
    dialog.hide();

    QTest::keyClick(stage->viewport(), Qt::Key_F11);
    QVERIFY(!host::IsFullScreen());
    for (host::Form* form : {&first, &second}) {
        QVERIFY2(!form->graphicsProxyWidget(), form == &first ? "first" : "second");
        QVERIFY(form->isVisible());
        QVERIFY(form->isWindow());
    }
}

void FullScreenTest::theStageShowsTheWindowsImagesPixelForPixel() {
    host::Form form;
    form.SetClientSize(800, 600);
    form.show();
    host::SetFullScreen(true);
    host::Stage* stage = host::CurrentStage();
    stage->setWindowState(Qt::WindowNoState);
    stage->resize(1920, 1080);
    QCoreApplication::processEvents();
    // 1080 / 600: the window's image holds 1.8 image pixels to each of its own.
    QCOMPARE(host::PaintScale(), 1.8);
    QCOMPARE(form.Image().size(), QSize(1440, 1080));
    {
        QPainter painter(&form.Image());
        painter.fillRect(QRect(0, 0, 800, 600), QColor(20, 30, 90));
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        painter.drawText(QPoint(100, 300), QStringLiteral("Round 1 of 6"));
        painter.drawLine(QPointF(10, 10), QPointF(790, 590));
    }
    form.update();
    const QImage shot = stage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage image = form.Image().copy();
    image.setDevicePixelRatio(1);
    QCOMPARE(shot.copy(240, 0, 1440, 1080), image);

    host::SetFullScreen(false);
    QCOMPARE(host::PaintScale(), 1.0);
    QCOMPARE(form.Image().size(), QSize(800, 600));
}

void FullScreenTest::anAreaCoversItsPlaceAtAScaleThatIsNotWhole() {
    host::Form form;
    form.SetClientSize(800, 600);
    form.Image().fill(qRgb(20, 30, 90));
    // The time display's place: at 800 / 600 its bottom edge falls inside an image pixel.
    auto* area = new host::PictureArea(&form);
    area->setGeometry(400, 85, 120, 52);
    form.show();
    host::SetFullScreen(true);
    host::Stage* stage = host::CurrentStage();
    stage->setWindowState(Qt::WindowNoState);
    stage->resize(1280, 800);
    QCoreApplication::processEvents();
    area->Image().fill(qRgb(200, 200, 200));
    area->update();
    const QImage shot = stage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF place = stage->PictureRect();
    const double scale = place.width() / 800;
    const int left = int(place.x() + 410 * scale);
    // From the area's first image row to the window's first row under it: no black between.
    for (int y = int(85 * scale) + 1; y <= int(137 * scale) + 1; ++y) {
        QVERIFY2(shot.pixel(left, y) != qRgb(0, 0, 0), qPrintable(QString::number(y)));
    }
    host::SetFullScreen(false);
}

void FullScreenTest::f11IsKeptForTheNextStart() {
    host::Form form;
    form.SetClientSize(800, 600);
    form.show();
    const auto saved = [] {
        return host::GetSetting(QStringLiteral("Quizotune"), QStringLiteral("Display"),
                                QStringLiteral("FullScreen"));
    };
    QTest::keyClick(&form, Qt::Key_F11);
    QCOMPARE(saved(), QStringLiteral("1"));
    QTest::keyClick(host::CurrentStage()->viewport(), Qt::Key_F11);
    QVERIFY(!host::IsFullScreen());
    QCOMPARE(saved(), QStringLiteral("0"));
}

QTEST_MAIN(FullScreenTest)
#include "test_fullscreen.moc"
