// Reading and writing a playlist of 100,000 songs: a list made here (WriteFile, ReadFile), the
// write-back after a game has drawn ten songs, the same for another player's M3U8 (#EXTINF
// lines, LF), the parsing, formatting and rewriting alone, and what the flush to the disk of
// host::ReplaceFile costs against the same write and rename without it.
//
//   bench_playlist [FOLDER] [RUNS]    (FOLDER: where the files are written; a temporary folder
//                                      if none)
//
// Goals: WriteFile and ReadFile each at most 50 ms (medians).

#include "BenchClock.h"
#include "BenchGoal.h"

#include "host/SafeFile.h"
#include "media/Playlist.h"
#include "media/PlaylistFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// With the divisions in song() this gives 100 artists of 100 albums of ten songs. The file names,
// the goal texts and the count check in main assume the same number.
constexpr int kSongs = 100000;

// Paths as a collection has them: about 70 bytes.
QByteArray song(int i) {
    // No two songs share a path: song 12345 becomes Artist 12 (12345 / 1000), Album 34 (1234 %
    // 100) and title number 5 (12345 % 10).
    return "/home/someone/Music/Artist " + QByteArray::number(i / 1000) + "/Album " +
           QByteArray::number(i / 10 % 100) + "/" + QByteArray::number(i % 10) +
           " - A song title of some length.mp3";
}

QByteArray otherPlayersList() {
    // The UTF-8 byte order mark comes before the header; its last hex escape ends at '#', which is
    // no hex digit.
    QByteArray text("\xEF\xBB\xBF#EXTM3U\n");
    for (int i = 0; i < kSongs; ++i) {
        text += "#EXTINF:213,Artist " + QByteArray::number(i / 1000) + " - A song title\n" +
                song(i) + '\n';
    }
    return text;
}

// The same steps as ReplaceFile without the two flushes: the write alone.
bool writeWithoutFlush(const QByteArray& path, const QByteArray& bytes) {
    // The temporary file lies beside the target because rename() cannot move a file to another
    // file system.
    const QByteArray temp = path + ".unflushed";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = host::WriteAll(fd, bytes.constData(), bytes.size()) == 0;
    // close() stands first so that the descriptor is released even after a failed write; the
    // rename happens only if both the write and the close succeeded.
    return ::close(fd) == 0 && written && ::rename(temp.constData(), path.constData()) == 0;
}

