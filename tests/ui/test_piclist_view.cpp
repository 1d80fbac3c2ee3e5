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

class PicListViewTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths return separate test locations, so a run does not touch the
    // user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void columnsFollowTheCaptionsInTheRealFonts_data();
    void columnsFollowTheCaptionsInTheRealFonts();
    void rowsThatFitAndTheScrollerMaximum();
    void emptyListShowsHeadersAndBlankRows();
    void rowsAreFramedAndTheSelectedOneFilled();
    void headerLooks();
    void singleColumnHeaderKeepsNormalColours();
    void scrollerTilesAndThumb_data();
    void scrollerTilesAndThumb();
    void sortFromHeaderKeepsTheSelectedLineInView();
    void refreshAskedForWhilePaintingComesAfterIt();
    void removingAndClearing();
    void missingScrollerBitmapEndsTheProgram();
    void areaAndWindowGoneBeforeTheList();
};

// Both ways of spreading the spare width are crossed with a list that fits (3 lines) and one that
// does not (60), because the scroller takes its width out of the columns.
void PicListViewTest::columnsFollowTheCaptionsInTheRealFonts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lines");
    QTest::newRow("spare to first, no scroller") << 1 << 3;
    QTest::newRow("spare to first, with scroller") << 1 << 60;
    QTest::newRow("spare shared, no scroller") << 0 << 3;
    QTest::newRow("spare shared, with scroller") << 0 << 60;
}

void PicListViewTest::columnsFollowTheCaptionsInTheRealFonts() {
    QFETCH(int, mode);
    QFETCH(int, lines);
    ListScreen screen(780, 383, kEditorHeaders, mode);
    screen.addLines(lines);
    screen.list->Refresh(); // the scroller, where one is needed, appears here
    screen.owner.cells.clear();
    screen.list->Refresh();

    // Expected from the captions' widths in Arial 14.
    const QStringList captions = kEditorHeaders.split(QLatin1Char('\\'));
    const QFontMetrics metrics = headerMetrics();
    const double scroller = lines > 10 ? screen.list->ScrollerWidth() : 0;
    QCOMPARE(screen.list->ScrollerWidth(), 16.0);
    double spare =
        780 - metrics.horizontalAdvance(QString(kEditorHeaders).remove('\\')) - scroller - 12;
    if (mode == 0) {
        spare /= 3;
    }
    QList<double> widths;
    QList<double> lefts;
    for (int c = 0; c < 3; ++c) {
        const double extra = mode == 0 ? spare : (c == 0 ? spare : 0);
        widths << metrics.horizontalAdvance(captions[c]) + extra;
        lefts << (c == 0 ? 0 : lefts[c - 1] + widths[c - 1] + 1);
    }
    widths[2] = 780 - scroller - lefts[2] - 1;

    QVERIFY(screen.owner.cells.size() >= 3);
    for (int c = 0; c < 3; ++c) {
        const fixture::ListOwner::Cell& cell = screen.owner.cells[c];
        QCOMPARE(cell.line, 0);
        QCOMPARE(cell.width, widths[c]);
        QCOMPARE(cell.x, lefts[c] + 2);
        QCOMPARE(cell.y, headerBottom() + ui::piclist::kRowTextInset);
    }
    QCOMPARE(screen.owner.cells[1].text, QStringLiteral("Title 00"));
}

