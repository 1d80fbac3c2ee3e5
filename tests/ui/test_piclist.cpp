/*
 * Drives a c_PicList through painting, mouse, wheel and keyboard input, then checks pixels, state
 * getters and the signals it raised. Most tests build a ListScreen, add lines, call Refresh and
 * read back what the owner recorded: printed cells in screen.owner.cells and signals in
 * screen.owner.events. Both logs keep growing, so a test clears them just before the step it wants
 * to measure. Expected positions are computed from font metrics at run time instead of being fixed
 * numbers, so the geometry helpers at the top must stay in step with the list's own layout rules.
 */
#include "PicListFixture.h"

#include "../support/ScriptedInteraction.h"
#include "app/host/Rounding.h"
#include "app/host/Units.h"
#include "ui/PicListLayout.h"
#include "ui/PicListSort.h"

#include <QWheelEvent>
#include <QtTest>

using fixture::ListScreen;
using fixture::TileColor;
using namespace PicListColors;

namespace {

// The editor's captions: "Song Title" and "Artist" padded so that their columns come out wider.
const QString kEditorHeaders = QStringLiteral("File Name\\") + QString(15, ' ') +
                               QStringLiteral("Song Title") + QString(15, ' ') +
                               QStringLiteral("\\") + QString(10, ' ') + QStringLiteral("Artist") +
                               QString(10, ' ');
// A backslash separates the columns, here and in the text of a line.
const QString kThreeHeaders = QStringLiteral("Name\\Title\\Artist");

// The header font has to match the one the list draws with, because the row positions and column
// widths expected below are derived from it.
QFontMetrics headerMetrics() {
    return QFontMetrics(host::MakeFont(QStringLiteral("Arial"), 14));
}
// The y where the first row starts when there is no sub-header: the caption's font height plus 6
// pixels.
int headerBottom() {
    return headerMetrics().height() + 6;
}
int rowHeight() {
    return QFontMetrics(host::MakeFont(QStringLiteral("Times New Roman"), 10)).height();
}
// Gives the index of the last row shown, not a count: rows 0 to V are on screen, which makes V + 1
// rows. With room for 15.5 row heights, 15.5 - 1.9 = 13.6 rounds to 14, so 15 rows are shown.
int visibleRows(int areaHeight) {
    return host::RoundToInt(double(areaHeight - headerBottom()) / rowHeight() - 1.9);
}
// Pixels of the rectangle within a small distance of the colour (text is smoothed).
int countNear(host::Canvas& canvas, const QRect& rect, ui::Color color) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const ui::Color pixel = fixture::pixelOf(canvas, x, y);
            // The distance is the sum of the three channel differences, so a pixel off by 20 in
            // each channel gives 60 and is no longer counted.
            const int distance = std::abs(ui::RedOf(pixel) - ui::RedOf(color)) +
                                 std::abs(ui::GreenOf(pixel) - ui::GreenOf(color)) +
                                 std::abs(ui::BlueOf(pixel) - ui::BlueOf(color));
            count += distance < 60 ? 1 : 0;
        }
    }
    return count;
}

// The middle of line `line` shown as row `row`, near the right end where no text lies.
QPointF rowPoint(int row, double x) {
    // The row counts from the top of the visible part, so after scrolling it differs from the line
    // number: row = line - (ScrollerValue - 1).
    return QPointF(x, headerBottom() + row * rowHeight() + rowHeight() / 2.0);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. The tests share no members, so each one sets up its own list
// and can be run alone.
class PicListTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at separate test locations, so a run does not touch the
    // user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void columnsFollowTheCaptionsInTheRealFonts_data();
    void columnsFollowTheCaptionsInTheRealFonts();
    void rowsThatFitAndTheScrollerMaximum();
    void emptyListShowsHeadersAndBlankRows();
    void rowsAreFramedAndTheSelectedOneFilled();
    void hoverRedrawsOnlyTheRowsThatChange();
    void headerLooks();
    void singleColumnHeaderKeepsNormalColours();

    void scrollerTilesAndThumb_data();
    void scrollerTilesAndThumb();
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
    void keysNeedTheKeyboardFlag();

    void sortFromHeaderKeepsTheSelectedLineInView();
    void refreshAskedForWhilePaintingComesAfterIt();
    void removingAndClearing();
    void subHeaderEditing();
    void missingScrollerBitmapEndsTheProgram();
};

