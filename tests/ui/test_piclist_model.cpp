#include "host/Random.h"
#include "ui/PicListColors.h"
#include "ui/PicListLayout.h"
#include "ui/PicListModel.h"
#include "ui/PicListSort.h"

#include <QtTest>

namespace {

// A list whose lines hold one cell each, keyed "k0", "k1", ...
ui::piclist::Model listOf(const QStringList& cells) {
    ui::piclist::Model model;
    for (int i = 0; i < cells.size(); ++i) {
        model.AddItem(cells[i], QStringLiteral("k%1").arg(i));
    }
    return model;
}

QStringList firstCells(const ui::piclist::Model& model) {
    QStringList cells;
    for (int i = 0; i < model.LineCount(); ++i) {
        cells << model.LineFields(i).first();
    }
    return cells;
}

} // namespace

class PicListModelTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void recordsJoinCellsAndKey();
    void linesOutsideTheListAreLeftAlone();
    void keysCompareExactly();
    void selectionIsKeptInsideTheList();
    void removingLines();

    void sortOrders_data();
    void sortOrders();
    void sortDoesNotDependOnPivots();
    void sortCopesWithManyEqualLines();
    void sortKeepsTheSelectedLineSelectedAndShown_data();
    void sortKeepsTheSelectedLineSelectedAndShown();
    void sortShowsTheSelectedLineAfterLinesWereAdded();

    void columnLayout_data();
    void columnLayout();
    void rowsAndScrollerGeometry();
    void pointerHitTests();
    void textsReadOnTheirFills_data();
    void textsReadOnTheirFills();
};

// Runs after each test and each data row. The default locale belongs to the whole process, so the
// en_US row of sortOrders would otherwise change the order in later sorts.
void PicListModelTest::cleanup() {
    QLocale::setDefault(QLocale::c());
}

void PicListModelTest::recordsJoinCellsAndKey() {
    ui::piclist::Model model;
    model.AddItem(QStringLiteral("a\\b"), QStringLiteral("k"));
    QCOMPARE(model.LineCount(), 1);
    QCOMPARE(model.LineText(0), QStringLiteral("a\\b\\k"));
    QCOMPARE(model.LineKey(0), QStringLiteral("k"));
    model.SetLineText(0, QStringLiteral("x\\y"));
    QCOMPARE(model.LineText(0), QStringLiteral("x\\y\\k"));
    model.SetLineKey(0, QStringLiteral("/home/me/a%5Cb.mp3"));
    QCOMPARE(model.LineText(0), QStringLiteral("x\\y\\/home/me/a%5Cb.mp3"));
    QCOMPARE(model.LineFields(0), (QStringList{QStringLiteral("x"), QStringLiteral("y"),
                                               QStringLiteral("/home/me/a%5Cb.mp3")}));
    model.ClearLines();
    QCOMPARE(model.LineCount(), 0);
    QCOMPARE(model.ScrollerValue(), 1);
    QCOMPARE(model.ScrollerMax(), 1.0);
}

