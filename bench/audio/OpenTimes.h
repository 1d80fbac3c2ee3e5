#pragma once

#include "media/audio/AudioPlayer.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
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