// Mode 1 gives all the spare width to the first column and mode 0 shares it out. Each is tried
// with 3 lines, which fit, and with 60, which need a scroller that takes width from the columns.
void PicListTest::columnsFollowTheCaptionsInTheRealFonts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lines");
    QTest::newRow("spare to first, no scroller") << 1 << 3;
    QTest::newRow("spare to first, with scroller") << 1 << 60;
    QTest::newRow("spare shared, no scroller") << 0 << 3;
    QTest::newRow("spare shared, with scroller") << 0 << 60;
}

void PicListTest::columnsFollowTheCaptionsInTheRealFonts() {
    QFETCH(int, mode);
    QFETCH(int, lines);
    ListScreen screen(780, 383, kEditorHeaders, mode);
    screen.addLines(lines);
    screen.list->Refresh(); // the scroller, where one is needed, appears here
    // Cells printed by the first Refresh may have been laid out before the scroller took its
    // strip, so only those of the second one are kept.
    screen.owner.cells.clear();
    screen.list->Refresh();

    // Expected from the captions' widths in Arial 14.
    const QStringList captions = kEditorHeaders.split(QLatin1Char('\\'));
    const QFontMetrics metrics = headerMetrics();
    // The limit of 10 only tells the two data sets apart (3 and 60 lines); it is not a rule of the
    // list.
    const double scroller = lines > 10 ? screen.list->ScrollerWidth() : 0;
    // The width is reported even when no scroller is shown, so it can't be used to tell whether
    // one is there.
    QCOMPARE(screen.list->ScrollerWidth(), 16.0);
    // Spare width is what is left of the 780 pixels after the captions, the scroller if shown, and
    // a fixed 12 pixels. The separators are removed first because they are never drawn.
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
        // One pixel lies between neighbouring columns: a column at 0 that is 200 wide puts the
        // next one at 201.
        lefts << (c == 0 ? 0 : lefts[c - 1] + widths[c - 1] + 1);
    }
    // The last column ignores its computed width and runs to the right edge or the scroller, which
    // absorbs any rounding left over. With no scroller and a left of 600 it is 780 - 600 - 1 = 179
    // wide.
    widths[2] = 780 - scroller - lefts[2] - 1;

    QVERIFY(screen.owner.cells.size() >= 3);
    for (int c = 0; c < 3; ++c) {
        const fixture::ListOwner::Cell& cell = screen.owner.cells[c];
        QCOMPARE(cell.line, 0);
        QCOMPARE(cell.width, widths[c]);
        // Text is printed 2 pixels inside its column, which is why other tests subtract 2 from a
        // cell's x to get the column's left edge.
        QCOMPARE(cell.x, lefts[c] + 2);
        QCOMPARE(cell.y, double(headerBottom()));
    }
    QCOMPARE(screen.owner.cells[1].text, QStringLiteral("Title 00"));
}

void PicListTest::rowsThatFitAndTheScrollerMaximum() {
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
    // Only the tail of the log is compared, since that is the final paint and the one left on
    // screen.
    QCOMPARE(printed.mid(printed.size() - shown.size()), shown);
    QCOMPARE(screen.list->ScrollerMax(), 40 - visible);
    QVERIFY(screen.pixel(779 - 8, 200) != Defaults()[NormalFill]); // the track

    // Exactly the lines that fit: no scroller, and the last column reaches the right edge.
    screen.list->ClearLines();
    // Rows 0 to V hold V + 1 lines, so this is the largest list that needs no scrolling. One line
    // more would bring the scroller in.
    screen.addLines(visible + 1);
    screen.owner.cells.clear();
    screen.list->Refresh();
    QCOMPARE(screen.list->ScrollerMax(), 1);
    QCOMPARE(screen.owner.cells.last().x - 2 + screen.owner.cells.last().width, 779.0);
    QCOMPARE(screen.pixel(779 - 8, 200), Defaults()[NormalFill]);
}