void PicListViewTest::rowsThatFitAndTheScrollerMaximum() {
    const int visible = visibleRows(383);
    ListScreen screen(780, 383, kEditorHeaders);
    screen.addLines(40);
    screen.owner.cells.clear();
    screen.list->Refresh();
    QList<int> shown;
    for (int line = 0; line <= visible; ++line) {
        shown << line;
    }
    // Refresh paints the rows twice: once before the scroller appears, once after.
    const QList<int> printed = screen.owner.printedLines();
    QCOMPARE(printed.mid(printed.size() - shown.size()), shown);
    QCOMPARE(screen.list->ScrollerMax(), 40 - visible);
    QVERIFY(screen.pixel(779 - 8, 200) != DefaultColors()[NormalFill]); // the track

    // Exactly the lines that fit: no scroller, and the last column reaches the right edge.
    screen.list->ClearLines();
    screen.addLines(visible + 1);
    screen.owner.cells.clear();
    screen.list->Refresh();
    QCOMPARE(screen.list->ScrollerMax(), 1);
    QCOMPARE(screen.owner.cells.last().x - 2 + screen.owner.cells.last().width, 779.0);
    QCOMPARE(screen.pixel(779 - 8, 200), DefaultColors()[NormalFill]);
}

void PicListViewTest::emptyListShowsHeadersAndBlankRows() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.list->Refresh();
    const int top = headerBottom() + 1;
    QCOMPARE(fixture::countColor(*screen.area, QRect(0, top, 400, 300 - top),
                                 DefaultColors()[NormalFill]),
             400 * (300 - top));
    QVERIFY(screen.pixel(5, 5) != DefaultColors()[NormalFill]);
    const QImage before = screen.area->Image().copy();
    screen.move(100, 150);
    screen.click(100, 150);
    QCOMPARE(screen.area->Image(), before);
    QVERIFY(screen.owner.events.isEmpty());
    QCOMPARE(screen.list->LineSelectedText(), QString());
}

void PicListViewTest::rowsAreFramedAndTheSelectedOneFilled() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(5);
    screen.list->SetLineSelectedNum(1);
    screen.list->Refresh();
    const QPointF selected = rowPoint(1, 150);
    const QPointF normal = rowPoint(2, 150);
    QCOMPARE(screen.pixel(selected.x(), selected.y()), DefaultColors()[SelectedFill]);
    QCOMPARE(screen.pixel(normal.x(), normal.y()), DefaultColors()[NormalFill]);
    // Frames in the grid colour, rows sharing their boundary.
    QCOMPARE(screen.pixel(200, headerBottom() + rowHeight()), DefaultColors()[Grid]);
    QCOMPARE(screen.pixel(0, normal.y()), DefaultColors()[Grid]);
    QCOMPARE(screen.pixel(399, normal.y()), DefaultColors()[Grid]);
    // The owner printed in the selected line's text colour.
    QVERIFY(countNear(*screen.area, QRect(0, headerBottom() + rowHeight(), 100, rowHeight()),
                      DefaultColors()[SelectedText]) > 5);
    QCOMPARE(countNear(*screen.area, QRect(0, headerBottom() + 2 * rowHeight(), 100, rowHeight()),
                       DefaultColors()[SelectedText]),
             0);
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("LineSelChanged")});
}

void PicListViewTest::headerLooks() {
    ListScreen screen(400, 300, kThreeHeaders);
    // The last pixel column of a header shows its fill (the gradient stops one short of it).
    ListScreen lines(400, 300, kThreeHeaders);
    lines.addLines(1);
    lines.list->Refresh();
    const double firstRight = lines.owner.cells[0].x - 2 + lines.owner.cells[0].width - 1;
    const double secondRight = lines.owner.cells[1].x - 2 + lines.owner.cells[1].width - 1;
    const int y = headerBottom() / 2;
    const int probe = 1; // above the captions and their shadows
    QCOMPARE(lines.pixel(firstRight, probe), DefaultColors()[HeaderFill]);
    lines.move(10, y);
    QCOMPARE(lines.pixel(firstRight, probe), DefaultColors()[HoverHeaderFill]);
    lines.click(firstRight + 20, y);
    QCOMPARE(lines.pixel(firstRight, probe), DefaultColors()[HeaderFill]);
    QCOMPARE(lines.pixel(secondRight, probe), DefaultColors()[SelectedHeaderFill]);
    QCOMPARE(lines.list->HeaderSelectedText(), QStringLiteral("Title"));
    QCOMPARE(lines.list->HeaderSelectedNum(), 2);
}

