#include "host/Controls.h"
#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/WindowTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class HostWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void closeRequestLeavesTheWindowToItsScreen();
    void persistentImageSurvivesResizeAndHandleFindsIt();
    void keyPreviewSeesEachKeyOnceBeforeTheControl();
    void pictureAreaReportsButtonsHeldAndPosition();
    void windowReportsPressOnItsOwnBackground();
    void waitUntilReturnsWhenATimerSetsTheFlag();
    void waitingLoopsDeleteWhatTopLevelCodeLetGo();
    void pointerEnteringReportsAMove();
    void defaultButtonTakesEnterInAWindow();
    void windowTimerTicksOnlyWhileEnabledWithAnInterval();
    void windowNeverPlacedOpensCentred();
};

void HostWidgetsTest::closeRequestLeavesTheWindowToItsScreen() {
    host::Form form;
    form.SetClientSize(200, 100);
    form.show();
    QSignalSpy requested(&form, &host::Form::CloseRequested);
    QVERIFY(!form.close());
    QCOMPARE(requested.count(), 1);
    QVERIFY(form.isVisible());
}

void HostWidgetsTest::persistentImageSurvivesResizeAndHandleFindsIt() {
    host::Form form;
    form.SetClientSize(50, 40);
    form.Image().setPixel(10, 10, qRgb(1, 2, 3));
    form.SetClientSize(80, 60);
    QCOMPARE(form.Image().size(), QSize(80, 60));
    QCOMPARE(form.Image().pixel(10, 10), qRgb(1, 2, 3));
    QCOMPARE(host::Canvas::FromHandle(form.HDC()), static_cast<host::Canvas*>(&form));
    const std::uint32_t handle = form.HDC();
    {
        host::PictureArea area(&form);
        QVERIFY(area.HDC() != handle);
        QCOMPARE(host::Canvas::FromHandle(area.HDC()), static_cast<host::Canvas*>(&area));
    }
    QCOMPARE(host::Canvas::FromHandle(handle + 1), nullptr);
}

void HostWidgetsTest::keyPreviewSeesEachKeyOnceBeforeTheControl() {
    host::Form form;
    form.SetClientSize(200, 100);
    host::TextBox box(&form, 5);
    form.SetKeyPreview(true);
    form.show();
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy down(&form, &host::Form::KeyDown);
    QSignalSpy changed(&box, &host::TextBox::Change);
    QTest::keyClicks(&box, "abcdefg");
    QCOMPARE(down.count(), 7);
    QCOMPARE(down.first().at(0).toInt(), int(Qt::Key_A));
    QCOMPARE(box.text(), QString("abcde")); // the maximum length holds
    QCOMPARE(changed.count(), 5);
}

void HostWidgetsTest::pictureAreaReportsButtonsHeldAndPosition() {
    host::Form form;
    form.SetClientSize(200, 100);
    host::PictureArea area(&form);
    area.setGeometry(20, 10, 50, 40);
    form.show();
    QSignalSpy pressed(&area, &host::PictureArea::MouseDown);
    QSignalSpy released(&area, &host::PictureArea::MouseUp);
    QTest::mousePress(&area, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    QTest::mouseRelease(&area, Qt::RightButton, Qt::ShiftModifier, QPoint(6, 8));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed[0], (QVariantList{int(host::RightButton), 1, 5.0, 7.0}));
    QCOMPARE(released[0], (QVariantList{int(host::RightButton), 1, 6.0, 8.0}));
}

void HostWidgetsTest::windowReportsPressOnItsOwnBackground() {
    // The preview player starts dragging itself from a press on its background.
    host::Form form;
    form.SetClientSize(200, 100);
    host::PictureArea area(&form);
    area.setGeometry(20, 10, 50, 40);
    form.show();
    QSignalSpy pressed(&form, &host::Form::MouseDown);
    QTest::mousePress(&form, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 70));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 70));
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed[0], (QVariantList{int(host::LeftButton), 2, 150.0, 70.0}));
}

void HostWidgetsTest::waitUntilReturnsWhenATimerSetsTheFlag() {
    bool done = false;
    QTimer::singleShot(50, [&done] { done = true; });
    QElapsedTimer clock;
    clock.start();
    host::WaitUntil([&done] { return done; });
    QVERIFY(done);
    QVERIFY(clock.elapsed() >= 40);
}