void PicListTest::emptyListShowsHeadersAndBlankRows() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.list->Refresh();
    const int top = headerBottom() + 1;
    // Every pixel below the header must have the plain fill, so an empty list draws no grid lines
    // either. The count starts one pixel lower to leave out the header's boundary.
    QCOMPARE(
        fixture::countColor(*screen.area, QRect(0, top, 400, 300 - top), Defaults()[NormalFill]),
        400 * (300 - top));
    QVERIFY(screen.pixel(5, 5) != Defaults()[NormalFill]);
    const QImage before = screen.area->image().copy();
    screen.move(100, 150);
    screen.click(100, 150);
    // With no line under the pointer, hovering and clicking must change neither the picture nor
    // the selection, and must raise no signal.
    QCOMPARE(screen.area->image(), before);
    QVERIFY(screen.owner.events.isEmpty());
    QCOMPARE(screen.list->LineSelectedText(), QString());
}

void PicListTest::rowsAreFramedAndTheSelectedOneFilled() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(5);
    screen.list->SetLineSelectedNum(1);
    screen.list->Refresh();
    const QPointF selected = rowPoint(1, 150);
    const QPointF normal = rowPoint(2, 150);
    QCOMPARE(screen.pixel(selected.x(), selected.y()), Defaults()[SelectedFill]);
    QCOMPARE(screen.pixel(normal.x(), normal.y()), Defaults()[NormalFill]);
    // Frames in the grid colour, rows sharing their boundary.
    QCOMPARE(screen.pixel(200, headerBottom() + rowHeight()), Defaults()[Grid]);
    QCOMPARE(screen.pixel(0, normal.y()), Defaults()[Grid]);
    QCOMPARE(screen.pixel(399, normal.y()), Defaults()[Grid]);
    // The owner printed in the selected line's text colour.
    QVERIFY(countNear(*screen.area, QRect(0, headerBottom() + rowHeight(), 100, rowHeight()),
                      Defaults()[SelectedText]) > 5);
    QCOMPARE(countNear(*screen.area, QRect(0, headerBottom() + 2 * rowHeight(), 100, rowHeight()),
                       Defaults()[SelectedText]),
             0);
    // Selecting from code raises the signal just as a click does, once, and the Refresh after it
    // adds no second one.
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("LineSelChanged")});
}

void PicListTest::hoverRedrawsOnlyTheRowsThatChange() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.cells.clear();

    const QPointF two = rowPoint(2, 150);
    screen.move(two.x(), two.y());
    QCOMPARE(screen.owner.printedLines(), (QList<int>{2, 0}));
    QCOMPARE(screen.pixel(two.x(), two.y()), Defaults()[HoverFill]);

    screen.owner.cells.clear();
    screen.move(two.x() - 100, two.y() + 1);
    // A move inside the row already hovered must print nothing; otherwise each mouse move would
    // repaint.
    QVERIFY(screen.owner.cells.isEmpty());

    const QPointF three = rowPoint(3, 150);
    screen.move(three.x(), three.y());
    // The row left behind is restored first, then the new one is drawn hovered, then the selected
    // line.
    QCOMPARE(screen.owner.printedLines(), (QList<int>{2, 3, 0}));
    QCOMPARE(screen.pixel(two.x(), two.y()), Defaults()[NormalFill]);
    QCOMPARE(screen.pixel(three.x(), three.y()), Defaults()[HoverFill]);

    // Over the selected line the selected look wins.
    const QPointF zero = rowPoint(0, 150);
    screen.move(zero.x(), zero.y());
    QCOMPARE(screen.pixel(zero.x(), zero.y()), Defaults()[SelectedFill]);

    // Leaving the area takes the hovered looks away.
    screen.move(three.x(), three.y());
    // The signal is emitted directly because the position lies outside the area. The capture must
    // be let go too, or the list would go on taking mouse input meant for other widgets.
    emit screen.area->mouseMove(0, 0, -1, -1);
    QCOMPARE(screen.pixel(three.x(), three.y()), Defaults()[NormalFill]);
    QVERIFY(!screen.area->HasCapture());
}

