// Runs the picture generator into a temporary folder and checks what the screens rely on:
// names, sizes, 24-bit files, black only where a button is transparent, and edges that do not
// fade toward black (which would show as a dark halo over the background).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// Starts the picture generator once in initTestCase, then reads its files back and measures their
// pixels. The Files table is the common reference: the _data functions put its indexes into rows,
// and the tests look up name, size and kind from there. load hands over pictures without alpha,
// and Measure reduces one look of a stacked button bitmap to counts that two of the tests judge.
// Everything rests on the folder filled by initTestCase; the tests only read from it and do not
// depend on each other.
enum class Kind { Solid, Button, Tiles, Icon };

// For a button the file holds three looks stacked downwards, so bSingle.bmp with height 70 is a
// picture of 340 by 210. The other kinds hold a single picture of exactly this size.
struct Expected {
    const char* name;
    int width;
    int height; // per look for buttons
    Kind kind;
};

// The sizes the screens are laid out from (docs/ART.md).
const Expected Files[] = {
    {"Back.bmp", 800, 600, Kind::Solid},      {"bSingle.bmp", 340, 70, Kind::Button},
    {"bMulti.bmp", 340, 70, Kind::Button},    {"bEditor.bmp", 340, 70, Kind::Button},
    {"X.bmp", 46, 52, Kind::Button},          {"bMin.bmp", 40, 42, Kind::Button},
    {"bPlayBig.bmp", 160, 162, Kind::Button}, {"bHint.bmp", 200, 54, Kind::Button},
    {"BGeneric.bmp", 520, 50, Kind::Button},  {"BCont.bmp", 220, 54, Kind::Button},
    {"PlayBack.bmp", 300, 80, Kind::Solid},   {"bPlay.bmp", 36, 25, Kind::Button},
    {"bPause.bmp", 36, 25, Kind::Button},     {"bStop.bmp", 36, 25, Kind::Button},
    {"BFF.BMP", 36, 25, Kind::Button},        {"sBar.bmp", 54, 54, Kind::Tiles},
    {"Icon.png", 256, 256, Kind::Icon},       {"Icon-32.png", 32, 32, Kind::Icon},
};

// An opaque pixel next to a transparent one must be at least this bright in its brightest
// channel; the background's darkest tone is a dark blue well above it.
constexpr int EdgeFloor = 28;

// The mask drops the alpha byte, which reads as 0xff in an RGB32 image; without it opaque black,
// 0xff000000, would not count as black.
bool IsBlack(QRgb v) {
    return (v & 0xffffff) == 0;
}

// The weights add up to 1000, so the result stays within 0 to 255 and is rounded down. For example
// (10, 20, 30) gives 18150 / 1000 = 18.
int Luma(QRgb v) {
    return (qRed(v) * 299 + qGreen(v) * 587 + qBlue(v) * 114) / 1000;
}

struct LookStats {
    int opaque = 0;
    // Stays -1 when the whole look is black.
    int top = -1; // first row holding an opaque pixel
    double meanLuma = 0;
    int darkEdgePixels = 0;
    int holes = 0;         // black pixels enclosed by the shape
    int touchingFrame = 0; // opaque pixels on the look's outermost rows and columns
};

