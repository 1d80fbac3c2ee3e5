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
        m_state = -1;
        m_base = 0;
        m_rate = 1.0;
        m_limit = 0;
        m_limitTo = -1;
        if (unplayable.contains(path)) {
            return 0;
        }
        m_length = lengths.value(path, defaultLength);
        m_state = 0;
        return 1;
    }
    double Length() const override { return m_state < 0 ? -1 : m_length; }
    double Position() const override {
        if (m_state < 0) {
            return -1;
        }
        double position = m_base;
        if (m_state == 2) {
            const auto heardMs =
                std::max<std::int64_t>(0, host::MonotonicMs() - m_startedMs - latencyMs);
            position += double(heardMs) / 1000.0 * m_rate;
            if (m_limitTo >= 0) {
                position = std::min(position, m_limitTo);
            }
        }
        return std::clamp(position, 0.0, m_length);
    }
    void SeekTo(double seconds) override {
        seeks.append(seconds);
        if (m_state < 0) {
            return;
        }
        m_base = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, m_length);
        m_startedMs = host::MonotonicMs();
        m_limit = 0;
        m_limitTo = -1;
    }
    qint16 Play() override {
        if (m_state < 0) {
            return 0;
        }
        ++plays;
        if (m_state != 2) {
            m_startedMs = host::MonotonicMs();
            m_limitTo = m_limit > 0 ? m_base + m_limit : -1;
            m_limit = 0;
        }
        m_state = 2;
        return 1;
    }
    void StopPlay() override {
        if (m_state < 0) {
            return;
        }
        m_state = 0;
        m_base = 0;
    }
    void PausePlay() override {
        if (m_state == 2) {
            m_base = Position();
            m_state = 1;
            m_limitTo = -1;
        } else if (m_state == 1) {
            Play();
        }
    }
    void SetRate(double rate) override {
        if (rate < 0.25 || rate > 4 || m_state < 0) {
            return;
        }
        m_base = Position();
        m_startedMs = host::MonotonicMs();
        m_rate = rate;
    }
    int State() const override { return m_state; }
    void LimitClip(double seconds) override {
        limits.append(seconds);
        m_limit = seconds;
    }
    bool SoundMissing() override { return soundMissing; }
    void FadeAway(double seconds) override { fadeAways.append(seconds); }
    double Rate() const { return m_rate; }

private:
    int m_state = -1;
    double m_length = 0;
    double m_base = 0;
    double m_rate = 1.0;
    double m_limit = 0;    // for the next Play
    double m_limitTo = -1; // where the running clip falls silent
    std::int64_t m_startedMs = 0;
};