void PicListTest::headerLooks() {
    ListScreen screen(400, 300, kThreeHeaders);
    // The last pixel column of a header shows its fill (the gradient stops one short of it).
    ListScreen lines(400, 300, kThreeHeaders);
    lines.addLines(1);
    lines.list->Refresh();
    // Taking the 2 pixel inset off the cell's x gives the column's left edge, and adding width - 1
    // gives its last pixel column.
    const double firstRight = lines.owner.cells[0].x - 2 + lines.owner.cells[0].width - 1;
    const double secondRight = lines.owner.cells[1].x - 2 + lines.owner.cells[1].width - 1;
    const int y = headerBottom() / 2;
    const int probe = 1; // above the captions and their shadows
    QCOMPARE(lines.pixel(firstRight, probe), Defaults()[HeaderFill]);
    lines.move(10, y);
    QCOMPARE(lines.pixel(firstRight, probe), Defaults()[HoverHeaderFill]);
    // 20 pixels past the first column's end lies in the second one, so a single click both ends
    // the first header's hover and selects the second.
    lines.click(firstRight + 20, y);
    QCOMPARE(lines.pixel(firstRight, probe), Defaults()[HeaderFill]);
    QCOMPARE(lines.pixel(secondRight, probe), Defaults()[SelectedHeaderFill]);
    QCOMPARE(lines.list->HeaderSelectedText(), QStringLiteral("Title"));
    // Headers are numbered from 1, unlike lines, which are numbered from 0.
    QCOMPARE(lines.list->HeaderSelectedNum(), 2);
}

void PicListTest::singleColumnHeaderKeepsNormalColours() {
    ListScreen screen(300, 200, QStringLiteral("Only"));
    screen.addLines(2, QStringLiteral("Line %1"));
    screen.list->Refresh();
    const int y = headerBottom() / 2;
    screen.move(100, y);
    screen.click(100, y);
    QCOMPARE(screen.list->HeaderSelectedNum(), 1);
    // The header is both hovered and selected here, yet keeps the normal fill. The column covers x
    // 0 to 298, and 298 is the pixel column free of the gradient.
    QCOMPARE(screen.pixel(300 - 1 - 1, 1), Defaults()[HeaderFill]);
    QCOMPARE(screen.owner.cells.last().width, 299.0);
}

void PicListTest::scrollerTilesAndThumb_data() {
    QTest::addColumn<int>("tile");
    QTest::newRow("16 pixel tiles") << 16;
    QTest::newRow("20 pixel tiles") << 20;
}

// TileColor takes the part (0 up arrow, 1 thumb, 2 down arrow) and then the look (0 normal, 1
// hovered, 2 pressed). Tiles are square, so their size also sets the scroller's width and the
// arrows' height.
void PicListTest::scrollerTilesAndThumb() {
    QFETCH(int, tile);
    ListScreen screen(400, 300, kThreeHeaders, 1, tile);
    screen.addLines(40);
    screen.list->Refresh();
    QCOMPARE(screen.list->ScrollerWidth(), double(tile));
    const double left = 400 - tile;
    const double middle = left + tile / 2.0;
    const double max = screen.list->ScrollerMax();
    QCOMPARE(max, 40.0 - visibleRows(300));
    // Pixels the thumb moves per scroller step. Two tiles go to the arrows and one to the thumb,
    // whose full height is one tile plus one step. With 16 pixel tiles and a maximum of 28, a step
    // is 252 / 28 = 9 and the thumb 25 high, from 16 to 41 at value 1.
    const double scale = (300.0 - 3 * tile) / max;

    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 0));
    QCOMPARE(screen.pixel(middle, tile + 1), TileColor(1, 0));                // thumb top
    QCOMPARE(screen.pixel(middle, tile + scale + tile - 1), TileColor(1, 0)); // thumb bottom
    QCOMPARE(screen.pixel(middle, tile + scale + tile + 2), Defaults()[TrackFill]);
    QCOMPARE(screen.pixel(left, 150), Defaults()[TrackFrame]);

    // At the end the thumb's bottom meets the down arrow.
    screen.list->SetScrollerValue(int(max));
    screen.list->Refresh();
    // At the maximum the thumb has moved max - 1 steps. In the example that is 16 + 27 * 9 = 259,
    // and 259 + 25 = 284, exactly where the down arrow starts.
    QCOMPARE(screen.pixel(middle, 300 - tile - 1), TileColor(1, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile - scale - tile - 2), Defaults()[TrackFill]);

    // Hover looks, one part at a time.
    screen.move(middle, tile / 2);
    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 1));
    screen.move(middle, 300 - tile / 2);
    // Moving to the down arrow must also put the up arrow back to its normal look, as only one
    // part may be hovered.
    QCOMPARE(screen.pixel(middle, tile / 2), TileColor(0, 0));
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 1));
    screen.move(100, 150);
    QCOMPARE(screen.pixel(middle, 300 - tile / 2), TileColor(2, 0));
}

