// ReadFile and WriteFile of a playlist of 100,000 songs, and the parsing and formatting alone.
//
//   bench_playlist [FOLDER] [RUNS]    (FOLDER: where the file is written; a temporary folder
//                                      if none)
//
// Goals: WriteFile and ReadFile each at most 50 ms (medians).

#include "BenchClock.h"
#include "BenchGoal.h"

#include "media/Playlist.h"
#include "media/PlaylistFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSongs = 100000;

// Paths as a collection has them: about 70 bytes, every third song played.
void fill(c_M3U& list) {
    for (int i = 0; i < kSongs; ++i) {
        list.AddNative("/home/someone/Music/Artist " + QByteArray::number(i / 1000) + "/Album " +
                       QByteArray::number(i / 10 % 100) + "/" + QByteArray::number(i % 10) +
                       " - A song title of some length.mp3");
    }
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    if (argc > 1) {
        folder = QFile::decodeName(argv[1]);
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const QString path = folder + QStringLiteral("/bench-100000.m3u");

    c_M3U list;
    fill(list);
    list.RandomizeList();
    for (int i = 0; i < kSongs / 3; ++i) {
        list.NextUnplayed();
    }

    std::vector<double> writes;
    std::vector<double> reads;
    std::vector<double> formats;
    std::vector<double> parses;
    int readCount = 0;
    qsizetype bytes = 0;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        bool written = false;
        const double write = bench::timeMs([&] { written = list.WriteFile(path); });
        if (!written) {
            std::fprintf(stderr, "bench_playlist: cannot write %s\n", qPrintable(path));
            return 1;
        }
        const double read = bench::timeMs([&] {
            c_M3U again;
            again.ReadFile(path);
            readCount = again.Count();
            again.ForgetFileName(); // release would write it back; not part of the read
        });
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.readAll();
        bytes = text.size();
        QList<QByteArray> files;
        QList<qint16> played;
        const double parse = bench::timeMs([&] {
            media::PlaylistSongs songs = media::ParsePlaylist(text);
            files = std::move(songs.files);
            played = std::move(songs.played);
        });
        const double format =
            bench::timeMs([&] { bytes = media::FormatPlaylist(files, played).size(); });
        if (run >= 0) {
            writes.push_back(write);
            reads.push_back(read);
            parses.push_back(parse);
            formats.push_back(format);
        }
    }
    std::printf("songs\t%d (file %.1f MB); %d warm runs, each figure median / best\n", readCount,
                bytes / 1e6, runs);
    std::printf("WriteFile\t%.2f / %.2f ms\n", bench::median(writes), bench::best(writes));
    std::printf("ReadFile\t%.2f / %.2f ms\n", bench::median(reads), bench::best(reads));
    std::printf("format only\t%.2f / %.2f ms\n", bench::median(formats), bench::best(formats));
    std::printf("parse only\t%.2f / %.2f ms\n", bench::median(parses), bench::best(parses));
    bench::Goals goals;
    goals.holds("ReadFile gives back every song", readCount == kSongs);
    goals.atMost("WriteFile of 100,000 songs", bench::median(writes), 50, "ms");
    goals.atMost("ReadFile of 100,000 songs", bench::median(reads), 50, "ms");
    return goals.exitCode();
}
