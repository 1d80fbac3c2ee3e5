#include "PicListFixture.h"

#include "../support/ScriptedInteraction.h"
#include "host/Rounding.h"
#include "host/Units.h"
#include "ui/PicListLayout.h"
#include "ui/PicListSort.h"

#include <QWheelEvent>
#include <QtTest>

using namespace fixture;
using namespace ui::piclist;

// Qt Test runs the private slots as separate tests, after initTestCase. The tests build their own
// list and share no members, so one can run alone or be moved without upsetting the others.
class PicListInputTest : public QObject {
    Q_OBJECT

private slots:
    // Sends QStandardPaths to test locations for the whole run, so that nothing here reads or
    // writes the user's real settings folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void hoverRedrawsOnlyTheRowsThatChange();
    void trackPressJumps();
    void heldArrowRepeatsUntilReleased();
    void arrowReleasedOutsideTheAreaStops();
    void thumbDragFollowsThePointer();
    void wheelScrolls();
    void headerPressEvents();
    void lineButtonEvents();
    void doubleClicks();
    void keysMoveTheSelection();
    void modifierKeysAreTracked();
    void pressCarriesTheModifiersHeld();
    void keysNeedTheKeyboardFlag();
    void subHeaderEditing();
};

void PicListInputTest::hoverRedrawsOnlyTheRowsThatChange() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.cells.clear();

    const QPointF two = rowPoint(2, 150);
    screen.move(two.x(), two.y());
    QCOMPARE(screen.owner.printedLines(), (QList<int>{2, 0}));
    QCOMPARE(screen.pixel(two.x(), two.y()), DefaultColors()[HoverFill]);

    screen.owner.cells.clear();
    screen.move(two.x() - 100, two.y() + 1);
    QVERIFY(screen.owner.cells.isEmpty());

    const QPointF three = rowPoint(3, 150);
    screen.move(three.x(), three.y());
    QCOMPARE(screen.owner.printedLines(), (QList<int>{2, 3, 0}));
    QCOMPARE(screen.pixel(two.x(), two.y()), DefaultColors()[NormalFill]);
    QCOMPARE(screen.pixel(three.x(), three.y()), DefaultColors()[HoverFill]);

    // Over the selected line the selected look wins.
    const QPointF zero = rowPoint(0, 150);
    screen.move(zero.x(), zero.y());
    QCOMPARE(screen.pixel(zero.x(), zero.y()), DefaultColors()[SelectedFill]);

    // Leaving the area takes the hovered looks away.
    screen.move(three.x(), three.y());
    emit screen.area->MouseMove(0, 0, -1, -1);
    QCOMPARE(screen.pixel(three.x(), three.y()), DefaultColors()[NormalFill]);
    QVERIFY(!screen.area->HasCapture());
}

void PicListInputTest::trackPressJumps() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    const double max = screen.list->ScrollerMax();
    // The 48 is three 16-pixel tiles: both arrows and the fixed part of the thumb. The rest of the
    // 300 pixels is shared out over the scroller's values.
    const double scale = (300.0 - 48) / max;
    screen.owner.cells.clear();
    screen.press(392, 150);
    // The jump is measured from half the header height. With a maximum of 25 and a header bottom
    // of 30, scale is 252 / 25 = 10.08 and a press at 150 gives (150 - 15) / 10.08 = 13.39, so
    // value 13.
    const int expected = host::RoundToInt((150 - headerBottom() / 2.0) / scale);
    QCOMPARE(screen.list->ScrollerValue(), expected);
    // Scroller values start at 1 and lines at 0, so the top shown line is the value less one.
    QCOMPARE(screen.owner.printedLines().first(), expected - 1);
    screen.move(392, 250); // dragging over the track jumps again
    QCOMPARE(screen.list->ScrollerValue(),
             std::min(int(max), host::RoundToInt((250 - headerBottom() / 2.0) / scale)));
    screen.release(392, 250);
}