void PicListModelTest::linesOutsideTheListAreLeftAlone() {
    ui::piclist::Model model =
        listOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(model.LineKey(5), QString());
    QCOMPARE(model.LineKey(-1), QString());
    QCOMPARE(model.LineText(3), QString());
    model.SetLineText(5, QStringLiteral("x"));
    model.SetLineKey(3, QStringLiteral("x"));
    model.RemoveItemByNum(3);
    model.RemoveItemByNum(-1);
    QCOMPARE(firstCells(model),
             (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(model.LineKey(2), QStringLiteral("k2"));
}

void PicListModelTest::keysCompareExactly() {
    ui::piclist::Model model;
    model.AddItem(QStringLiteral("Song\\T\\A"), QStringLiteral("/m/Song.mp3"));
    model.AddItem(QStringLiteral("song\\t\\a"), QStringLiteral("/m/song.mp3"));
    QCOMPARE(model.LineTextByKey(QStringLiteral("/m/song.mp3")),
             QStringLiteral("song\\t\\a\\/m/song.mp3"));
    QCOMPARE(model.LineTextByKey(QStringLiteral("/m/SONG.mp3")), QString());
    QCOMPARE(model.RemoveItemsByKey(QStringLiteral("/m/Song.mp3")), 1);
    QCOMPARE(model.LineKey(0), QStringLiteral("/m/song.mp3"));
}

void PicListModelTest::selectionIsKeptInsideTheList() {
    ui::piclist::Model empty;
    QCOMPARE(empty.LineSelectedText(), QString());
    QCOMPARE(empty.LineSelectedNum(), 0);
    QCOMPARE(empty.LineSelectedKey(), QString());

    ui::piclist::Model model =
        listOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    model.SetLineSelectedNum(99);
    QCOMPARE(model.LineSelectedNum(), 2);
    model.SetLineSelectedNum(-4);
    QCOMPARE(model.LineSelectedNum(), 0);

    // Removing the selected last line leaves the selection behind it until it is read.
    model.SetLineSelectedNum(2);
    model.RemoveItemByNum(2);
    QCOMPARE(model.LineSelectedNum(), 2);
    QCOMPARE(model.LineSelectedKey(), QStringLiteral("k1"));
    QCOMPARE(model.LineSelectedNum(), 1);
    model.SetLineSelectedText(QStringLiteral("new\\k9"));
    QCOMPARE(model.LineText(1), QStringLiteral("new\\k9"));
    QCOMPARE(model.LineSelectedText(), QStringLiteral("new\\k9"));
}

void PicListModelTest::removingLines() {
    ui::piclist::Model model =
        listOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    model.RemoveItemByNum(2);
    QCOMPARE(firstCells(model), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    model.RemoveItemByNum(0);
    QCOMPARE(firstCells(model), QStringList{QStringLiteral("b")});

    // Every line with the key goes, neighbours included.
    ui::piclist::Model shared;
    for (const char* key : {"x", "y", "y", "z", "y"}) {
        shared.AddItem(QStringLiteral("cell"), QString::fromLatin1(key));
    }
    QCOMPARE(shared.RemoveItemsByKey(QStringLiteral("y")), 3);
    QCOMPARE(shared.LineCount(), 2);
    QCOMPARE(shared.LineKey(0), QStringLiteral("x"));
    QCOMPARE(shared.LineKey(1), QStringLiteral("z"));
}

void PicListModelTest::sortOrders_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("mode");
    // Holds the sorted column alone, not the whole records, so rows with equal fields cannot show
    // which came first; sortDoesNotDependOnPivots checks that.
    QTest::addColumn<QStringList>("expected"); // the sorted column

    // The mode column in the rows below: 0 is text ascending, 1 length ascending, 2 text
    // descending and 3 length descending. The row with 7 shows a number outside these sorting like
    // 0.
    const QStringList letters{QStringLiteral("b\\1"), QStringLiteral("A\\2"),
                              QStringLiteral("c\\3")};
    // As text "100" comes before "9"; by length 9, 10 and 100 have 1, 2 and 3 characters, which
    // puts plain whole numbers in numeric order.
    const QStringList numbers{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")};
    QTest::newRow("text ascending ignores case")
        << "C" << letters << 0 << 0 << QStringList{"A", "b", "c"};
    QTest::newRow("lower case before upper")
        << "C" << QStringList{"c", "B", "a"} << 0 << 0 << QStringList{"a", "B", "c"};
    QTest::newRow("text descending") << "C" << letters << 0 << 2 << QStringList{"c", "b", "A"};
    QTest::newRow("numbers as text") << "C" << numbers << 0 << 0 << QStringList{"10", "100", "9"};
    QTest::newRow("numbers by length") << "C" << numbers << 0 << 1 << QStringList{"9", "10", "100"};
    QTest::newRow("by length descending")
        << "C" << numbers << 0 << 3 << QStringList{"100", "10", "9"};
    QTest::newRow("unknown mode sorts ascending")
        << "C" << numbers << 0 << 7 << QStringList{"10", "100", "9"};
    QTest::newRow("second column")
        << "C" << QStringList{"x\\b", "y\\C", "z\\a"} << 1 << 0 << QStringList{"a", "b", "C"};
    // The record "y" has no second field. It counts as an empty text and comes first instead of
    // being dropped.
    QTest::newRow("missing field sorts as empty")
        << "C" << QStringList{"x\\b", "y", "z\\a"} << 1 << 0 << QStringList{"", "a", "b"};
    // Fields have to be compared on their own. Comparing whole records would put "a b\a" before
    // "a\z", since a space sorts before a backslash.
    QTest::newRow("a field before a longer one")
        << "C" << QStringList{"ab\\a", "a\\z", "a b\\a"} << 0 << 0 << QStringList{"a", "a b", "ab"};
    // Lengths of 25 and more count as equal, and a tie is settled by the text. So 24 letters z
    // come first, and then a (26), b (30) and c (25) in alphabetical order.
    QTest::newRow("long texts count as one length")
        << "C"
        << QStringList{QString(30, 'b'), QString(26, 'a'), QString(24, 'z'), QString(25, 'c')} << 0
        << 1 << QStringList{QString(24, 'z'), QString(26, 'a'), QString(30, 'b'), QString(25, 'c')};
    QTest::newRow("case folded beyond ASCII")
        << "C" << QStringList{"\u00c9bc", "z", "\u00e9bb", "Zz"} << 0 << 0
        << QStringList{"z", "Zz", "\u00e9bb", "\u00c9bc"};
    QTest::newRow("locale collation") << "en_US" << QStringList{"zed", "Fred", "\u00e9mile", "Eve"}
                                      << 0 << 0 << QStringList{"\u00e9mile", "Eve", "Fred", "zed"};
}

void PicListModelTest::sortOrders() {
    QFETCH(QString, locale);
    QFETCH(QStringList, records);
    QFETCH(int, column);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));

    const std::vector<int> order = ui::piclist::SortedOrder(records, column, mode);
    QStringList sorted;
    for (int line : order) {
        sorted << records[line].section(QLatin1Char('\\'), column, column);
    }
    QCOMPARE(sorted, expected);
}

void PicListModelTest::sortDoesNotDependOnPivots() {
    QStringList records;
    for (int i = 0; i < 300; ++i) {
        // Many equal fields, and lines that differ only in case.
        records << QStringLiteral("%1\\%2").arg(i % 7).arg(i % 2 ? QStringLiteral("Ab")
                                                                 : QStringLiteral("aB"));
    }
    host::SharedRandom().Seed(1);
    const std::vector<int> first = ui::piclist::SortedOrder(records, 0, ui::piclist::TextAscending);
    host::SharedRandom().Seed(99);
    const std::vector<int> second =
        ui::piclist::SortedOrder(records, 0, ui::piclist::TextAscending);
    QCOMPARE(first, second);
    for (std::size_t i = 1; i < first.size(); ++i) {
        const QString previous = records[first[i - 1]].left(1);
        const QString current = records[first[i]].left(1);
        QVERIFY(previous <= current);
        if (previous == current) {
            // Equal fields follow their whole records; records equal but for case keep order.
            QVERIFY(records[first[i - 1]].toLower() < records[first[i]].toLower() ||
                    first[i - 1] < first[i]);
        }
    }
}

void PicListModelTest::sortCopesWithManyEqualLines() {
    const QStringList records(50000, QStringLiteral("same\\same\\key"));
    const std::vector<int> order = ui::piclist::SortedOrder(records, 1, ui::piclist::TextAscending);
    QCOMPARE(int(order.size()), 50000);
    QCOMPARE(order.front(), 0);
    QCOMPARE(order.back(), 49999);
}

void PicListModelTest::sortKeepsTheSelectedLineSelectedAndShown_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<int>("scrollerValue");
    // 40 lines "n39" .. "n00" before the sort, 16 rows shown (V = 15, ScrollerMax = 25).
    QTest::newRow("near the top") << 36 << 0 << 3 << 1;
    QTest::newRow("just past half a view") << 30 << 0 << 9 << 2;
    QTest::newRow("in the middle") << 9 << 0 << 30 << 23;
    QTest::newRow("at the end") << 0 << 0 << 39 << 25;
    // The lines are already in descending order, so the selected line keeps number 9, but the view
    // still moves to it.
    QTest::newRow("descending keeps order") << 9 << 2 << 9 << 2;
}

