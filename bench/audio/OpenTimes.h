#pragma once

#include "bench/BenchGoal.h"
#include "media/audio/AudioPlayer.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

// What OpenFile followed by Length costs on one file, over a number of runs.
struct OpenTimes {
    std::vector<double> ms; // sorted
    double length = -1.0;

    double median() const { return ms[ms.size() / 2]; }
    double worst() const { return ms.back(); }
};

// What OpenFile followed by Length costs on one file, over a number of runs; with Seek also a
// seek to a random start that leaves 25 seconds, as a game's question does (the same draws
// every time).
inline OpenTimes timeOpen(const QString& path, int runs, bool seek) {
    std::mt19937 draw(42);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    c_XAudio audio;
    OpenTimes times;
    for (int run = 0; run < std::max(1, runs); ++run) {
        QElapsedTimer clock;
        clock.start();
        audio.OpenFile(path);
        times.length = audio.Length();
        if (seek) {
            audio.SeekTo((times.length - 25.0) * uniform(draw));
        }
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.ms.begin(), times.ms.end());
    return times;
}

inline OpenTimes timeOpenAndLength(const QString& path, int runs) {
    return timeOpen(path, runs, false);
}

inline OpenTimes timeOpenLengthAndSeek(const QString& path, int runs) {
    return timeOpen(path, runs, true);
}

// timeOpenLengthAndSeek on a song the bench made five minutes long; none, with the song's
// goal failed and said so, when the player finds another length.
inline std::optional<OpenTimes> timeFiveMinuteSong(const char* label, const QString& path, int runs,
                                                   bench::Goals& goals) {
    OpenTimes times = timeOpenLengthAndSeek(path, runs);
    if (times.length < 299.0) {
        std::printf("%s: unexpected length %.3f s\n", label, times.length);
        goals.holds(label, false);
        return std::nullopt;
    }
    return times;
}
