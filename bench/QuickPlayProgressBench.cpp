// What showing progress costs QuickPlay: the scan of 10,000 tagged MP3-named files (100
// folders of 100) with no pump, and with the chooser's pump (window events run after every
// entry, the loading notice up and counting), both warm; and how long the program can go
// without running its events during the scan.
//
//   bench_quickplay_progress [RUNS]
//
// Goals: the pump adds at most 50 % to the scan (median of the runs' ratios), and events never
// wait more than 50 ms.

#include "BenchClock.h"
#include "BenchGoal.h"

#include "chooser/ScanProgress.h"
#include "host/LoadingNotice.h"
#include "media/Playlist.h"
#include "media/QuickScan.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFolders = 100;
constexpr int kSongsPerFolder = 100;

bool makeSongs(const QString& root) {
    // Filler, not audio: the scan is to find the files by name and read their tags, so 1 KB in
    // front of the tag is enough.
    const QByteArray audio(1024, '\x55');
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = root + QStringLiteral("/Album %1").arg(folder);
        if (!QDir().mkpath(path)) {
            return false;
        }
        for (int song = 0; song < kSongsPerFolder; ++song) {
            QByteArray title = "Song " + QByteArray::number(song);
            title.resize(30, ' ');
            // An ID3v1 tag is exactly 128 bytes: 3 for the marker, 30 for the padded title, 94
            // blanks for artist, album, year and comment, and 1 for the genre. A title of another
            // length would shift the fields after it.
            const QByteArray tag = "TAG" + title + QByteArray(94, ' ') + char(0);
            QFile file(path + QStringLiteral("/%1.mp3").arg(song));
            if (!file.open(QIODevice::WriteOnly) || file.write(audio + tag) != 1024 + 128) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. An empty variable
    // counts as unset.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir dir;
    if (!makeSongs(dir.path())) {
        std::fprintf(stderr, "bench_quickplay_progress: cannot make the songs\n");
        return 1;
    }
    const QByteArray root = QFile::encodeName(dir.path());

    std::vector<double> bare;
    std::vector<double> pumped;
    std::vector<double> ratios;
    double longestGap = 0;
    int songs = 0;
    int redraws = 0;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        // Each scan fills a new list, so the count taken at the end belongs to one scan alone.
        c_M3U plain;
        const double bareMs = bench::timeMs([&] { media::QuickScan(root, plain); });

        c_M3U list;
        // Shown before the timer starts, so opening the notice is not charged to the pump. Its
        // text is noted below as the starting point for counting changes.
        host::LoadNotice().ShowNotice();
        media::ScanProgress progress(list);
        auto last = std::chrono::steady_clock::now();
        QString shown = host::LoadNotice().lLoading->text();
        int changes = 0;
        double gap = 0;
        const double pumpedMs = bench::timeMs([&] {
            media::QuickScan(root, list, [&] {
                const auto now = std::chrono::steady_clock::now();
                // The wait runs from the end of one pump call to the start of the next: a pump
                // that ends at 10.0 ms and is called again at 10.4 ms gives 0.4 ms. Time spent
                // inside the pump is left out.
                gap = std::max(gap, std::chrono::duration<double, std::milli>(now - last).count());
                const media::ScanStep step = progress();
                if (host::LoadNotice().lLoading->text() != shown) {
                    shown = host::LoadNotice().lLoading->text();
                    ++changes;
                }
                // Read again after the pump; reusing the earlier time would count the pump's own
                // work as waiting.
                last = std::chrono::steady_clock::now();
                // The pump's answer goes back to the scan unchanged, as it would without the
                // measuring around it.
                return step;
            });
        });
        host::LoadNotice().hide();
        if (run >= 0) {
            bare.push_back(bareMs);
            pumped.push_back(pumpedMs);
            // Each ratio pairs two scans made back to back, so a slow spell of the machine tends
            // to weigh on both. A pumped scan of 30 ms over a bare one of 24 ms gives 1.25.
            ratios.push_back(pumpedMs / bareMs);
            // A maximum, not a median: one long wait in any warm run is enough to miss the goal.
            longestGap = std::max(longestGap, gap);
            songs = list.Count();
            redraws = changes;
        }
    }
    std::printf("songs\t%d; %d warm runs, each figure median / best\n", songs, runs);
    std::printf("no pump\t%.1f / %.1f ms\n", bench::median(bare), bench::best(bare));
    std::printf("chooser's pump\t%.1f / %.1f ms\t(events after every entry, the count shown)\n",
                bench::median(pumped), bench::best(pumped));
    std::printf("longest wait for events\t%.2f ms\t(over all runs)\n", longestGap);
    std::printf("notice redraws\t%d a scan\t(the scan is shorter than the 100 ms between counts)\n",
                redraws);
    bench::Goals goals;
    goals.holds("the scan finds every song", songs == kFolders * kSongsPerFolder);
    // The ratio includes the bare scan itself, so 1.5 stands for 50 % added.
    goals.atMost("the pump's scan over the scan without", bench::median(ratios), 1.5, "x");
    goals.atMost("longest wait for events", longestGap, 50, "ms");
    return goals.exitCode();
}