void PicListTest::trackPressJumps() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    const double max = screen.list->ScrollerMax();
    const double scale = (300.0 - 48) / max;
    screen.owner.cells.clear();
    screen.press(392, 150);
    // A press on the track measures from half the header's height, not from the arrow's end. With
    // a header of 28 pixels and a step of 9, y 150 gives 136 / 9 = 15.1, so value 15.
    const int expected = host::RoundToInt((150 - headerBottom() / 2.0) / scale);
    QCOMPARE(screen.list->ScrollerValue(), expected);
    // The value counts from 1 and lines from 0, so the top line is value - 1.
    QCOMPARE(screen.owner.printedLines().first(), expected - 1);
    screen.move(392, 250); // dragging over the track jumps again
    // Near the bottom the formula can exceed the maximum, so the result is capped there.
    QCOMPARE(screen.list->ScrollerValue(),
             std::min(int(max), host::RoundToInt((250 - headerBottom() / 2.0) / scale)));
    screen.release(392, 250);
}

void PicListTest::heldArrowRepeatsUntilReleased() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    screen.move(392, 292);
    screen.press(392, 292);
    // The first step comes with the press itself, before any timer has run.
    QCOMPARE(screen.list->ScrollerValue(), 2);
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 2));
    QTest::qWait(300);
    const int afterWait = screen.list->ScrollerValue();
    // The wait allows 3 to 7 repeats after the first step. The range is wide because timers don't
    // fire at exact times on a busy machine.
    QVERIFY2(afterWait >= 5 && afterWait <= 9, qPrintable(QString::number(afterWait)));
    screen.release(392, 292);
    // The pointer is still over the arrow after the release, so it returns to the hovered look and
    // not the normal one.
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 1));
    QTest::qWait(150);
    QCOMPARE(screen.list->ScrollerValue(), afterWait);

    // Holding on until the end stops there, still pressed.
    screen.press(392, 292);
    // Polls while the event loop runs, so the repeat timer can go on working until the value
    // reaches the end.
    QTRY_COMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax());
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 2));
    screen.release(392, 292);
    QCOMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax());

    // The up arrow goes the other way.
    screen.press(392, 5);
    QCOMPARE(screen.list->ScrollerValue(), screen.list->ScrollerMax() - 1);
    screen.release(392, 5);
}

void PicListTest::arrowReleasedOutsideTheAreaStops() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    screen.press(392, 292);
    // The first argument is 1 while the button is held and 0 when it is not. The point lies
    // outside the 400 by 300 area, and the arrow must go on repeating because the button is still
    // down.
    emit screen.area->mouseMove(1, 0, 450, 320); // dragged off the window's list
    QTest::qWait(120);
    const int stillRunning = screen.list->ScrollerValue();
    QVERIFY(stillRunning > 2);
    emit screen.area->mouseUp(1, 0, 450, 320);
    QTest::qWait(150);
    QCOMPARE(screen.list->ScrollerValue(), stillRunning);
    // Here the release happened away from the arrow, so it goes straight back to normal without a
    // hovered look.
    QCOMPARE(screen.pixel(392, 292), TileColor(2, 0));
}

