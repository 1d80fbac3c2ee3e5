// Length and open + length time of a 51.5 s song as real collections hold it: garbage inserted,
// holes of zeros, songs joined. Arguments: [runs] [folder] (the files are left in the folder
// when one is named, e.g. for quizotune-tool probe).
// Goals: every damaged song keeps the length of its music (within 0.05 s), and its open +
// length takes at most 5 ms (median), but for the 1 MB hole, which is searched a byte at a time.
#include "bench/BenchGoal.h"
#include "bench/audio/BenchSongs.h"
#include "bench/audio/OpenTimes.h"
#include "media/audio/AudioPlayer.h"
#include "tests/support/Mp3Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QByteArray encoded(const QString& path, double seconds) {
    if (!mp3kit::WriteMp3(path, benchMusic(seconds), mp3kit::EncodeOptions{})) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A song and the length its music has; timeLimit 0 for no goal on its time.
void measure(const char* label, const QString& path, const QByteArray& bytes, int runs,
             double expectedLength, double timeLimit, bench::Goals& goals) {
    if (!fixtures::writeBytes(path, bytes)) {
        std::printf("%s: cannot write %s\n", label, qPrintable(path));
        goals.holds(label, false);
        return;
    }
    const OpenTimes times = timeOpenAndLength(path, runs);
    const double length = times.length;
    std::printf("%-48s Length %7.3f s   open + length median %5.2f ms\n", label, length,
                times.median());
    const QByteArray what(label);
    goals.atMost((what + ": length off by").constData(), std::abs(length - expectedLength), 0.05,
                 "s");
    if (timeLimit > 0) {
        goals.atMost((what + ": open + length").constData(), times.median(), timeLimit, "ms");
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QUIZOTUNE_AUDIO", "null");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const auto file = [&](const char* name) { return folder + '/' + QLatin1String(name); };
    const QByteArray song = encoded(file("song.mp3"), 51.5);
    const QByteArray tenSeconds = encoded(file("ten.mp3"), 10.0);
    if (song.isEmpty() || tenSeconds.isEmpty()) {
        std::printf("could not encode the songs\n");
        return 1;
    }
    using fixtures::Damage;
    const QByteArray lookalike = fixtures::garbageLookingLikeAFrame(100, 1, 48000, false);
    bench::Goals goals;
    const double open = 5; // ms, as for a song a game opens
    measure("clean 51.5 s, 128 kbit/s", file("song.mp3"), song, runs, 51.5, open, goals);
    measure("100 bytes of garbage at 50 %", file("garbage50.mp3"),
            fixtures::damaged(song, {Damage{0.5, fixtures::garbage(100, 1)}}), runs, 51.5, open,
            goals);
    measure("100 bytes like a 48 kHz header at 12 %", file("header12.mp3"),
            fixtures::damaged(song, {Damage{0.12, lookalike}}), runs, 51.5, open, goals);
    measure("100 bytes like a 48 kHz header at 50 %", file("header50.mp3"),
            fixtures::damaged(song, {Damage{0.5, lookalike}}), runs, 51.5, open, goals);
    measure("4 KB of zeros at 33 %", file("zeros33.mp3"),
            fixtures::damaged(song, {Damage{0.33, QByteArray(4096, '\0')}}), runs, 51.5, open,
            goals);
    measure("1 MB of zeros at 50 %", file("hole50.mp3"),
            fixtures::damaged(song, {Damage{0.5, QByteArray(1 << 20, '\0')}}), runs, 51.5, 0,
            goals);
    // A joined part brings its own encoder delay, padding and info frame.
    measure("joined: 51.5 s + 10 s", file("joined2.mp3"), song + tenSeconds, runs, 61.557, open,
            goals);
    measure("joined: 10 s + ID3v2 tag + 51.5 s + 10 s", file("joined3.mp3"),
            tenSeconds + fixtures::id3v2TagOfSize("Second", 4096) + song + tenSeconds, runs, 71.623,
            open, goals);
    return goals.exitCode();
}
