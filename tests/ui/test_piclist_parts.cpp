#include "PicListFixture.h"

#include "ui/PicListPaintGuard.h"
#include "ui/PicListScrollerControl.h"
#include "ui/PicListSubHeader.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ui::piclist;

// The parts of the list view that keep rules of their own, without a list around them.
class PicListPartsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void heldArrowSteps_data();
    void heldArrowSteps();
    void heldPartShowsPressed();
    void subHeaderTyping_data();
    void subHeaderTyping();
    void subHeaderCellFitsWithTheCursor();
    void paintGuardHoldsBackWhatPaintingAsks();
};

void PicListPartsTest::heldArrowSteps_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("repeating");

    const auto rows = [](std::initializer_list<const char*> actions) {
        QStringList list;
        for (const char* action : actions) {
            list << QString::fromLatin1(action);
        }
        return list;
    };
    QTest::newRow("a press steps at once") << rows({"up"}) << QList<int>{-1} << true;
    QTest::newRow("down goes the other way") << rows({"down"}) << QList<int>{1} << true;
    QTest::newRow("each tick steps again")
        << rows({"down", "tick", "tick"}) << QList<int>{1, 1, 1} << true;
    QTest::newRow("pressed again it goes on as it was")
        << rows({"up", "up", "up", "tick"}) << QList<int>{-1, -1} << true;
    QTest::newRow("the other arrow turns it round")
        << rows({"up", "down", "tick"}) << QList<int>{-1, 1, 1} << true;
    QTest::newRow("a release stops it")
        << rows({"down", "release", "tick"}) << QList<int>{1} << false;
    QTest::newRow("the thumb does not repeat")
        << rows({"down", "thumb", "tick"}) << QList<int>{1} << false;
    QTest::newRow("pressed after a release it steps at once")
        << rows({"up", "release", "up"}) << QList<int>{-1, -1} << true;
}

void PicListPartsTest::heldArrowSteps() {
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, steps);
    QFETCH(bool, repeating);

    fixture::ProgramFolder folder;
    QVERIFY(folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), fixture::ScrollerTiles(16)));
    ScrollerControl scroller;
    QCOMPARE(scroller.TileSize(), 16);
    QCOMPARE(scroller.Width(), 16.0);
    QSignalSpy spy(&scroller, &ScrollerControl::ArrowStep);
    for (const QString& action : actions) {
        if (action == QLatin1String("up")) {
            scroller.HoldArrow(UpArrow);
        } else if (action == QLatin1String("down")) {
            scroller.HoldArrow(DownArrow);
        } else if (action == QLatin1String("thumb")) {
            scroller.HoldThumb();
        } else if (action == QLatin1String("release")) {
            scroller.Release();
        } else {
            scroller.Repeat_Timer(); // what the repeat timer's tick runs
        }
    }
    QList<int> seen;
    for (const QList<QVariant>& step : spy) {
        seen << step.at(0).toInt();
    }
    QCOMPARE(seen, steps);
    QCOMPARE(scroller.Repeating(), repeating);
    QCOMPARE(scroller.HoldingArrow(), repeating);
}

void PicListPartsTest::heldPartShowsPressed() {
    fixture::ProgramFolder folder;
    QVERIFY(folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), fixture::ScrollerTiles(16)));
    ScrollerControl scroller;
    scroller.SetHoveredPart(DownArrow);
    QCOMPARE(scroller.TileLook(DownArrow), ui::piclist::Scroller::Hovered);
    QCOMPARE(scroller.TileLook(UpArrow), ui::piclist::Scroller::Normal);
    scroller.HoldArrow(UpArrow);
    QCOMPARE(scroller.TileLook(UpArrow), ui::piclist::Scroller::Pressed);
    QCOMPARE(scroller.TileLook(DownArrow), ui::piclist::Scroller::Hovered);
    scroller.HoldThumb();
    QCOMPARE(scroller.TileLook(ThumbPart), ui::piclist::Scroller::Pressed);
    QCOMPARE(scroller.TileLook(UpArrow), ui::piclist::Scroller::Normal);
    QVERIFY(scroller.HoldingThumb());
    scroller.Release();
    QVERIFY(!scroller.Holding());
    QCOMPARE(scroller.TileLook(ThumbPart), ui::piclist::Scroller::Normal);

    // Shown, the scroller takes its width from the columns; hidden, nothing.
    scroller.SetWidth(20);
    QCOMPARE(scroller.InUse(), 0.0);
    scroller.SetShown(true);
    QCOMPARE(scroller.InUse(), 20.0);
    scroller.SetShown(false);
    QCOMPARE(scroller.InUse(), 0.0);
}