void PicListViewTest::singleColumnHeaderKeepsNormalColours() {
    ListScreen screen(300, 200, QStringLiteral("Only"));
    screen.addLines(2, QStringLiteral("Line %1"));
    screen.list->Refresh();
    const int y = headerBottom() / 2;
    screen.move(100, y);
    screen.click(100, y);
    QCOMPARE(screen.list->HeaderSelectedNum(), 1);
    QCOMPARE(screen.pixel(300 - 1 - 1, 1), DefaultColors()[HeaderFill]);
    QCOMPARE(screen.owner.cells.last().width, 299.0);
}

void PicListViewTest::scrollerTilesAndThumb_data() {
    QTest::addColumn<int>("tile");
    QTest::newRow("16 pixel tiles") << 16;
    QTest::newRow("20 pixel tiles") << 20;
}

void PicListViewTest::scrollerTilesAndThumb() {
    QFETCH(int, tile);
    ListScreen screen(400, 300, kThreeHeaders, 1, tile);
    screen.addLines(40);
    screen.list->Refresh();
    QCOMPARE(screen.list->ScrollerWidth(), double(tile));
    const double left = 400 - tile;
    const double middle = left + tile / 2.0;
    const double max = screen.list->ScrollerMax();
    QCOMPARE(max, 40.0 - visibleRows(300));
    const double scale = (300.0 - 3 * tile) / max;

    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 0));
    QCOMPARE(screen.pixel(middle, tile + 1), TileColor(1, 0));                // thumb top
    QCOMPARE(screen.pixel(middle, tile + scale + tile - 1), TileColor(1, 0)); // thumb bottom
    QCOMPARE(screen.pixel(middle, tile + scale + tile + 2), DefaultColors()[TrackFill]);
    QCOMPARE(screen.pixel(left, 150), DefaultColors()[TrackFrame]);

    // At the end the thumb's bottom meets the down arrow.
    screen.list->SetScrollerValue(int(max));
    screen.list->Refresh();
    QCOMPARE(screen.pixel(middle, 300 - tile - 1), TileColor(1, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile - scale - tile - 2), DefaultColors()[TrackFill]);

    // Hover looks, one part at a time.
    screen.move(middle, tile / 2);
    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 1));
    screen.move(middle, 300 - tile / 2);
    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 1));
    screen.move(100, 150);
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 0));
}

void PicListViewTest::sortFromHeaderKeepsTheSelectedLineInView() {
    ListScreen screen(400, 300, kThreeHeaders);
    // Titles run backwards to the file names.
    for (int i = 0; i < 40; ++i) {
        screen.list->AddItem(QStringLiteral("File %1\\Title %2\\Artist")
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(39 - i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("key%1").arg(i));
    }
    int sorts = 0;
    QObject::connect(screen.list.get(), &c_PicList::HeaderSelClicked, [&] {
        screen.list->SortByHeader(ui::piclist::TextAscending);
        ++sorts;
    });
    screen.list->SetLineSelectedNum(3);
    screen.list->Refresh();
    screen.owner.events.clear();
    screen.click(screen.owner.cells[1].x + 5, headerBottom() / 2); // the Title header
    QCOMPARE(sorts, 1);
    QCOMPARE(screen.list->LineText(0), QStringLiteral("File 39\\Title 00\\Artist\\key39"));
    QCOMPARE(screen.list->LineSelectedKey(), QStringLiteral("key3"));
    const int selected = screen.list->LineSelectedNum();
    QCOMPARE(selected, 36);
    const int top = screen.list->ScrollerValue() - 1;
    QVERIFY(top <= selected && selected <= top + visibleRows(300));
    QVERIFY(screen.owner.events.contains(QStringLiteral("LineSelChanged")));
    // The selected line is drawn selected where it now is.
    QCOMPARE(screen.pixel(150, rowPoint(selected - top, 0).y()), DefaultColors()[SelectedFill]);
}

void PicListViewTest::refreshAskedForWhilePaintingComesAfterIt() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    int fromPrint = 0;
    int fromSelection = 0;
    // An owner that asks for a whole repaint from inside the list's own drawing.
    QObject::connect(screen.list.get(), &c_PicList::LinePrint,
                     [&](const QString&, host::PictureArea*, double, double, double, int) {
                         if (fromPrint < 3) {
                             ++fromPrint;
                             screen.list->Refresh();
                             screen.list->ScrollDown();
                         }
                     });
    QObject::connect(screen.list.get(), &c_PicList::LineSelChanged, [&] {
        ++fromSelection;
        screen.list->Refresh();
    });
    screen.list->Refresh();
    QTest::keyClick(&screen.form, Qt::Key_Down);
    QCOMPARE(fromPrint, 3);
    QVERIFY(fromSelection >= 1);
    const QImage after = screen.area->Image().copy();
    screen.list->Refresh();
    QCOMPARE(screen.area->Image(), after);  // what was left on screen is a whole, clean paint
    QCOMPARE(ApiDraw::CurrentTarget(), 0u); // every drawing context was closed
}