void PicListModelTest::sortKeepsTheSelectedLineSelectedAndShown() {
    QFETCH(int, selected);
    QFETCH(int, mode);
    QFETCH(int, movedTo);
    QFETCH(int, scrollerValue);
    ui::piclist::Model model;
    for (int i = 39; i >= 0; --i) {
        model.AddItem(QStringLiteral("n%1\\title").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("key%1").arg(i));
    }
    model.SetVisibleRows(15);
    model.SetLineSelectedNum(selected);
    model.SetScrollerValue(7);
    const QString key = model.LineSelectedKey();

    const int at = model.SortByColumn(0, mode);
    QCOMPARE(at, movedTo);
    model.SelectScrolledIntoView(at);

    QCOMPARE(model.LineSelectedNum(), movedTo);
    QCOMPARE(model.LineSelectedKey(), key);
    QCOMPARE(model.ScrollerValue(), scrollerValue);
    const int top = model.ScrollerValue() - 1;
    QVERIFY(top <= movedTo && movedTo <= top + model.VisibleRows());
}

void PicListModelTest::sortShowsTheSelectedLineAfterLinesWereAdded() {
    ui::piclist::Model model;
    for (int i = 0; i < 20; ++i) {
        model.AddItem(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i));
    }
    model.SetVisibleRows(15); // painted with 20 lines: ScrollerMax 5
    for (int i = 20; i < 40; ++i) {
        model.AddItem(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i));
    }
    model.SetLineSelectedNum(39);

    const int at = model.SortByColumn(0, 0);
    model.SelectScrolledIntoView(at);

    QCOMPARE(model.LineSelectedNum(), 39);
    const int top = model.ScrollerValue() - 1;
    QVERIFY2(top <= 39 && 39 <= top + model.VisibleRows(),
             qPrintable(QStringLiteral("top %1").arg(top)));
}