void PicListTest::thumbDragFollowsThePointer() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    const double max = screen.list->ScrollerMax();
    const double scale = (300.0 - 48) / max;
    const double height = scale + 16;
    // The thumb is taken at its middle, which is the point the formulas below measure from, so the
    // press alone must not move it.
    screen.press(392, 16 + height / 2);
    QCOMPARE(screen.list->ScrollerValue(), 1);
    QCOMPARE(screen.pixel(392, 17), TileColor(1, 2));
    screen.move(392, 150);
    QCOMPARE(screen.list->ScrollerValue(), host::RoundToInt((150 - 16 - height / 2) / scale) + 1);
    // The drag goes on over the rows and beyond the area.
    screen.move(100, 200);
    // With a step of 9 and a thumb 25 high, y 200 gives (200 - 16 - 12.5) / 9 = 19.06, so 19 steps
    // from value 1, which is value 20.
    QCOMPARE(screen.list->ScrollerValue(), host::RoundToInt((200 - 16 - height / 2) / scale) + 1);
    emit screen.area->mouseMove(1, 0, 100, 900);
    QCOMPARE(screen.list->ScrollerValue(), int(max));
    emit screen.area->mouseUp(1, 0, 100, 900);
    // Once the button is up, a move at the same place must leave the value alone, which shows that
    // the drag has ended.
    emit screen.area->mouseMove(0, 0, 100, 900);
    QCOMPARE(screen.list->ScrollerValue(), int(max));
    QCOMPARE(screen.pixel(392, 300 - 17), TileColor(1, 0));
}

void PicListTest::wheelScrolls() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    // A delta of -120 is one wheel notch towards the user. It scrolls three lines, from value 1 to
    // 4.
    QWheelEvent down(QPointF(100, 150), screen.area->mapToGlobal(QPointF(100, 150)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.area, &down);
    QCOMPARE(screen.list->ScrollerValue(), 4);
    QWheelEvent up(QPointF(100, 150), screen.area->mapToGlobal(QPointF(100, 150)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen.area, &up);
    // The first notch up already brings 4 back to 1, so the second one checks that the value stops
    // at 1.
    QApplication::sendEvent(screen.area, &up);
    QCOMPARE(screen.list->ScrollerValue(), 1);
}

void PicListTest::headerPressEvents() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(3);
    screen.list->Refresh();
    screen.owner.events.clear();
    const int y = headerBottom() / 2;
    screen.press(10, y);
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelChanged")}));
    screen.move(30, y); // held over the same header: no new click
    screen.release(30, y);
    screen.owner.events.clear();
    screen.click(12, y);
    // The header is already selected, so only the click is reported; the change signal is kept for
    // a real change.
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("HeaderSelClicked")});

    // Dragged onto another header with the button held.
    screen.owner.events.clear();
    screen.press(12, y);
    screen.move(390, y);
    screen.release(390, y);
    // The press on the selected first header gives one click. Reaching the third header with the
    // button held counts as a click there too, followed by the change.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelClicked"),
                          QStringLiteral("HeaderSelChanged")}));
    QCOMPARE(screen.list->HeaderSelectedNum(), 3);
}

void PicListTest::lineButtonEvents() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.events.clear();
    const QPointF three = rowPoint(3, 200);
    screen.press(three.x(), three.y(), Qt::RightButton);
    // A right press selects the line first, so an owner that opens a menu on LineRightClicked
    // already finds the right line selected.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("LineSelChanged"), QStringLiteral("LineRightClicked")}));
    QCOMPARE(screen.list->LineSelectedNum(), 3);
    screen.release(three.x(), three.y(), Qt::RightButton);

    screen.owner.events.clear();
    screen.click(three.x(), three.y());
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

void PicListTest::doubleClicks() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(8);
    screen.list->Refresh();
    screen.owner.events.clear();
    const QPointF four = rowPoint(4, 200);
    screen.move(four.x(), four.y());
    screen.doubleClick(four.x(), four.y());
    // The selection change comes before the double click, so the order matters to an owner that
    // acts on the selected line.
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("LineSelChanged"), QStringLiteral("LineDoubleClicked")}));

    screen.owner.events.clear();
    const int y = headerBottom() / 2;
    screen.move(10, y);
    screen.doubleClick(10, y);
    QCOMPARE(screen.owner.events,
             (QStringList{QStringLiteral("HeaderSelClicked"), QStringLiteral("HeaderSelChanged"),
                          QStringLiteral("HeaderDoubleClicked")}));
}