void PicListInputTest::heldArrowRepeatsUntilReleased() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    // The pointer is put over the arrow first, as a real one would be before its button goes down.
    screen.move(392, 292);
    screen.press(392, 292);
    // The press itself scrolls one step, from 1 to 2, before any repeat.
    QCOMPARE(screen.list->ScrollerValue(), 2);
    // The second number of TileColor is the look: 2 while pressed, 1 under the pointer, 0
    // otherwise. The first is the part: 2 for the down arrow, 1 for the thumb.
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 2));
    QTest::qWait(300);
    const int afterWait = screen.list->ScrollerValue();
    // A range, since the number of repeats within 300 ms depends on how punctually the timer fires
    // on the machine running the test.
    QVERIFY2(afterWait >= 4 && afterWait <= 9, qPrintable(QString::number(afterWait)));
    screen.release(392, 292);
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 1));
    // Waits long enough for a repeat to show if the release had left it running.
    QTest::qWait(150);
    QCOMPARE(screen.list->ScrollerValue(), afterWait);

    // Holding on until the end stops there, still pressed.
    screen.press(392, 292);
    // Polls while events are processed, so the repeats can carry the value to its end; a fixed
    // wait would have to guess how long that takes.
    QTRY_COMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax());
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 2));
    screen.release(392, 292);
    QCOMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax());

    // The up arrow goes the other way.
    screen.press(392, 5);
    // Read straight after the press, before events are processed again, so just the first step is
    // seen.
    QCOMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax() - 1);
    screen.release(392, 5);
}

void PicListInputTest::arrowReleasedOutsideTheAreaStops() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    screen.press(392, 292);
    emit screen.area->MouseMove(1, 0, 450, 320); // dragged off the window's list
    QTest::qWait(120);
    const int stillRunning = screen.list->ScrollerValue();
    QVERIFY(stillRunning > 2);
    emit screen.area->MouseUp(1, 0, 450, 320);
    QTest::qWait(150);
    QCOMPARE(screen.list->ScrollerValue(), stillRunning);
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 0));
}

void PicListInputTest::thumbDragFollowsThePointer() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    const double max = screen.list->ScrollerMax();
    const double scale = (300.0 - 48) / max;
    const double height = scale + 16;
    screen.press(392, 16 + height / 2);
    QCOMPARE(screen.list->ScrollerValue(), 1);
    QCOMPARE(screen.pixel(392, 17), TileColor(1, 2));
    screen.move(392, 150);
    QCOMPARE(screen.list->ScrollerValue(), host::RoundToInt((150 - 16 - height / 2) / scale) + 1);
    // The drag goes on over the rows and beyond the area.
    screen.move(100, 200);
    QCOMPARE(screen.list->ScrollerValue(), host::RoundToInt((200 - 16 - height / 2) / scale) + 1);
    emit screen.area->MouseMove(1, 0, 100, 900);
    QCOMPARE(screen.list->ScrollerValue(), int(max));
    emit screen.area->MouseUp(1, 0, 100, 900);
    emit screen.area->MouseMove(0, 0, 100, 900);
    QCOMPARE(screen.list->ScrollerValue(), int(max));
    QCOMPARE(screen.pixel(392, 300 - 17), TileColor(1, 0));
}

void PicListInputTest::wheelScrolls() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    // An angle delta of 120 is one notch of a common wheel, negative when turned towards the user.
    // One notch moves three lines: 1 becomes 4.
    QWheelEvent down(QPointF(100, 150), screen.area->mapToGlobal(QPointF(100, 150)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.area, &down);
    QCOMPARE(screen.list->ScrollerValue(), 4);
    QWheelEvent up(QPointF(100, 150), screen.area->mapToGlobal(QPointF(100, 150)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.area, &up);
    QApplication::sendEvent(screen.area, &up);
    // The first notch up goes from 4 to 1; the second would pass the start and is held at 1.
    QCOMPARE(screen.list->ScrollerValue(), 1);
}

void PicListInputTest::headerPressEvents() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(3);
    screen.list->Refresh();
    screen.owner.events.clear();
    const int y = headerBottom() / 2;
    screen.press(10, y);
    // Clicked comes before Changed, and Changed comes only when another header gets selected, as
    // the second click on this header shows below.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelChanged")}));
    screen.move(30, y); // held over the same header: no new click
    screen.release(30, y);
    screen.owner.events.clear();
    screen.click(12, y);
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("HeaderSelClicked")});

    // Dragged onto another header with the button held.
    screen.owner.events.clear();
    screen.press(12, y);
    // Reaching another header with the button down counts as a click on it, which gives the second
    // HeaderSelClicked and the HeaderSelChanged.
    screen.move(390, y);
    screen.release(390, y);
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelClicked"),
                          QStringLiteral("HeaderSelChanged")}));
    // Headers count from 1, so the third is 3, while lines count from 0.
    QCOMPARE(screen.list->HeaderSelectedNum(), 3);
}

