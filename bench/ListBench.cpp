// The list view with 10,000 rows, as the editor shows them: AddItem of every row and Refresh,
// pointer moves over the rows (each to another row, so each redraws), and SortByHeader.
//
//   bench_list [RUNS]    (runs off screen unless QT_QPA_PLATFORM says otherwise)
//
// Goals (medians): add + Refresh at most 50 ms, a hover move at most 1 ms (on average and the
// slowest of a run), each sort at most 50 ms.

#include "BenchClock.h"
#include "BenchGoal.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "ui/ApiDraw.h"
#include "ui/PicList.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kMoves = 400;

const QString kHeaders = QStringLiteral("File Name\\") + QString(15, ' ') +
                         QStringLiteral("Song Title") + QString(15, ' ') + QStringLiteral("\\") +
                         QString(10, ' ') + QStringLiteral("Artist") + QString(10, ' ');

void makeScrollerBitmap(const QString& folder) {
    QImage tiles(48, 48, QImage::Format_RGB888);
    tiles.fill(QColor(70, 80, 150));
    QDir(folder).mkpath(QStringLiteral("Images"));
    tiles.save(folder + QStringLiteral("/Images/sBar.bmp"), "BMP");
}

void addRows(c_PicList& list) {
    for (int i = 0; i < kRows; ++i) {
        const QString artist = QStringLiteral("Artist %1").arg(i % 97);
        const QString title = QStringLiteral("Song title number %1").arg((i * 7919) % kRows);
        const QString file = artist + QStringLiteral(" - ") + title;
        list.AddItem(file + QLatin1Char('\\') + title + QLatin1Char('\\') + artist,
                     QStringLiteral("/home/someone/Music/") + artist + QLatin1Char('/') + file +
                         QStringLiteral(".mp3"));
    }
}

void moveTo(host::PictureArea& area, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(QEvent::MouseMove, at, area.mapToGlobal(at), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
}

void press(host::PictureArea& area, QPointF at) {
    QMouseEvent down(QEvent::MouseButtonPress, at, area.mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, area.mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &up);
}

void report(bench::Goals& goals, const char* what, const std::vector<double>& times, double limit) {
    std::printf("%-34s median %8.3f ms   best %8.3f ms\n", what, bench::median(times),
                bench::best(times));
    goals.atMost(what, bench::median(times), limit, "ms");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QTemporaryDir folder;
    makeScrollerBitmap(folder.path());
    host::SetProgramFolder(folder.path());

    host::Form form;
    form.SetClientSize(800, 600);
    auto* area = new host::PictureArea(&form);
    area->setGeometry(10, 96, 780, 383);
    form.show();
    QApplication::processEvents();

    c_PicList list;
    // The editor's cell printing: cut to the column, then print in the open context.
    QObject::connect(
        &list, &c_PicList::LinePrint,
        [](const QString& text, host::PictureArea* pic, double width, double x, double y, int) {
            QString shown = text;
            while (pic->TextWidth(shown) > width) {
                shown.chop(1);
            }
            ApiDraw::PrintText(shown, x, y);
        });
    list.Create(*area, kHeaders, 1, true);

    std::vector<double> fills;
    std::vector<double> moves;
    std::vector<double> worstMoves;
    std::vector<double> sortsUp;
    std::vector<double> sortsDown;
    std::vector<double> sortsArtist;
    for (int run = -1; run < runs; ++run) { // run -1 warms up
        list.ClearLines();
        list.Refresh();
        fills.push_back(bench::timeMs([&] {
            addRows(list);
            list.Refresh();
        }));

        // Hover: every move lands on another row, so each one redraws three rows.
        const double top = 40;
        double worst = 0;
        const double all = bench::timeMs([&] {
            for (int i = 0; i < kMoves; ++i) {
                const double y = top + (i * 37 % 300);
                worst = std::max(worst, bench::timeMs([&] { moveTo(*area, QPointF(200, y), {}); }));
            }
        });
        moves.push_back(all / kMoves);
        worstMoves.push_back(worst);

        list.SetLineSelectedNum(4321);
        press(*area, QPointF(450, 10)); // selects the Song Title header
        sortsUp.push_back(bench::timeMs([&] { list.SortByHeader(0); }));
        sortsDown.push_back(bench::timeMs([&] { list.SortByHeader(2); }));
        press(*area, QPointF(700, 10)); // the Artist column: 97 artists, many equal fields
        sortsArtist.push_back(bench::timeMs([&] { list.SortByHeader(0); }));
        if (run >= 0) {
            continue;
        }
        fills.clear();
        moves.clear();
        worstMoves.clear();
        sortsUp.clear();
        sortsDown.clear();
        sortsArtist.clear();
    }

    std::printf("list view, %d rows, %d runs\n", kRows, runs);
    bench::Goals goals;
    report(goals, "AddItem x 10,000 + Refresh", fills, 50);
    report(goals, "hover move (average)", moves, 1);
    report(goals, "hover move (slowest of a run)", worstMoves, 1);
    report(goals, "SortByHeader title ascending", sortsUp, 50);
    report(goals, "SortByHeader title descending", sortsDown, 50);
    report(goals, "SortByHeader artist ascending", sortsArtist, 50);
    return goals.exitCode();
}
