#pragma once

#include "media/audio/AudioPlayer.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <random>
#include <vector>

// What OpenFile followed by Length costs on one file, over a number of runs.
struct OpenTimes {
    std::vector<double> ms; // sorted
    double length = -1.0;

    double median() const { return ms[ms.size() / 2]; }
    double worst() const { return ms.back(); }
};

inline OpenTimes timeOpenAndLength(const QString& path, int runs) {
    c_XAudio audio;
    OpenTimes times;
    for (int run = 0; run < std::max(1, runs); ++run) {
        QElapsedTimer clock;
        clock.start();
        audio.OpenFile(path);
        times.length = audio.Length();
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.ms.begin(), times.ms.end());
    return times;
}

// What OpenFile, Length and a seek to a random start that leaves 25 seconds cost, as a game's
// question does, over a number of runs; the same draws every time.
inline OpenTimes timeOpenLengthAndSeek(const QString& path, int runs) {
    std::mt19937 draw(42);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    c_XAudio audio;
    OpenTimes times;
    for (int run = 0; run < std::max(1, runs); ++run) {
        QElapsedTimer clock;
        clock.start();
        audio.OpenFile(path);
        times.length = audio.Length();
        audio.SeekTo((times.length - 25.0) * uniform(draw));
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.ms.begin(), times.ms.end());
    return times;
}