void PicListModelTest::columnLayout_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("scroller");
    QTest::addColumn<QList<double>>("captions");
    QTest::addColumn<double>("subHeader");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QList<double>>("lefts");
    QTest::addColumn<double>("headerBottom");
    // Of the 600 pixels 240 are spare. In mode 1 the first column gets 228 of them (60 + 228 =
    // 288), the last one 9, and 3 go to the one-pixel gap after each column. So the second column
    // starts at 0 + 288 + 1 = 289.
    const QList<double> three{60, 200, 100};
    // An area 600 wide, captions 60, 200 and 100 wide (360 side by side), text height 22.
    QTest::newRow("spare to first") << 1 << 0.0 << three << 0.0 << QList<double>{288, 200, 109}
                                    << QList<double>{0, 289, 490} << 28.0;
    // The same 228 shared by three is 76 each: 60 + 76 = 136 and 200 + 76 = 276. The last column
    // takes what is left up to 599: 599 - 414 = 185.
    QTest::newRow("spare shared") << 0 << 0.0 << three << 0.0 << QList<double>{136, 276, 185}
                                  << QList<double>{0, 137, 414} << 28.0;
    // The 16 pixels of the scroller come out of the first column alone, 288 - 16 = 272; the last
    // keeps its 109.
    QTest::newRow("room for the scroller")
        << 1 << 16.0 << three << 0.0 << QList<double>{272, 200, 109} << QList<double>{0, 273, 474}
        << 28.0;
    // The header bottom is the text height plus 6, so 28, and the sub-header's 20 are added to
    // that.
    QTest::newRow("sub-header row") << 1 << 0.0 << three << 20.0 << QList<double>{288, 200, 109}
                                    << QList<double>{0, 289, 490} << 48.0;
    // With a single column the sub-header height is ignored and the bottom stays at 28. The column
    // fills the area up to the scroller: 600 - 16 - 1 = 583.
    QTest::newRow("one column, no sub-header")
        << 1 << 16.0 << QList<double>{60} << 20.0 << QList<double>{583} << QList<double>{0} << 28.0;
    QTest::newRow("other modes share") << 5 << 0.0 << three << 0.0 << QList<double>{136, 276, 185}
                                       << QList<double>{0, 137, 414} << 28.0;
}

