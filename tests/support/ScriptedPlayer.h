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
class ScriptedPlayer final : public media::Player {
public:
    double defaultLength = 180.0;
    QHash<QByteArray, double> lengths; // by path bytes
    QList<QByteArray> unplayable;      // OpenFile answers 0 for these
    QList<QByteArray> opened;          // every path asked for, in order
    QList<double> seeks;               // every SeekTo, as asked
    int plays = 0;

    qint16 OpenFile(const QString& fileName) override {
        return OpenFileNative(QFile::encodeName(fileName));
    }
    qint16 OpenFileNative(const QByteArray& path) override {
        opened.append(path);
        mState = -1;
        mBase = 0;
        mRate = 1.0;
        if (unplayable.contains(path)) {
            return 0;
        }
        m_length = lengths.value(path, defaultLength);
        mState = 0;
        return 1;
    }
    double Length() const override { return mState < 0 ? -1 : m_length; }
    double Position() const override {
        if (mState < 0) {
            return -1;
        }
        double position = mBase;
        if (mState == 2) {
            position += double(host::MonotonicMs() - m_startedMs) / 1000.0 * mRate;
        }
        return std::clamp(position, 0.0, m_length);
    }
    void SeekTo(double seconds) override {
        seeks.append(seconds);
        if (mState < 0) {
            return;
        }
        mBase = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, m_length);
        m_startedMs = host::MonotonicMs();
    }
    qint16 Play() override {
        if (mState < 0) {
            return 0;
        }
        ++plays;
        if (mState != 2) {
            m_startedMs = host::MonotonicMs();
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
        } else if (mState == 1) {
            Play();
        }
    }
    void SetRate(double rate) override {
        if (rate < 0.25 || rate > 4 || mState < 0) {
            return;
        }
        mBase = Position();
        m_startedMs = host::MonotonicMs();
        mRate = rate;
    }
    int State() const override { return mState; }
    double Rate() const { return mRate; }

private:
    int mState = -1;
    double m_length = 0;
    double mBase = 0;
    double mRate = 1.0;
    std::int64_t m_startedMs = 0;
};
