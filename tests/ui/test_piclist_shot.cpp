#include "PicListFixture.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/PicList.h"
#include "ui/PicListSort.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

namespace {

// Scroller tiles in the program's style: bevelled squares, arrows pointing up and down, a
// ridged thumb; the hovered look lighter, the pressed one sunken.
QImage styledScrollerTiles(int tile) {
    // Columns hold the looks (normal, hovered, pressed) and rows the parts (up arrow, thumb, down
    // arrow). With a tile of 16 the picture is 48 by 48 and the pressed down arrow starts at (32,
    // 32).
    QImage picture(3 * tile, 3 * tile, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor faces[3] = {QColor(70, 80, 150), QColor(100, 115, 200), QColor(45, 50, 105)};
    for (int look = 0; look < 3; ++look) {
        for (int row = 0; row < 3; ++row) {
            const QRect box(look * tile, row * tile, tile, tile);
            const bool sunken = look == 2;
            painter.fillRect(box, faces[look]);
            painter.setPen(sunken ? QColor(25, 25, 60) : QColor(160, 170, 255));
            painter.drawLine(box.topLeft(), box.topRight());
            painter.drawLine(box.topLeft(), box.bottomLeft());
            painter.setPen(sunken ? QColor(160, 170, 255) : QColor(25, 25, 60));
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomRight());
            const QPointF c = QRectF(box).center();
            const double r = tile * 0.28;
            painter.setPen(Qt::NoPen);
            painter.setBrush(look == 1 ? QColor(255, 255, 120) : QColor(220, 225, 255));
            if (row == 1) {
                for (int ridge = -1; ridge <= 1; ++ridge) {
                    painter.fillRect(QRectF(c.x() - r, c.y() + ridge * 3 - 0.5, 2 * r, 1.2),
                                     painter.brush());
                }
            } else {
                // The sign turns one arrow shape over. In the first 16 pixel tile the centre is at
                // y = 8 and r is 4.48, so the up arrow has its tip at 3.52 and its base at about
                // 10.69.
                const double dir = row == 0 ? -1 : 1;
                QPainterPath arrow;
                arrow.moveTo(c.x(), c.y() + dir * r);
                arrow.lineTo(c.x() - r, c.y() - dir * r * 0.6);
                arrow.lineTo(c.x() + r, c.y() - dir * r * 0.6);
                arrow.closeSubpath();
                painter.drawPath(arrow);
            }
        }
    }
    return picture;
}

const char* const kArtists[] = {"The Midnight Owls", "Clara Stone", "Northern Lights",
                                "Velvet Engine",     "Jonas Reed",  "Paper Kites Club",
                                "Lena Marsh",        "Copper Hill"};
const char* const kTitles[] = {
    "Summer Rain",    "Lost Highway", "Glass Houses",   "Echoes",         "Silver Morning",
    "River Song",     "Neon Skies",   "Hold On",        "Wildfire",       "Paper Moon",
    "Distant Shores", "Golden Hour",  "Falling Slowly", "Night Drive",    "Open Window",
    "Blue Avenue",    "Starlight",    "Old Friends",    "Counting Stars", "Harbour Lights"};

} // namespace

class PicListShot : public QObject {
    Q_OBJECT

private slots:
    void editorStyleListWithScrollerHoverSelectionAndSort();
};

void PicListShot::editorStyleListWithScrollerHoverSelectionAndSort() {
    // The program's own pictures where the build has made them, else look-alikes.
    fixture::ProgramFolder folder;
    const QString built = QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR "/Images/");
    if (!QFile::copy(built + QStringLiteral("sBar.bmp"),
                     folder.path() + QStringLiteral("/Images/sBar.bmp"))) {
        QVERIFY(folder.saveBitmap(QStringLiteral("Images/sBar.bmp"), styledScrollerTiles(16)));
    }

    // The editor's window: 800 x 600 on the background picture, the list at (10, 96), 780 x 383.
    host::Form form;
    form.SetClientSize(800, 600);
    const QImage back(built + QStringLiteral("Back.bmp"));
    if (back.isNull()) {
        form.Image().fill(qRgb(12, 16, 40));
    } else {
        form.SetPicture(back);
    }
    auto* area = new host::PictureArea(&form);
    area->setGeometry(10, 96, 780, 383);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    c_PicList list;
    QList<bool> marked(40, false); // rows the user marked for removal, drawn red
    // The editor's cell printing: cut to the column, marked rows in red.
    QObject::connect(&list, &c_PicList::LinePrint,
                     [&](const QString& text, host::PictureArea* pic, double width, double x,
                         double y, int line) {
                         QString shown = text;
                         while (pic->TextWidth(shown) > width) {
                             shown.chop(1);
                         }
                         if (marked.value(line)) {
                             ApiDraw::SetDrawTextColor(ui::RGB(255, 50, 50));
                         }
                         ApiDraw::PrintText(shown, x, y);
                     });
    QObject::connect(&list, &c_PicList::HeaderSelClicked,
                     [&] { list.SortByHeader(ui::piclist::TextAscending); });
    const QString headers = QStringLiteral("File Name\\") + QString(15, ' ') +
                            QStringLiteral("Song Title") + QString(15, ' ') + QStringLiteral("\\") +
                            QString(10, ' ') + QStringLiteral("Artist") + QString(10, ' ');
    list.Create(*area, headers, 1, true);
    for (int i = 0; i < 40; ++i) {
        const QString artist = QString::fromLatin1(kArtists[(i * 3) % 8]);
        const QString title = i % 13 == 5 ? QString() : QString::fromLatin1(kTitles[(i * 7) % 20]);
        const QString file = QStringLiteral("%1 - %2").arg(
            artist, title.isEmpty() ? QStringLiteral("Track %1").arg(i + 1) : title);
        list.AddItem(file + QLatin1Char('\\') + title + QLatin1Char('\\') + artist,
                     QStringLiteral("/home/me/Music/%1.mp3").arg(file));
    }
    for (int i = 0; i < list.LineCount(); ++i) {
        if (list.LineText(i).section(QLatin1Char('\\'), 1, 1) == QStringLiteral("Neon Skies")) {
            list.SetLineSelectedNum(i);
            break;
        }
    }
    list.Refresh();

    // Sort by the title column, then hover a row below the selection.
    const int titleX = 400;
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(titleX, 10));
    QCOMPARE(list.HeaderSelectedNum(), 2);
    QCOMPARE(list.LineSelectedText().section(QLatin1Char('\\'), 1, 1),
             QStringLiteral("Neon Skies"));
    for (int i = 3; i <= 5; ++i) {
        marked[list.LineSelectedNum() + i] = true;
    }
    list.Refresh();
    const QPoint hover(200, 30 + 16 * 12);
    QMouseEvent move(QEvent::MouseMove, QPointF(hover), area->mapToGlobal(QPointF(hover)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QVERIFY(list.ScrollerMax() > 1);

    const QString dir = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR", QDir::tempPath());
    const QString path = dir + QStringLiteral("/piclist.png");
    QVERIFY(form.grab().save(path));
    qInfo("list screenshot: %s", qPrintable(path));
}

QTEST_MAIN(PicListShot)
#include "test_piclist_shot.moc"