void PicListModelTest::columnLayout() {
    QFETCH(int, mode);
    QFETCH(double, scroller);
    QFETCH(QList<double>, captions);
    QFETCH(double, subHeader);
    QFETCH(QList<double>, widths);
    QFETCH(QList<double>, lefts);
    QFETCH(double, headerBottom);
    ui::piclist::HeaderInput input;
    input.areaWidth = 600;
    input.scrollerWidth = scroller;
    input.captionWidths.assign(captions.begin(), captions.end());
    input.allCaptionsWidth = 360;
    input.headerTextHeight = 22;
    input.subHeaderHeight = subHeader;
    input.mode = mode;
    const ui::piclist::Columns columns = ui::piclist::LayoutColumns(input);
    QCOMPARE(QList<double>(columns.widths.begin(), columns.widths.end()), widths);
    QCOMPARE(QList<double>(columns.lefts.begin(), columns.lefts.end()), lefts);
    QCOMPARE(columns.headerBottom, headerBottom);
    // The last column ends just left of the scroller.
    QCOMPARE(columns.lefts.back() + columns.widths.back(), 600 - scroller - 1);
}

void PicListModelTest::rowsAndScrollerGeometry() {
    // An area 300 high, header bottom 30, rows 16 high, tiles 16 square.
    QCOMPARE(ui::piclist::VisibleRows(300, 30, 16), 15);
    ui::piclist::Model model = listOf(QStringList(40, QStringLiteral("x")));
    model.SetVisibleRows(15);
    QCOMPARE(model.ScrollerMax(), 25.0);
    ui::piclist::Model fits = listOf(QStringList(16, QStringLiteral("x")));
    fits.SetVisibleRows(15);
    QCOMPARE(fits.ScrollerMax(), 1.0);
    model.SetScrollerValue(30);
    QCOMPARE(model.ScrollerValue(), 25);
    model.SetScrollerValue(0);
    QCOMPARE(model.ScrollerValue(), 1);

    const double scale = ui::piclist::TrackScale(300, 16, 25);
    QCOMPARE(scale, 10.08);
    const ui::piclist::Thumb top = ui::piclist::ThumbAt(300, 16, 25, 1);
    QCOMPARE(top.top, 16.0);
    QCOMPARE(top.top + top.height, 42.08);
    const ui::piclist::Thumb bottom = ui::piclist::ThumbAt(300, 16, 25, 25);
    QCOMPARE(bottom.top, 257.92);
    QCOMPARE(bottom.top + bottom.height, 284.0);

    QCOMPARE(ui::piclist::TrackJump(150, 30, scale, 25), 13);
    QCOMPARE(ui::piclist::TrackJump(2, 30, scale, 25), 1);
    QCOMPARE(ui::piclist::TrackJump(299, 30, scale, 25), 25);
    // Dragging the thumb's middle to where value 13 puts it gives 13.
    QCOMPARE(ui::piclist::ThumbDrag(150, 16, top.height, scale, 1, 25), std::optional<int>(13));
    QCOMPARE(ui::piclist::ThumbDrag(1000, 16, top.height, scale, 1, 25), std::optional<int>(25));
}