// Coordinates are relative to the look, and no pixel outside it is read, so the looks stacked
// above and below cannot affect the result. The first pass gathers brightness and edges, the
// second floods the transparent area from the border to find holes.
LookStats Measure(const QImage& image, int lookTop, int w, int h) {
    LookStats s;
    auto at = [&](int x, int y) { return image.pixel(x, lookTop + y); };
    long long lumaSum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb v = at(x, y);
            if (IsBlack(v)) {
                continue;
            }
            ++s.opaque;
            lumaSum += Luma(v);
            // Rows are visited from the top, so the first opaque pixel met fixes the value.
            if (s.top < 0) {
                s.top = y;
            }
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                ++s.touchingFrame;
            }
            bool edge = false;
            const int dx[] = {1, -1, 0, 0};
            const int dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                // A neighbour beyond the look is not taken for a transparent one. Shapes that
                // reach the border are counted in touchingFrame instead.
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && IsBlack(at(nx, ny))) {
                    edge = true;
                }
            }
            // The brightest channel decides, so a deep blue (5, 10, 40) passes while a grey (20,
            // 20, 20) counts as dark.
            if (edge && std::max({qRed(v), qGreen(v), qBlue(v)}) < EdgeFloor) {
                ++s.darkEdgePixels;
            }
        }
    }
    // A look without opaque pixels would otherwise divide by zero.
    s.meanLuma = s.opaque > 0 ? double(lumaSum) / s.opaque : 0;

    // Transparent pixels that cannot be reached from the look's border are holes in the shape.
    std::vector<char> seen(size_t(w) * h, 0);
    std::vector<std::pair<int, int>> todo;
    // A pixel is marked when it is pushed, not when it is taken out, so it enters the list at most
    // once and the flood ends. The bounds are tested first because the index into seen is valid
    // only inside the look.
    auto push = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h && !seen[size_t(y) * w + x] && IsBlack(at(x, y))) {
            seen[size_t(y) * w + x] = 1;
            todo.emplace_back(x, y);
        }
    };
    // The flood starts from every black pixel on the four sides. It spreads in four directions
    // only, so a black spot that meets the outside just at a corner still counts as a hole.
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!todo.empty()) {
        // The pair is copied before pop_back, since a reference into the vector would not survive
        // the removal.
        const auto [x, y] = todo.back();
        todo.pop_back();
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (IsBlack(at(x, y)) && !seen[size_t(y) * w + x]) {
                ++s.holes;
            }
        }
    }
    return s;
}

// Reads the depth straight from the file, because a loaded QImage may have been converted to
// another format. The field is a little-endian 16-bit number at offset 28, so 24 is stored as 0x18
// 0x00. A file that cannot be opened, is too short or lacks the BM mark gives -1, which no
// expected depth equals.
int BmpBitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM")) {
        return -1;
    }
    return uchar(header[28]) | (uchar(header[29]) << 8);
}

} // namespace

class ArtGenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryFileAtItsSize_data();
    void writesEveryFileAtItsSize();
    void backgroundHasNoPureBlack();
    void buttonLooksHaveCleanEdges_data();
    void buttonLooksHaveCleanEdges();
    void hoverIsBrighterAndPressedDarkerAndLower_data();
    void hoverIsBrighterAndPressedDarkerAndLower();
    void answerFaceKeepsWhiteTitlesReadable();
    void scrollerTilesAreSquareAndOpaque();
    void iconIsRoundOnTransparency();
    void contactSheetIsWritten();
    void themeIconsComeAtEverySize();

private:
    QImage load(const char* name) const;
    QTemporaryDir dir_;
    QString images_;
    QString sheet_;
};

// A failed check here keeps Qt Test from running the other tests, which would have no files to
// look at. The Images folder is only named, not created, so the generator has to make it.
void ArtGenTest::initTestCase() {
    QVERIFY(dir_.isValid());
    images_ = dir_.filePath(QStringLiteral("Images"));
    sheet_ = dir_.filePath(QStringLiteral("sheet.png"));
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited value, so that the generator needs no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    generator.setProcessEnvironment(env);
    generator.start(QStringLiteral(QUIZOTUNE_ARTGEN_PATH),
                    {images_, QStringLiteral("--contact-sheet"), sheet_});
    QVERIFY(generator.waitForFinished(60000));
    // An exit code has meaning only after a normal exit, hence the order of the two checks.
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);
}

// RGB32 has no alpha, so tests that look at transparency by alpha must read the file themselves.
// An unreadable file yields a null image; writesEveryFileAtItsSize is what checks that each file
// exists.
QImage ArtGenTest::load(const char* name) const {
    return QImage(QDir(images_).filePath(QString::fromLatin1(name)))
        .convertToFormat(QImage::Format_RGB32);
}