void PicListPartsTest::subHeaderTyping_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text"); // the sub-header after the change is taken
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("editing");

    QTest::newRow("letters are added") << QList<int>{'x', 'y'} << "a\\bcxy\\" << true << true;
    QTest::newRow("backspace drops the last one") << QList<int>{8} << "a\\b\\" << true << true;
    QTest::newRow("backspace empties a short cell")
        << QList<int>{8, 8, 8} << "a\\\\" << true << true;
    QTest::newRow("Enter ends and keeps what was typed")
        << QList<int>{'z', 13} << "a\\bcz\\" << true << false;
    QTest::newRow("Escape keeps it too") << QList<int>{'z', 27} << "a\\bcz\\" << true << false;
    QTest::newRow("other keys change nothing")
        << QList<int>{0, 9, 127} << "a\\ bc" << false << true;
}

void PicListPartsTest::subHeaderTyping() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    QFETCH(bool, editing);

    SubHeaderEditor editor;
    editor.Set(QStringLiteral("a\\ bc"), QStringLiteral("Arial"), 10, ui::kWhite, ui::kBlack);
    QVERIFY(editor.Shown());
    QCOMPARE(editor.Cells(), QStringList({QStringLiteral("a"), QStringLiteral(" bc")}));
    editor.Begin(1);
    QVERIFY(editor.HasEditedCell());
    for (const int key : keys) {
        editor.Type(key);
    }
    QCOMPARE(editor.Editing(), editing);
    QCOMPARE(editor.TakeChange(), changed);
    QCOMPARE(editor.Text(), text);
    QVERIFY(!editor.TakeChange()); // a change is raised once
    QCOMPARE(editor.Column(), 1);
}

void PicListPartsTest::subHeaderCellFitsWithTheCursor() {
    SubHeaderEditor editor;
    editor.Set(QStringLiteral("one\\two"), QStringLiteral("Arial"), 10, ui::kWhite, ui::kBlack);
    editor.Begin(0);
    for (const QChar c : QStringLiteral("abcdefghij")) {
        editor.Type(c.unicode());
    }
    const QFontMetrics metrics(editor.Font());
    const double room = metrics.horizontalAdvance(QStringLiteral("oneab|"));
    editor.FitEditedCell(metrics, room);
    QCOMPARE(editor.EditedCellShown(), QStringLiteral("oneab|"));
    editor.FitEditedCell(metrics, 0);
    QCOMPARE(editor.EditedCellShown(), QStringLiteral("|"));

    SubHeaderEditor beyond;
    beyond.Set(QStringLiteral("one"), QStringLiteral("Arial"), 10, ui::kWhite, ui::kBlack);
    beyond.Begin(3);
    QVERIFY(!beyond.HasEditedCell());
}

void PicListPartsTest::paintGuardHoldsBackWhatPaintingAsks() {
    QStringList log;
    PaintGuard* guardRef = nullptr;
    PaintGuard guard([&] { log << QStringLiteral("shown"); },
                     [&] {
                         log << QStringLiteral("refresh");
                         guardRef->Run([] {}); // a refresh paints too
                     });
    guardRef = &guard;

    QVERIFY(!guard.HoldBack([&] { log << QStringLiteral("input"); })); // idle: the caller runs it
    QVERIFY(guard.RunOrRefreshLater([&] { log << QStringLiteral("paint"); }));
    QCOMPARE(log, QStringList({QStringLiteral("paint"), QStringLiteral("shown")}));

    log.clear();
    guard.Run([&] {
        guard.Run([&] { log << QStringLiteral("inner"); }); // nested: shown only at the end
        QVERIFY(guard.Busy());
        QVERIFY(guard.HoldBack([&] { log << QStringLiteral("input 1"); }));
        QVERIFY(!guard.RunOrRefreshLater([&] { log << QStringLiteral("never"); }));
        QVERIFY(guard.HoldBack([&] { log << QStringLiteral("input 2"); }));
        QVERIFY(!guard.RunOrRefreshLater([] {}));
    });
    QVERIFY(!guard.Busy());
    // One refresh however often asked for, before the inputs, which keep their order.
    QCOMPARE(log, QStringList({QStringLiteral("inner"), QStringLiteral("shown"),
                               QStringLiteral("refresh"), QStringLiteral("shown"),
                               QStringLiteral("input 1"), QStringLiteral("input 2")}));
}

QTEST_MAIN(PicListPartsTest)
#include "test_piclist_parts.moc"