void PicListModelTest::pointerHitTests() {
    const ui::piclist::Thumb thumb = ui::piclist::ThumbAt(300, 16, 25, 1); // 16 .. 42.08
    QCOMPARE(ui::piclist::PartAt(15, 16, thumb, 300), ui::piclist::UpArrow);
    QCOMPARE(ui::piclist::PartAt(16, 16, thumb, 300), ui::piclist::TrackPart);
    QCOMPARE(ui::piclist::PartAt(41.5, 16, thumb, 300), ui::piclist::ThumbPart);
    QCOMPARE(ui::piclist::PartAt(42, 16, thumb, 300), ui::piclist::TrackPart);
    QCOMPARE(ui::piclist::PartAt(285, 16, thumb, 300), ui::piclist::DownArrow);

    const std::vector<double> lefts{0, 289, 490};
    QCOMPARE(ui::piclist::ColumnAt(0, lefts), 0);
    QCOMPARE(ui::piclist::ColumnAt(289, lefts), 0);
    QCOMPARE(ui::piclist::ColumnAt(290, lefts), 1);
    QCOMPARE(ui::piclist::ColumnAt(599, lefts), 2);

    QCOMPARE(ui::piclist::LineAt(30, 30, 16, 1, 15), 0);
    QCOMPARE(ui::piclist::LineAt(30 + 3 * 16 + 15.9, 30, 16, 5, 15), 7);
    QCOMPARE(ui::piclist::LineAt(299, 30, 16, 1, 15), 15); // below the last row: the last row
}

namespace {

// The contrast of two colours as WCAG 2 measures it, 1 to 21.
double contrast(ui::Color a, ui::Color b) {
    auto luminance = [](ui::Color c) {
        auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(ui::RedOf(c)) + 0.7152 * linear(ui::GreenOf(c)) +
               0.0722 * linear(ui::BlueOf(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void PicListModelTest::textsReadOnTheirFills_data() {
    using namespace ui::piclist;
    QTest::addColumn<uint>("text");
    QTest::addColumn<uint>("fill");
    const ColorTable c = DefaultColors();
    QTest::newRow("row") << c[NormalText] << c[NormalFill];
    QTest::newRow("selected row") << c[SelectedText] << c[SelectedFill];
    QTest::newRow("hovered row") << c[HoverText] << c[HoverFill];
    QTest::newRow("marked row") << kMarkedText << c[NormalFill];
    QTest::newRow("marked, hovered") << kMarkedText << c[HoverFill];
    QTest::newRow("marked, selected") << kMarkedText << c[SelectedFill];
    // A header's gradient runs from the light edge colour to its fill.
    const struct {
        const char* name;
        ui::Color text;
        ui::Color fill;
    } headers[] = {{"header", c[HeaderText], c[HeaderFill]},
                   {"hovered header", c[HoverHeaderText], c[HoverHeaderFill]},
                   {"selected header", c[SelectedHeaderText], c[SelectedHeaderFill]}};
    for (const auto& header : headers) {
        QTest::addRow("%s, light end", header.name) << header.text << c[HeaderLight];
        QTest::addRow("%s, fill end", header.name) << header.text << header.fill;
    }
}

void PicListModelTest::textsReadOnTheirFills() {
    QFETCH(uint, text);
    QFETCH(uint, fill);
    const double measured = contrast(text, fill);
    QVERIFY2(measured >= 4.5, qPrintable(QString::number(measured, 'f', 2)));
}

// Runs with a QCoreApplication alone, so no display is needed. A test that uses widgets or fonts
// cannot go in here.
QTEST_GUILESS_MAIN(PicListModelTest)
#include "test_piclist_model.moc"
