// CPU that playback costs: a song playing for about five seconds into the silent sink at the
// real rate, while the UI thread sleeps. getrusage counts every thread of the process.
// Arguments: [seconds] [--sound] (--sound plays through the Qt sink when a server answers).
// Goal: at most 1 % of one core for each song (the median of one-second windows).
#include "bench/BenchClock.h"
#include "bench/BenchGoal.h"
#include "bench/audio/BenchSongs.h"
#include "media/audio/AudioPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Plays for about `seconds` in windows of one second; the goal takes the median window, which
// a burst of other work on the machine moves less than the whole.
void measure(const char* label, const QString& path, double seconds, bench::Goals& goals) {
    c_XAudio audio;
    audio.OpenFile(path);
    audio.Play();
    QThread::msleep(200); // past the first fill
    const double startCpu = bench::processCpuSeconds();
    const double startPosition = audio.Position();
    QElapsedTimer clock;
    clock.start();
    std::vector<double> windows;
    for (int window = 0; window < std::max(1, int(seconds)); ++window) {
        const double cpuBefore = bench::processCpuSeconds();
        const qint64 wallBefore = clock.nsecsElapsed();
        QThread::msleep(1000);
        windows.push_back(100.0 * (bench::processCpuSeconds() - cpuBefore) /
                          (double(clock.nsecsElapsed() - wallBefore) / 1e9));
    }
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = bench::processCpuSeconds() - startCpu;
    std::printf("%-16s %s: %.2f s played in %.2f s, CPU %.3f s = %.2f %% of one core, "
                "median of %d windows %.2f %%, underruns %d\n",
                label, audio.SilentOutput() ? "silent sink" : "sound sink ",
                audio.Position() - startPosition, wall, cpu, 100.0 * cpu / wall,
                int(windows.size()), bench::median(windows), audio.Underruns());
    goals.atMost((QByteArray(label) + ": CPU while playing").constData(), bench::median(windows), 1,
                 "% of one core");
}

} // namespace

int main(int argc, char** argv) {
    const bool sound = argc > 2 && QByteArray(argv[2]) == "--sound";
    if (!sound) {
        qputenv("QUIZOTUNE_AUDIO", "null");
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const mp3kit::Pcm music = benchMusic(20.0);
    mp3kit::EncodeOptions options;
    options.cbrKbps = 320;
    const QString cbr = dir.filePath("cbr320.mp3");
    bool made = mp3kit::WriteMp3(cbr, music, options);
    options.vbr = true;
    options.vbrQuality = 2;
    const QString vbr = dir.filePath("vbr2.mp3");
    made = made && mp3kit::WriteMp3(vbr, music, options);
    if (!made) {
        std::printf("could not encode the songs\n");
        return 1;
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    bench::Goals goals;
    measure("CBR 320 kbit/s", cbr, seconds, goals);
    measure("VBR quality 2", vbr, seconds, goals);
    return goals.exitCode();
}