void ArtGenTest::writesEveryFileAtItsSize_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Files)); ++i) {
        QTest::newRow(Files[i].name) << i;
    }
}

void ArtGenTest::writesEveryFileAtItsSize() {
    QFETCH(int, index);
    const Expected& e = Files[index];
    const QString path = QDir(images_).filePath(QString::fromLatin1(e.name));
    // The exact name matters: the program may run where names are case-sensitive.
    QVERIFY2(QDir(images_).entryList(QDir::Files).contains(QString::fromLatin1(e.name)), e.name);
    const QImage image(path);
    QVERIFY2(!image.isNull(), e.name);
    const int looks = e.kind == Kind::Button ? 3 : 1;
    QCOMPARE(image.width(), e.width);
    QCOMPARE(image.height(), e.height * looks);
    if (e.kind == Kind::Button) {
        QCOMPARE(image.height() % 3, 0);
    }
    if (e.kind == Kind::Icon) {
        QVERIFY(image.hasAlphaChannel());
    } else {
        // The BMP files are judged by their own header, not by the format QImage chose for them.
        QCOMPARE(BmpBitsPerPixel(path), 24);
    }
}

void ArtGenTest::backgroundHasNoPureBlack() {
    const QImage back = load("Back.bmp");
    int black = 0;
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            // Counting on to the end lets a failure report how many pixels are black.
            black += IsBlack(back.pixel(x, y)) ? 1 : 0;
        }
    }
    QCOMPARE(black, 0);
}

void ArtGenTest::buttonLooksHaveCleanEdges_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("look");
    for (int i = 0; i < int(std::size(Files)); ++i) {
        if (Files[i].kind != Kind::Button) {
            continue;
        }
        // Each button gives three rows, so a failure names both the file and the look, as in
        // "X.bmp hover".
        for (int look = 0; look < 3; ++look) {
            const char* names[] = {"normal", "hover", "pressed"};
            QTest::addRow("%s %s", Files[i].name, names[look]) << i << look;
        }
    }
}

void ArtGenTest::buttonLooksHaveCleanEdges() {
    QFETCH(int, index);
    QFETCH(int, look);
    const Expected& e = Files[index];
    const LookStats s = Measure(load(e.name), look * e.height, e.width, e.height);
    // An empty look would pass the three zero checks below, so at least a fifth must be covered:
    // for bPlay.bmp, 36 by 25, more than 180 pixels.
    QVERIFY(s.opaque > e.width * e.height / 5);
    QCOMPARE(s.darkEdgePixels, 0);
    QCOMPARE(s.holes, 0);
    // A shape or glow cut off by the look's frame would show a straight edge.
    QCOMPARE(s.touchingFrame, 0);
}

void ArtGenTest::hoverIsBrighterAndPressedDarkerAndLower_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Files)); ++i) {
        if (Files[i].kind == Kind::Button) {
            QTest::newRow(Files[i].name) << i;
        }
    }
}

// The looks are stacked in the order normal, hover, pressed. The margin of 5 on the mean makes the
// change more than a rounding difference.
void ArtGenTest::hoverIsBrighterAndPressedDarkerAndLower() {
    QFETCH(int, index);
    const Expected& e = Files[index];
    const QImage image = load(e.name);
    const LookStats normal = Measure(image, 0, e.width, e.height);
    const LookStats hover = Measure(image, e.height, e.width, e.height);
    const LookStats pressed = Measure(image, 2 * e.height, e.width, e.height);
    QVERIFY2(hover.meanLuma > normal.meanLuma + 5, qPrintable(QString::number(hover.meanLuma)));
    QVERIFY2(pressed.meanLuma < normal.meanLuma - 5, qPrintable(QString::number(pressed.meanLuma)));
    // The pressed shape sits one or two rows lower: with a normal top of 4, only 5 and 6 pass.
    QVERIFY(pressed.top >= normal.top + 1 && pressed.top <= normal.top + 2);
}

