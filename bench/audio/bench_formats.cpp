// For every format beside MP3, a five-minute song made from the bench's music: OpenFile +
// Length + SeekTo a random point (median over many runs, warm file cache; goal at most 10 ms),
// and the CPU of decoding it whole, as a share of one core while it plays (goal at most 1 %).
#include "bench/BenchGoal.h"
#include "bench/audio/BenchSongs.h"
#include "bench/audio/OpenTimes.h"
#include "media/SongFormat.h"
#include "media/audio/AudioPlayer.h"
#include "media/audio/AvDecoder.h"
#include "tests/support/FormatFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void measure(const char* label, const QString& path, int runs, bench::Goals& goals) {
    const std::optional<OpenTimes> times = timeFiveMinuteSong(label, path, runs, goals);
    if (!times) {
        return;
    }
    const std::vector<double>& ms = times->ms;

    // Decoding the whole song, as the sink pulls it while it plays.
    const QByteArray native = QFile::encodeName(path);
    media::AvDecoder decoder;
    decoder.Open(native, media::SongFormatOfFile(native));
    std::vector<std::int16_t> chunk(4096 * 2);
    const double before = cpuSeconds();
    while (!decoder.AtEnd() && decoder.Read(chunk.data(), 4096) > 0) {
    }
    const double share = (cpuSeconds() - before) / 300.0 * 100.0;

    std::printf("%-6s %5.0f kbit/s  runs %d  median %6.2f ms  p90 %6.2f ms  min %6.2f ms  "
                "max %6.2f ms  decoding %.2f %% of a core\n",
                label, double(QFileInfo(path).size()) * 8 / 300 / 1000, runs, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.front(), ms.back(), share);
    goals.atMost((QByteArray(label) + ": open + length + seek").constData(), ms[ms.size() / 2], 10,
                 "ms");
    goals.atMost((QByteArray(label) + ": decoding CPU").constData(), share, 1, "%");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QUIZOTUNE_AUDIO", "null");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const mp3kit::Pcm music = benchMusic(300.0);
    const QString wav = dir.filePath("music.wav");
    QFile file(wav);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(fixtures::wavBytes(music.samples, music.channels, music.sampleRate)) < 0) {
        std::printf("could not write the music\n");
        return 1;
    }
    file.close();
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 51;
    bench::Goals goals;
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        const QString song = dir.filePath(QStringLiteral("song") + QLatin1String(info.extension));
        const QString made = fixtures::encodeWav(wav, song, info.format, QStringLiteral("Title"),
                                                 QStringLiteral("Artist"));
        if (!made.isEmpty()) {
            std::printf("%s: %s\n", info.name, qPrintable(made));
            goals.holds(info.name, false);
            continue;
        }
        measure(info.name, song, runs, goals);
    }
    return goals.exitCode();
}