void PicListInputTest::lineButtonEvents() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.events.clear();
    const QPointF three = rowPoint(3, 200);
    screen.press(three.x(), three.y(), Qt::RightButton);
    // The selection moves before LineRightClicked is sent, so a handler opening a menu already
    // finds the clicked line selected.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("LineSelChanged"), QStringLiteral("LineRightClicked")}));
    QCOMPARE(screen.list->LineSelectedNum(), 3);
    screen.release(three.x(), three.y(), Qt::RightButton);

    screen.owner.events.clear();
    screen.click(three.x(), three.y());
    // Unlike a header, a line that is already selected sends nothing when clicked again.
    QVERIFY(screen.owner.events.isEmpty());

    // Dragging with the button held takes the selection along.
    screen.press(three.x(), three.y());
    const QPointF five = rowPoint(5, 200);
    screen.move(five.x(), five.y());
    screen.release(five.x(), five.y());
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("LineSelChanged")});
    QCOMPARE(screen.list->LineSelectedNum(), 5);
    QCOMPARE(screen.list->LineSelectedKey(), QStringLiteral("/music/5.mp3"));
}

void PicListInputTest::doubleClicks() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.events.clear();
    const QPointF four = rowPoint(4, 200);
    screen.move(four.x(), four.y());
    screen.doubleClick(four.x(), four.y());
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("LineSelChanged"), QStringLiteral("LineDoubleClicked")}));

    screen.owner.events.clear();
    const int y = headerBottom() / 2;
    screen.move(10, y);
    screen.doubleClick(10, y);
    // The whole double click gives one HeaderSelClicked, not one for each press.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelChanged"),
                          QStringLiteral("HeaderDoubleClicked")}));
}

void PicListInputTest::keysMoveTheSelection() {
    const int visible = visibleRows(300);
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->SetLineSelectedNum(visible - 1 + 1); // the last shown row (rows 0 .. V)
    screen.list->Refresh();
    screen.owner.events.clear();
    // Selected line V is the last shown row: Down scrolls by one and selects the next.
    QTest::keyClick(&screen.form, Qt::Key_Down);
    QCOMPARE(screen.list->ScrollerValue(), 2);
    QCOMPARE(screen.list->LineSelectedNum(), visible + 1);
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("LineSelChanged")});
    QCOMPARE(screen.pixel(150, rowPoint(visible, 0).y()), DefaultColors()[SelectedFill]);

    // Up on the top shown row scrolls back.
    screen.list->SetLineSelectedNum(1);
    screen.list->Refresh();
    QTest::keyClick(&screen.form, Qt::Key_Up);
    QCOMPARE(screen.list->ScrollerValue(), 1);
    QCOMPARE(screen.list->LineSelectedNum(), 0);
    QTest::keyClick(&screen.form, Qt::Key_Up);
    QCOMPARE(screen.list->LineSelectedNum(), 0);

    // On the last line Down changes nothing.
    screen.list->SetLineSelectedNum(39);
    screen.list->SetScrollerValue(screen.list->ScrollerMax());
    screen.list->Refresh();
    QTest::keyClick(&screen.form, Qt::Key_Down);
    QCOMPARE(screen.list->LineSelectedNum(), 39);
    QCOMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax());
}

void PicListInputTest::modifierKeysAreTracked() {
    ListScreen screen(400, 300, kThreeHeaders);
    // Key events one by one, as the window system sends them.
    const auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        // Built by hand so that the modifiers can be set apart from the key code, which the
        // releases below depend on.
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(&screen.form, &event);
    };
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(screen.list->ShiftDown);
    QVERIFY(!screen.list->CtrlDown);
    key(QEvent::KeyPress, Qt::Key_Control, both);
    QVERIFY(screen.list->CtrlDown);
    // Another key let go while both are held keeps them.
    key(QEvent::KeyPress, Qt::Key_A, both);
    key(QEvent::KeyRelease, Qt::Key_A, both);
    QVERIFY(screen.list->ShiftDown && screen.list->CtrlDown);
    // The release still names Control among its modifiers. The flag therefore has to follow the
    // key code: copied from the modifiers, CtrlDown would stay set.
    key(QEvent::KeyRelease, Qt::Key_Control, both);
    QVERIFY(screen.list->ShiftDown);
    QVERIFY(!screen.list->CtrlDown);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!screen.list->ShiftDown);
    // The window losing the keyboard lets go of a key held.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(screen.list->ShiftDown);
    // A release that goes to another window never arrives here, so without this Shift would seem
    // held until it is pressed again.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&screen.form, &deactivate);
    QVERIFY(!screen.list->ShiftDown);
}