void ArtGenTest::answerFaceKeepsWhiteTitlesReadable() {
    // The game writes a 19-pixel title in white over the answer button's middle.
    const QImage answer = load("BGeneric.bmp");
    const int h = answer.height() / 3;
    for (int look = 0; look < 3; ++look) {
        long long sum = 0;
        int brightest = 0, count = 0;
        // For a look 50 pixels high this covers rows 14 to 35, 22 rows around the middle. Leaving
        // out 60 columns at each end keeps the rims out of the measurement.
        for (int y = look * h + h / 2 - 11; y < look * h + h / 2 + 11; ++y) {
            for (int x = 60; x < answer.width() - 60; ++x) {
                const int l = Luma(answer.pixel(x, y));
                sum += l;
                brightest = std::max(brightest, l);
                ++count;
            }
        }
        QVERIFY2(sum / count < 130, qPrintable(QString::number(sum / count)));
        QVERIFY2(brightest < 170, qPrintable(QString::number(brightest)));
    }
}

void ArtGenTest::scrollerTilesAreSquareAndOpaque() {
    const QImage tiles = load("sBar.bmp");
    // A width of 54 gives tiles of 18 pixels, inside the accepted range.
    const int s = tiles.width() / 3;
    QVERIFY(s >= 16 && s <= 20);
    QVERIFY(tiles.height() >= 3 * s);
    for (int y = 0; y < tiles.height(); ++y) {
        for (int x = 0; x < tiles.width(); ++x) {
            QVERIFY(!IsBlack(tiles.pixel(x, y)));
        }
    }
    // The list stretches the thumb tile to any height: its rows must all be the same.
    for (int column = 0; column < 3; ++column) {
        // Rows s to 2s - 1 are the middle row of tiles, and each pixel is compared with the one in
        // the tile's first row.
        for (int y = s; y < 2 * s; ++y) {
            for (int x = column * s; x < (column + 1) * s; ++x) {
                QCOMPARE(tiles.pixel(x, y), tiles.pixel(x, s));
            }
        }
    }
}

void ArtGenTest::iconIsRoundOnTransparency() {
    for (const char* name : {"Icon.png", "Icon-32.png"}) {
        // Read directly instead of through load, which would lose the alpha values tested here.
        const QImage icon = QImage(QDir(images_).filePath(QString::fromLatin1(name)))
                                .convertToFormat(QImage::Format_ARGB32);
        const int n = icon.width();
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(n - 1, n - 1)), 0);
        QCOMPARE(qAlpha(icon.pixel(n / 2, n / 2)), 255);
        // The second row from the top must already be opaque at the centre, so the disc has to
        // fill the picture nearly to its edge.
        QCOMPARE(qAlpha(icon.pixel(n / 2, 1)), 255);
    }
}

void ArtGenTest::contactSheetIsWritten() {
    const QImage sheet(sheet_);
    QVERIFY(!sheet.isNull());
    QVERIFY(sheet.width() >= 1600 && sheet.height() >= 1200);
}

// The desktop's icon theme looks the icon up as SIZExSIZE/apps/quizotune.png.
void ArtGenTest::themeIconsComeAtEverySize() {
    QTemporaryDir theme;
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    generator.setProcessEnvironment(env);
    generator.start(QStringLiteral(QUIZOTUNE_ARTGEN_PATH),
                    {QStringLiteral("--theme-icons"), theme.path()});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitCode(), 0);
    QStringList sizes = QDir(theme.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(sizes.begin(), sizes.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('x'), 0, 0).toInt() <
               b.section(QLatin1Char('x'), 0, 0).toInt();
    });
    QCOMPARE(sizes, (QStringList{"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128",
                                 "256x256"}));
    for (const QString& size : sizes) {
        const QImage icon = QImage(theme.filePath(size + QStringLiteral("/apps/quizotune.png")))
                                .convertToFormat(QImage::Format_ARGB32);
        const int n = size.section(QLatin1Char('x'), 0, 0).toInt();
        QCOMPARE(icon.size(), QSize(n, n));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(n / 2, n / 2)), 255);
    }
}

QTEST_GUILESS_MAIN(ArtGenTest)
#include "test_artgen.moc"
