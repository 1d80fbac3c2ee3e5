// Makes the demo songs of the program folder and its playlist:
//   quizotune_demosongs PROGRAM_FOLDER [--jobs N]
//       renders every song into PROGRAM_FOLDER/Demo Songs and writes PlayList/Demo.m3u;
//   quizotune_demosongs --playlist-only PROGRAM_FOLDER [--into STAGING_FOLDER]
//       only writes Demo.m3u again, naming the songs as they lie in PROGRAM_FOLDER (the
//       file itself goes into STAGING_FOLDER when given, for installs under DESTDIR).

#include "Catalogue.h"
#include "DemoPlaylist.h"
#include "DemoSongs.h"
#include "Instruments.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace demosongs;

// The processors this process may run on (a CI job or taskset often gets fewer than the
// machine has), at most eight: each job holds a piece's mix in memory.
unsigned DefaultJobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof(set), &set) == 0
                           ? CPU_COUNT(&set)
                           : int(std::thread::hardware_concurrency());
    return unsigned(std::clamp(usable, 1, 8));
}

int Usage() {
    std::fprintf(stderr, "usage: quizotune_demosongs PROGRAM_FOLDER [--jobs N]\n"
                         "       quizotune_demosongs --playlist-only PROGRAM_FOLDER "
                         "[--into STAGING_FOLDER]\n");
    return 2;
}

void PrintError(const QString& text) {
    std::fprintf(stderr, "quizotune_demosongs: %s\n", qPrintable(text));
}

int PlaylistOnly(const QString& programFolder, const QString& writeInto) {
    QString error;
    if (!WriteDemoPlaylist(programFolder, writeInto, &error)) {
        PrintError(error);
        return 1;
    }
    std::printf("Demo playlist written for %s\n", qPrintable(QDir(programFolder).absolutePath()));
    return 0;
}

// Removes songs that an earlier version of the set left behind, so that the folder holds
// the set exactly.
void RemoveStaleSongs(QDir songs) {
    QSet<QString> current;
    for (const Tune& tune : Catalogue()) {
        current.insert(SongFileName(tune));
    }
    for (const QString& name : songs.entryList(QDir::Files)) {
        if (name.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive) && !current.contains(name)) {
            songs.remove(name);
        }
    }
}

int RenderAll(const QString& programFolder, unsigned jobs) {
    QElapsedTimer clock;
    clock.start();
    const std::vector<Tune>& tunes = Catalogue();
    bool valid = true;
    for (const Tune& tune : tunes) {
        const QString problem = TuneProblem(tune);
        if (!problem.isEmpty()) {
            PrintError(QString::fromUtf8(tune.title) + QStringLiteral(": ") + problem);
            valid = false;
        }
    }
    if (!valid) {
        return 1;
    }
    const QDir songs(QDir(programFolder).filePath(QString::fromUtf8(kSongsFolder)));
    if (!QDir().mkpath(songs.path())) {
        PrintError(QStringLiteral("cannot make ") + songs.path());
        return 1;
    }
    RemoveStaleSongs(songs);

    std::vector<QString> errors(tunes.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < tunes.size(); i = next++) {
            QString error;
            if (!WriteSong(tunes[i], songs.path(), &error)) {
                errors[i] = error.isEmpty() ? QStringLiteral("failed") : error;
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < std::max(1u, std::min<unsigned>(jobs, unsigned(tunes.size()))); ++k) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    int failures = 0;
    for (std::size_t i = 0; i < tunes.size(); ++i) {
        const Tune& tune = tunes[i];
        if (!errors[i].isEmpty()) {
            PrintError(QString::fromUtf8(tune.title) + QStringLiteral(": ") + errors[i]);
            ++failures;
            continue;
        }
        // Padded as text, not bytes: titles hold accented letters.
        const QString line = QStringLiteral("  %1 %2 %3 %4 s")
                                 .arg(QString::fromUtf8(tune.title), -32)
                                 .arg(QString::fromUtf8(tune.composer), -12)
                                 .arg(QString::fromUtf8(ColourName(tune.lead)), -15)
                                 .arg(SongSeconds(tune), 5, 'f', 1);
        std::printf("%s\n", qPrintable(line));
    }
    if (failures > 0) {
        return 1;
    }
    const int status = PlaylistOnly(programFolder, programFolder);
    std::printf("%zu demo songs in %.2f s on %zu threads\n", tunes.size(),
                double(clock.elapsed()) / 1000.0, workers.size());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (!args.isEmpty() && args.front() == QStringLiteral("--playlist-only")) {
        if (args.size() == 2) {
            return PlaylistOnly(args[1], args[1]);
        }
        if (args.size() == 4 && args[2] == QStringLiteral("--into")) {
            return PlaylistOnly(args[1], args[3]);
        }
        return Usage();
    }
    unsigned jobs = DefaultJobs();
    if (args.size() == 3 && args[1] == QStringLiteral("--jobs")) {
        bool ok = false;
        jobs = args[2].toUInt(&ok);
        if (!ok || jobs == 0) {
            return Usage();
        }
    } else if (args.size() != 1 || args.front().startsWith(QStringLiteral("--"))) {
        return Usage();
    }
    return RenderAll(args.front(), jobs);
}
