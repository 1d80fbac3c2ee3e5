#pragma once

#include "host/Interaction.h"
#include "media/audio/Player.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>

// Stands in for the audio player: nothing is decoded or heard, and the position runs on the
// test seam's monotonic clock, so a test moves a song on with ScriptedInteraction::advance().
// Every song is playable and defaultLength seconds long unless the test says otherwise.
// latencyMs stands for a sound output that is heard that long after each start: the position
// stays put until then, as the real player's does.
class ScriptedPlayer final : public media::Player {
public:
    double defaultLength = 180.0;
    QHash<QByteArray, double> lengths; // by path bytes
    QList<QByteArray> unplayable;      // OpenFile answers 0 for these
    QList<QByteArray> opened;          // every path asked for, in order
    QList<double> seeks;               // every SeekTo, as asked
    int plays = 0;
    std::int64_t latencyMs = 0;
    bool soundMissing = false;
    QList<double> limits;    // every LimitClip, as asked
    QList<double> fadeAways; // every FadeAway, as asked

    qint16 OpenFile(const QString& fileName) override {
        return OpenFileNative(QFile::encodeName(fileName));
    }
    qint16 OpenFileNative(const QByteArray& path) override {
        opened.append(path);
        mState = -1;
        mBase = 0;
        mRate = 1.0;
        mLimit = 0;
        mLimitTo = -1;
        if (unplayable.contains(path)) {
            return 0;
        }
        mLength = lengths.value(path, defaultLength);
        mState = 0;
        return 1;
    }
    double Length() const override { return mState < 0 ? -1 : mLength; }
    double Position() const override {
        if (mState < 0) {
            return -1;
        }
        double position = mBase;
        if (mState == 2) {
            const auto heardMs =
                std::max<std::int64_t>(0, host::MonotonicMs() - mStartedMs - latencyMs);
            position += double(heardMs) / 1000.0 * mRate;
            if (mLimitTo >= 0) {
                position = std::min(position, mLimitTo);
            }
        }
        return std::clamp(position, 0.0, mLength);
    }
    void SeekTo(double seconds) override {
        seeks.append(seconds);
        if (mState < 0) {
            return;
        }
        mBase = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, mLength);
        mStartedMs = host::MonotonicMs();
        mLimit = 0;
        mLimitTo = -1;
    }
    qint16 Play() override {
        if (mState < 0) {
            return 0;
        }
        ++plays;
        if (mState != 2) {
            mStartedMs = host::MonotonicMs();
            mLimitTo = mLimit > 0 ? mBase + mLimit : -1;
            mLimit = 0;
        }
        mState = 2;
        return 1;
    }
    void StopPlay() override {
        if (mState < 0) {
            return;
        }
        mState = 0;
        mBase = 0;
    }
    void PausePlay() override {
        if (mState == 2) {
            mBase = Position();
            mState = 1;
            mLimitTo = -1;
        } else if (mState == 1) {
            Play();
        }
    }
    void SetRate(double rate) override {
        if (rate < 0.25 || rate > 4 || mState < 0) {
            return;
        }
        mBase = Position();
        mStartedMs = host::MonotonicMs();
        mRate = rate;
    }
    int State() const override { return mState; }
    void LimitClip(double seconds) override {
        limits.append(seconds);
        mLimit = seconds;
    }
    bool SoundMissing() override { return soundMissing; }
    void FadeAway(double seconds) override { fadeAways.append(seconds); }
    double Rate() const { return mRate; }

private:
    int mState = -1;
    double mLength = 0;
    double mBase = 0;
    double mRate = 1.0;
    double mLimit = 0;    // for the next Play
    double mLimitTo = -1; // where the running clip falls silent
    std::int64_t mStartedMs = 0;
};