void PicListViewTest::removingAndClearing() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    screen.list->SetScrollerValue(screen.list->ScrollerMax());
    screen.list->Refresh();
    const int max = screen.list->ScrollerMax();
    for (int i = 35; i < 40; ++i) {
        screen.list->RemoveItemByKey(QStringLiteral("/music/%1.mp3").arg(i));
    }
    QCOMPARE(screen.list->LineCount(), 35);
    QCOMPARE(screen.list->ScrollerMax(), max - 5);
    QCOMPARE(screen.list->ScrollerValue(), max - 5);
    screen.owner.cells.clear();
    screen.list->Refresh();
    QCOMPARE(screen.owner.printedLines().last(), 34);

    screen.list->ClearLines();
    screen.list->Refresh();
    QCOMPARE(screen.list->ScrollerMax(), 1);
    QCOMPARE(screen.list->ScrollerValue(), 1);
    QCOMPARE(screen.pixel(392, 150), DefaultColors()[NormalFill]);
    for (int look = 0; look < 3; ++look) {
        QVERIFY(screen.pixel(392, 5) != TileColor(0, look)); // the header, no arrow
    }
}

void PicListViewTest::missingScrollerBitmapEndsTheProgram() {
    // Set up before the list is constructed, so the error message is recorded and the program's
    // end arrives here as a ProgramExit exception.
    ScopedInteraction scripted;
    fixture::ProgramFolder folder;
    try {
        c_PicList list;
        QFAIL("a list without its scroller bitmap was made");
    } catch (const ProgramExit& exit) {
        QCOMPARE(exit.code, 1);
    }
    QCOMPARE(scripted->messages.size(), 1);
    QVERIFY(
        scripted->messages.first().text.contains(QStringLiteral("sBar.bmp"), Qt::CaseInsensitive));
}

void PicListViewTest::areaAndWindowGoneBeforeTheList() {
    // A screen's window may be unloaded before its list is released, even with an arrow held.
    auto screen = std::make_unique<ListScreen>(400, 300, kThreeHeaders);
    screen->addLines(40);
    screen->list->Refresh();
    screen->move(392, 292);
    screen->press(392, 292);
    std::unique_ptr<c_PicList> list = std::move(screen->list);
    delete screen->area; // the pointer leaves as it goes
    QTest::qWait(120);
    const int value = list->ScrollerValue();
    screen.reset(); // the window deactivates as it goes
    QTest::qWait(120);
    QCOMPARE(list->ScrollerValue(), value); // the repetition ended with the area
    list->Refresh();
    list->ScrollDown();
    list->SortByHeader(ui::piclist::TextAscending);
    QCOMPARE(ApiDraw::CurrentTarget(), 0u);
}

QTEST_MAIN(PicListViewTest)
#include "test_piclist_view.moc"
