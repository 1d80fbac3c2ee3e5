// The editor with 10,000 songs: Add Directory of a generated tree (with its list refreshes
// every 10 songs and the events let through after every entry), Save of the list, and Load of
// that 10,000-song playlist (which reads every tag), against the QuickPlay scan of the same
// tree, all warm and in the same run.
//
//   bench_editor [FOLDER] [RUNS]    (FOLDER: where the tree is made; a temporary folder if none)
//
// Goals (medians): Add Directory and Load each at most 4 times the scan, Save at most 100 ms.

#include "BenchClock.h"
#include "BenchGoal.h"
#include "BenchTree.h"

#include "editor/EditorScreen.h"
#include "editor/EditorWindow.h"
#include "host/ProgramFolder.h"
#include "media/Playlist.h"
#include "media/QuickScan.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the settings the editor writes stay off yours
    host::SetProgramFolder(QStringLiteral(QUIZOTUNE_PROGRAM_DIR));
    ScopedInteraction person;

    QTemporaryDir temporary;
    QByteArray root;
    if (argc > 1) {
        root = QByteArray(argv[1]) + "/quizotune-editor-bench";
    } else {
        root = QFile::encodeName(temporary.path()) + "/tree";
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    if (!QFileInfo::exists(QFile::decodeName(root + "/Artist 0")) && !bench::makeTree(root)) {
        std::fprintf(stderr, "bench_editor: cannot make the tree under %s\n", root.constData());
        return 1;
    }
    const QString playlist = temporary.filePath(QStringLiteral("editor-bench.m3u"));

    std::vector<double> scanTimes, addTimes, saveTimes, loadTimes, addRatios, loadRatios;
    int rows = 0;
    int loaded = 0;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        const double scan = bench::timeMs([&] {
            c_M3U list;
            media::QuickScan(root, list);
        });

        auto adding = std::make_unique<c_Editor>();
        adding->Frm().show();
        person->folderAnswers.enqueue(QFile::decodeName(root));
        const double add = bench::timeMs([&] { adding->bAddDir_Clicked(); });
        rows = adding->List().LineCount();
        person->saveAnswers.enqueue(playlist);
        const double save = bench::timeMs([&] { adding->bSave_Clicked(); });
        adding.reset();

        auto loading = std::make_unique<c_Editor>();
        loading->Frm().show();
        person->openAnswers.enqueue({temporary.path(), {QStringLiteral("editor-bench.m3u")}});
        const double load = bench::timeMs([&] { loading->bLoad_Clicked(); });
        loaded = loading->List().LineCount();
        loading.reset();

        if (run >= 0) {
            scanTimes.push_back(scan);
            addTimes.push_back(add);
            saveTimes.push_back(save);
            loadTimes.push_back(load);
            addRatios.push_back(add / scan);
            loadRatios.push_back(load / scan);
        }
    }

    std::printf("songs: %d added, %d loaded; %d runs, median / best\n", rows, loaded, runs);
    const auto line = [](const char* name, const std::vector<double>& times) {
        std::printf("%-32s %8.1f ms %8.1f ms\n", name, bench::median(times), bench::best(times));
    };
    line("QuickPlay scan", scanTimes);
    line("Add Directory", addTimes);
    line("Save PlayList", saveTimes);
    line("Load PlayList", loadTimes);
    std::printf("%-32s %8.2f    %8.2f\n", "Add Directory / scan", bench::median(addRatios),
                bench::best(addRatios));
    std::printf("%-32s %8.2f    %8.2f\n", "Load PlayList / scan", bench::median(loadRatios),
                bench::best(loadRatios));
    bench::Goals goals;
    goals.holds("every song added and loaded",
                rows == bench::kArtists * bench::kAlbums * bench::kSongs && loaded == rows);
    goals.atMost("Add Directory over the scan", bench::median(addRatios), 4, "x");
    goals.atMost("Load PlayList over the scan", bench::median(loadRatios), 4, "x");
    goals.atMost("Save PlayList of 10,000 songs", bench::median(saveTimes), 100, "ms");
    return goals.exitCode();
}