void PicListTest::keysMoveTheSelection() {
    const int visible = visibleRows(300);
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    // This works out to V itself, the index of the last row shown while the scroller is at 1.
    screen.list->SetLineSelectedNum(visible - 1 + 1); // the last shown row (rows 0 .. V)
    screen.list->Refresh();
    screen.owner.events.clear();
    // Selected line V is the last shown row: Down scrolls by one and selects the next.
    QTest::keyClick(&screen.form, Qt::Key_Down);
    QCOMPARE(screen.list->ScrollerValue(), 2);
    QCOMPARE(screen.list->LineSelectedNum(), visible + 1);
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("LineSelChanged")});
    // After scrolling by one the top line is 1, so line V + 1 lies in row V and the selection
    // stays on the bottom row.
    QCOMPARE(screen.pixel(150, rowPoint(visible, 0).y()), Defaults()[SelectedFill]);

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

void PicListTest::modifierKeysAreTracked() {
    ListScreen screen(400, 300, kThreeHeaders);
    // Key events one by one, as the window system sends them.
    const auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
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
    // The release still carries the Control modifier, as some window systems send it. The list has
    // to go by the key released, since the modifiers alone would leave CtrlDown set.
    key(QEvent::KeyRelease, Qt::Key_Control, both);
    QVERIFY(screen.list->ShiftDown);
    QVERIFY(!screen.list->CtrlDown);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!screen.list->ShiftDown);
    // The window losing the keyboard lets go of a key held.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(screen.list->ShiftDown);
    // A window that loses the keyboard never sees the key's release, so without this reset Shift
    // would seem held from then on.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&screen.form, &deactivate);
    QVERIFY(!screen.list->ShiftDown);
}

void PicListTest::keysNeedTheKeyboardFlag() {
    fixture::ProgramFolder folder;
    // The list loads its scroller bitmap when it is constructed, so the file has to exist before
    // c_PicList is declared further down.
    folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), fixture::ScrollerTiles(16));
    host::Form form;
    form.setClientSize(420, 320);
    auto* area = new host::PictureArea(&form);
    area->setGeometry(10, 10, 400, 300);
    form.show();
    c_PicList list;
    // The last argument is the keyboard flag, off here. Five lines are added so that Down would
    // have somewhere to go if the list did listen.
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