// One output row: the milliseconds of the warm runs, printed as median / best. The goal is only
// text for the row; the limits are checked through bench::Goals at the end of main.
struct Figures {
    std::vector<double> runs;
    void print(const char* name, const char* goal = "") const {
        std::printf("%s\t%.2f / %.2f ms%s\n", name, bench::median(runs), bench::best(runs), goal);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Declared at the top of main because QTemporaryDir deletes its folder when destroyed, and
    // every run writes there. It stays null when a folder is given.
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    if (argc > 1) {
        folder = QFile::decodeName(argv[1]);
    } else {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    // At least one run, so the medians have a value; atoi gives 0 for text that is no number,
    // which becomes 1 here.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const QString path = folder + QStringLiteral("/bench-100000.m3u");
    const QString otherPath = folder + QStringLiteral("/bench-other-100000.m3u8");
    const QByteArray other = otherPlayersList();

    // A third of the songs played.
    c_M3U list;
    for (int i = 0; i < kSongs; ++i) {
        list.AddNative(song(i));
    }
    list.RandomizeList();
    for (int i = 0; i < kSongs / 3; ++i) {
        list.NextUnplayed();
    }

    Figures writes, reads, writeBacks, otherReads, otherWriteBacks, formats, parses, rewrites,
        replaces, unflushed;
    int readCount = 0;
    int otherCount = 0;
    qsizetype bytes = 0;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        const bool keep = run >= 0;
        bool written = false;
        // Written anew in every pass, since the write-back and the two replacements further down
        // change this file; each read thus starts from the same list.
        const double write = bench::timeMs([&] { written = list.WriteFile(path); });
        if (!written) {
            std::fprintf(stderr, "bench_playlist: cannot write %s\n", qPrintable(path));
            return 1;
        }
        // A game: the list read, ten songs drawn, the flags written back on release.
        double writeBack = 0;
        // This timer also covers the shuffle, the ten draws and the write-back nested in it. The
        // write-back is subtracted when the figures are stored: 45 ms in all with 12 ms of
        // write-back counts as 33 ms of reading.
        const double read = bench::timeMs([&] {
            auto again = std::make_unique<c_M3U>();
            again->ReadFile(path);
            readCount = again->Count();
            again->RandomizeList();
            for (int i = 0; i < 10; ++i) {
                again->NextUnplayed();
            }
            // Releasing the list is what writes the flags back, so it is destroyed here under its
            // own timer and not at the end of the scope, where its cost would pass for reading.
            writeBack = bench::timeMs([&] { again.reset(); });
        });

        // The write-back below alters this file too, so the untouched text is put back before each
        // pass, outside the timers.
        if (!host::ReplaceFile(QFile::encodeName(otherPath), other)) {
            return 1;
        }
        double otherWriteBack = 0;
        const double otherRead = bench::timeMs([&] {
            auto game = std::make_unique<c_M3U>();
            game->ReadFile(otherPath);
            otherCount = game->Count();
            game->RandomizeList();
            for (int i = 0; i < 10; ++i) {
                game->NextUnplayed();
            }
            otherWriteBack = bench::timeMs([&] { game.reset(); });
        });

        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Loaded before the timers start, so the parse figure holds no disk access. The text is
        // the file as the write-back above left it.
        const QByteArray text = file.readAll();
        bytes = text.size();
        media::PlaylistSongs songs;
        const double parse = bench::timeMs([&] { songs = media::ParsePlaylist(text, true); });
        QByteArray formatted;
        const double format =
            bench::timeMs([&] { formatted = media::FormatPlaylist(songs.files, songs.played); });
        // Flips one flag in the middle of the list, so the rewrite meets a song whose state
        // differs from the text. It comes after the format timing and before the rewrite, which
        // needs the lines parsed from this same text.
        songs.played[kSongs / 2] = songs.played[kSongs / 2] == 0 ? 1 : 0;
        const double rewrite = bench::timeMs([&] {
            formatted = media::RewritePlaylist(text, songs.lines, songs.files, songs.played);
        });
        const QByteArray target = QFile::encodeName(path);
        // Both writes put the same bytes, the rewritten list, at the same path, so the gap between
        // the two figures is the price of the flushes.
        const double replace = bench::timeMs([&] { host::ReplaceFile(target, formatted); });
        const double plain = bench::timeMs([&] { writeWithoutFlush(target, formatted); });
        if (keep) {
            writes.runs.push_back(write);
            reads.runs.push_back(read - writeBack);
            writeBacks.runs.push_back(writeBack);
            otherReads.runs.push_back(otherRead - otherWriteBack);
            otherWriteBacks.runs.push_back(otherWriteBack);
            parses.runs.push_back(parse);
            formats.runs.push_back(format);
            rewrites.runs.push_back(rewrite);
            replaces.runs.push_back(replace);
            unflushed.runs.push_back(plain);
        }
    }
    std::printf("songs\t%d (file %.1f MB; the other player's %.1f MB); %d warm runs, each figure "
                "median / best\n",
                readCount, bytes / 1e6, other.size() / 1e6, runs);
    writes.print("WriteFile", "\t(goal: at most 50 ms)");
    reads.print("ReadFile", "\t(goal: at most 50 ms)");
    writeBacks.print("write-back, 10 drawn", "\t(goal: at most 50 ms)");
    otherReads.print("ReadFile, other player's");
    otherWriteBacks.print("write-back, other player's");
    formats.print("format only");
    parses.print("parse only");
    rewrites.print("rewrite only");
    replaces.print("ReplaceFile (flushed)");
    unflushed.print("write + rename, not flushed");
    bench::Goals goals;
    // Without this check a read that dropped songs would look fast and still meet the time goals.
    // Both counts are those of the last pass.
    goals.holds("ReadFile gives back every song", readCount == kSongs && otherCount == kSongs);
    goals.atMost("WriteFile of 100,000 songs", bench::median(writes.runs), 50, "ms");
    goals.atMost("ReadFile of 100,000 songs", bench::median(reads.runs), 50, "ms");
    goals.atMost("write-back of 100,000 songs", bench::median(writeBacks.runs), 50, "ms");
    return goals.exitCode();
}