void HostWidgetsTest::waitingLoopsDeleteWhatTopLevelCodeLetGo() {
    // The program waits in its own loops, never in exec(): what its top-level code hands to
    // deleteLater() goes at its next wait, and what a handler lets go outlives the handler's
    // own nested wait.
    QPointer<QObject> fromTop = new QObject;
    fromTop->deleteLater();
    QPointer<QObject> fromHandler = new QObject;
    bool aliveInNestedWait = false;
    bool done = false;
    QTimer::singleShot(0, [&] {
        fromHandler->deleteLater();
        host::WaitMilliseconds(20);
        aliveInNestedWait = !fromHandler.isNull();
        done = true;
    });
    host::WaitUntil([&] { return done; });
    host::DoEvents();
    QVERIFY(aliveInNestedWait);
    QVERIFY(fromHandler.isNull());
    QVERIFY(fromTop.isNull());
}

void HostWidgetsTest::pointerEnteringReportsAMove() {
    // A window shown under a resting pointer, or moved there, hears only the entry: the area
    // reports it as a move, so that what lies under the pointer lights up at once.
    host::Form form;
    form.SetClientSize(200, 100);
    host::PictureArea area(&form);
    area.setGeometry(20, 10, 50, 40);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy moved(&area, &host::PictureArea::MouseMove);
    const QPointF at(7, 9);
    QEnterEvent enter(at, area.mapTo(&form, at), area.mapToGlobal(at));
    QApplication::sendEvent(&area, &enter);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved[0].at(0).toInt(), 0); // no button held
    QCOMPARE(moved[0].at(2).toDouble(), 7.0);
    QCOMPARE(moved[0].at(3).toDouble(), 9.0);
}

void HostWidgetsTest::defaultButtonTakesEnterInAWindow() {
    host::Form form;
    form.SetClientSize(300, 100);
    host::TextBox box(&form);
    host::CommandButton apply(&form, QStringLiteral("&Apply"), true);
    host::CommandButton other(&form, QStringLiteral("&Other"));
    apply.move(100, 0);
    other.move(200, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy applied(&apply, &QPushButton::clicked);
    QSignalSpy otherClicked(&other, &QPushButton::clicked);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    QTRY_COMPARE(applied.count(), 1);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(applied.count(), 2);
    // A command button that has the focus takes Enter itself.
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_Return);
    QTRY_COMPARE(otherClicked.count(), 1);
    QCOMPARE(applied.count(), 2);
    // The accelerator: Alt and the letter after "&".
    QTest::keyClick(&box, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(applied.count(), 3);
}

void HostWidgetsTest::windowTimerTicksOnlyWhileEnabledWithAnInterval() {
    host::WindowTimer timer;
    QSignalSpy ticks(&timer, &host::WindowTimer::Tick);
    // A new timer is enabled with interval 0: silent.
    QVERIFY(timer.Enabled());
    QCOMPARE(timer.Interval(), 0);
    QTest::qWait(40);
    QCOMPARE(ticks.count(), 0);

    timer.SetInterval(10);
    QTRY_VERIFY(ticks.count() >= 2);
    // Interval 0 stops it, as the preview player's Stop does.
    timer.SetInterval(0);
    ticks.clear();
    QTest::qWait(40);
    QCOMPARE(ticks.count(), 0);

    timer.SetInterval(10);
    timer.SetEnabled(false);
    QTest::qWait(40);
    QCOMPARE(ticks.count(), 0);
    timer.SetEnabled(true);
    QTRY_VERIFY(ticks.count() >= 1);
    QCOMPARE(timer.Interval(), 10);
}

void HostWidgetsTest::windowNeverPlacedOpensCentred() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    host::Form unplaced;
    unplaced.SetClientSize(200, 100);
    unplaced.show();
    // As much screen left and above as right and below.
    QCOMPARE(unplaced.pos() - screen.topLeft(),
             screen.bottomRight() - unplaced.geometry().bottomRight());
    unplaced.hide();
    unplaced.move(10, 20); // placed by its screen, say after a drag: shown where it was put
    unplaced.show();
    QCOMPARE(unplaced.pos(), QPoint(10, 20));

    // Larger than the screen: its top and its right edge, with the close button at the top
    // right corner, stay on the screen.
    host::Form large;
    large.SetClientSize(screen.width() + 100, screen.height() + 60);
    large.show();
    QCOMPARE(large.pos(), QPoint(screen.left() - 100, screen.top()));
    QCOMPARE(large.geometry().topRight(), screen.topRight());

    host::Form placed;
    placed.SetClientSize(200, 100);
    placed.move(0, 0);
    placed.show();
    QCOMPARE(placed.pos(), QPoint(0, 0));
}

QTEST_MAIN(HostWidgetsTest)
#include "test_host_widgets.moc"