void PicListInputTest::pressCarriesTheModifiersHeld() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    QStringList seen;
    // The flags are read inside the handler, so they must already be up to date when
    // LineSelChanged is sent. Setting them after the signal would fail here.
    QObject::connect(screen.list.get(), &c_PicList::LineSelChanged, [&] {
        seen << QStringLiteral("%1 %2 %3")
                    .arg(screen.list->LineSelectedNum())
                    .arg(screen.list->ShiftDown)
                    .arg(screen.list->CtrlDown);
    });
    // Shift went down while another window had the keyboard (a dialog just closed): its key
    // press never reached this window, but the click says it is held.
    const QPointF three = rowPoint(3, 200);
    QTest::mouseClick(screen.area, Qt::LeftButton, Qt::ShiftModifier, three.toPoint());
    const QPointF five = rowPoint(5, 200);
    QTest::mouseClick(screen.area, Qt::LeftButton, Qt::ControlModifier, five.toPoint());
    const QPointF six = rowPoint(6, 200);
    // A click without modifiers must also clear the Ctrl taken from the click before.
    QTest::mouseClick(screen.area, Qt::LeftButton, Qt::NoModifier, six.toPoint());
    QCOMPARE(seen, (QStringList{QStringLiteral("3 1 0"), QStringLiteral("5 0 1"),
                                QStringLiteral("6 0 0")}));
}

void PicListInputTest::keysNeedTheKeyboardFlag() {
    fixture::ProgramFolder folder;
    folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), fixture::ScrollerTiles(16));
    host::Form form;
    form.SetClientSize(420, 320);
    auto* area = new host::PictureArea(&form);
    area->setGeometry(10, 10, 400, 300);
    form.show();
    c_PicList list;
    list.Create(*area, kThreeHeaders, 1, false);
    for (int i = 0; i < 5; ++i) {
        list.AddItem(QStringLiteral("x"), QString::number(i));
    }
    list.Refresh();
    QTest::keyClick(&form, Qt::Key_Down);
    QTest::keyPress(&form, Qt::Key_Shift);
    QCOMPARE(list.LineSelectedNum(), 0);
    QVERIFY(!list.ShiftDown);
}

void PicListInputTest::subHeaderEditing() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(3);
    screen.list->AddSubHeaderText(QStringLiteral("one\\\\three"), QStringLiteral("Arial"), 10,
                                  ui::RGB(255, 255, 255), ui::RGB(0, 0, 160));
    const int subHeight = QFontMetrics(host::MakeFont(QStringLiteral("Arial"), 10)).height() + 6;
    const int bottom = headerBottom() + subHeight;
    screen.owner.cells.clear();
    screen.list->Refresh();
    // Rows start under the sub-header.
    QCOMPARE(screen.owner.cells.first().y, bottom + ui::piclist::kRowTextInset);
    screen.owner.events.clear();

    const double secondMiddle = screen.owner.cells[1].x + screen.owner.cells[1].width / 2;
    screen.click(secondMiddle, bottom - subHeight / 2);
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("SubHeaderClicked 1 ")});
    QVERIFY(fixture::countColor(*screen.area, QRect(0, bottom - subHeight, 400, subHeight),
                                ui::RGB(0, 0, 160)) > 0);
    QTest::keyClicks(&screen.form, QStringLiteral("abc"));
    QTest::keyClick(&screen.form, Qt::Key_Backspace);
    QTest::keyClick(&screen.form, Qt::Key_Return);
    QCOMPARE(screen.owner.events.last(), QStringLiteral("SubHeaderChanged 1 one\\ab\\three\\"));
    QCOMPARE(screen.list->SubHeaderText(), QStringLiteral("one\\ab\\three\\"));
    // Typing after Enter goes nowhere.
    QTest::keyClicks(&screen.form, QStringLiteral("zz"));
    QCOMPARE(screen.list->SubHeaderText(), QStringLiteral("one\\ab\\three\\"));
}

// Gives the tests a full QApplication, which the forms, painting and key events here need.
QTEST_MAIN(PicListInputTest)
#include "test_piclist_input.moc"
