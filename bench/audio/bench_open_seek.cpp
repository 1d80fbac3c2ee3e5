// OpenFile + Length + SeekTo a random point of a five-minute VBR file, with and without the
// Xing header. Prints the median and the spread over many runs (warm file cache).
// Goal: a median of at most 5 ms for each file.
#include "bench/BenchGoal.h"
#include "bench/audio/BenchSongs.h"
#include "bench/audio/OpenTimes.h"
#include "media/audio/AudioPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void measure(const char* label, const QString& path, int runs, bench::Goals& goals) {
    const std::optional<OpenTimes> times = timeFiveMinuteSong(label, path, runs, goals);
    if (!times) {
        return;
    }
    const std::vector<double>& ms = times->ms;
    std::printf("%-26s %4.0f kbit/s  runs %d  median %6.2f ms  p90 %6.2f ms  min %6.2f ms  "
                "max %6.2f ms\n",
                label, double(QFileInfo(path).size()) * 8 / 300 / 1000, runs, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.front(), ms.back());
    goals.atMost((QByteArray(label) + ": open + length + seek").constData(), ms[ms.size() / 2], 5,
                 "ms");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QUIZOTUNE_AUDIO", "null");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const mp3kit::Pcm music = benchMusic(300.0);
    mp3kit::EncodeOptions options;
    options.vbr = true;
    options.vbrQuality = 2;
    const QString withXing = dir.filePath("xing.mp3");
    const QString withoutXing = dir.filePath("plain.mp3");
    options.xingHeader = true;
    bool made = mp3kit::WriteMp3(withXing, music, options);
    options.xingHeader = false;
    made = made && mp3kit::WriteMp3(withoutXing, music, options);
    if (!made) {
        std::printf("could not encode the songs\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 101;
    bench::Goals goals;
    measure("5 min VBR, Xing header", withXing, runs, goals);
    measure("5 min VBR, no Xing header", withoutXing, runs, goals);
    return goals.exitCode();
}