void PicListTest::sortFromHeaderKeepsTheSelectedLineInView() {
    ListScreen screen(400, 300, kThreeHeaders);
    // Titles run backwards to the file names.
    for (int i = 0; i < 40; ++i) {
        screen.list->AddItem(QStringLiteral("File %1\\Title %2\\Artist")
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(39 - i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("key%1").arg(i));
    }
    int sorts = 0;
    // The sort runs inside the list's own click signal, so the list has to cope with its lines
    // being reordered while it is still handling the press.
    QObject::connect(screen.list.get(), &c_PicList::HeaderSelClicked, [&] {
        screen.list->SortByHeader(PicListSort::TextAscending);
        ++sorts;
    });
    screen.list->SetLineSelectedNum(3);
    screen.list->Refresh();
    screen.owner.events.clear();
    screen.click(screen.owner.cells[1].x + 5, headerBottom() / 2); // the Title header
    QCOMPARE(sorts, 1);
    // The text of a line ends with its key, which moves along with the columns when sorting.
    QCOMPARE(screen.list->LineText(0), QStringLiteral("File 39\\Title 00\\Artist\\key39"));
    // The selection follows the line and not its position: the key stays the same while the number
    // changes from 3 to 36.
    QCOMPARE(screen.list->LineSelectedKey(), QStringLiteral("key3"));
    const int selected = screen.list->LineSelectedNum();
    QCOMPARE(selected, 36);
    const int top = screen.list->ScrollerValue() - 1;
    QVERIFY(top <= selected && selected <= top + visibleRows(300));
    QVERIFY(screen.owner.events.contains(QStringLiteral("LineSelChanged")));
    // The selected line is drawn selected where it now is.
    QCOMPARE(screen.pixel(150, rowPoint(selected - top, 0).y()), Defaults()[SelectedFill]);
}

void PicListTest::refreshAskedForWhilePaintingComesAfterIt() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    int fromPrint = 0;
    int fromSelection = 0;
    // An owner that asks for a whole repaint from inside the list's own drawing.
    QObject::connect(screen.list.get(), &c_PicList::LinePrint,
                     [&](const QString&, host::PictureArea*, double, double, double, int) {
                         // The limit keeps the test finite, because each Refresh prints rows again
                         // and so comes back into this handler.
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
    const QImage after = screen.area->image().copy();
    screen.list->Refresh();
    // Comparing with one more undisturbed Refresh shows that the nested requests left no
    // half-drawn rows or stale scroller position behind.
    QCOMPARE(screen.area->image(), after);  // what was left on screen is a whole, clean paint
    QCOMPARE(ApiDraw::CurrentTarget(), 0u); // every drawing context was closed
}

void PicListTest::removingAndClearing() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(40);
    screen.list->Refresh();
    // Starting at the end matters: removing lines lowers the maximum below the current value,
    // which must then be pulled down with it. A maximum of 29 becomes 24, and so does the value.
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
    // An empty list has a maximum and a value of 1, not 0, the same as a list that fits.
    QCOMPARE(screen.list->ScrollerMax(), 1);
    QCOMPARE(screen.list->ScrollerValue(), 1);
    QCOMPARE(screen.pixel(392, 150), Defaults()[NormalFill]);
    for (int look = 0; look < 3; ++look) {
        QVERIFY(screen.pixel(392, 5) != TileColor(0, look)); // the header, no arrow
    }
}

void PicListTest::subHeaderEditing() {
    ListScreen screen(400, 300, kThreeHeaders);
    screen.addLines(3);
    // The two separators in a row leave the middle field empty, and that is the field edited
    // below.
    screen.list->AddSubHeaderText(QStringLiteral("one\\\\three"), QStringLiteral("Arial"), 10,
                                  ui::RGB(255, 255, 255), ui::RGB(0, 0, 160));
    const int subHeight = QFontMetrics(host::MakeFont(QStringLiteral("Arial"), 10)).height() + 6;
    const int bottom = headerBottom() + subHeight;
    screen.owner.cells.clear();
    screen.list->Refresh();
    QCOMPARE(screen.owner.cells.first().y, double(bottom)); // rows start under the sub-header
    screen.owner.events.clear();

    const double secondMiddle = screen.owner.cells[1].x + screen.owner.cells[1].width / 2;
    screen.click(secondMiddle, bottom - subHeight / 2);
    // Sub-header columns are numbered from 0, so 1 is the second column. Nothing follows the
    // number because the field is still empty.
    QCOMPARE(screen.owner.events, QStringList{QStringLiteral("SubHeaderClicked 1 ")});
    QVERIFY(fixture::countColor(*screen.area, QRect(0, bottom - subHeight, 400, subHeight),
                                ui::RGB(0, 0, 160)) > 0);
    QTest::keyClicks(&screen.form, QStringLiteral("abc"));
    QTest::keyClick(&screen.form, Qt::Key_Backspace);
    QTest::keyClick(&screen.form, Qt::Key_Return);
    // Typing abc and then Backspace leaves ab. Enter ends the edit, and the text reported has a
    // separator after each field, the last one included.
    QCOMPARE(screen.owner.events.last(), QStringLiteral("SubHeaderChanged 1 one\\ab\\three\\"));
    QCOMPARE(screen.list->SubHeaderText(), QStringLiteral("one\\ab\\three\\"));
    // Typing after Enter goes nowhere.
    QTest::keyClicks(&screen.form, QStringLiteral("zz"));
    QCOMPARE(screen.list->SubHeaderText(), QStringLiteral("one\\ab\\three\\"));
}

void PicListTest::missingScrollerBitmapEndsTheProgram() {
    ScopedInteraction scripted;
    // The folder is left without a scroller bitmap on purpose.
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

// Supplies main with a QApplication, which widgets and fonts need. The moc file is included below
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(PicListTest)
#include "test_piclist.moc"
