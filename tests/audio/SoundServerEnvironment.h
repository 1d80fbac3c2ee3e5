#pragma once

#include "media/audio/AudioPlayer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// Points the sound server's client library at a socket in a private folder (and keeps its
// cookie and runtime files there too), with sound output asked for instead of silence.
class SoundServerEnvironment {
public:
    SoundServerEnvironment() {
        qunsetenv("QUIZOTUNE_AUDIO");
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:" + socketPath().toLocal8Bit());
    }
    QString socketPath() const { return m_home.filePath("pulse.socket"); }
    QString folder() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// After the fall-back: the song moves on in silence at the real rate, and playing it again
// starts at once, without trying the server again. The caller checks
// QTest::currentTestFailed() afterwards.
inline void verifyPlaysOnSilently(c_XAudio& audio) {
    QVERIFY(audio.SilentOutput());
    const double before = audio.Position();
    QTest::qWait(300);
    QVERIFY2(audio.Position() - before > 0.2, QByteArray::number(audio.Position() - before));

    audio.StopPlay();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(audio.Play(), qint16(1));
    QVERIFY2(clock.elapsed() < 100, QByteArray::number(clock.elapsed()));
    QVERIFY(audio.SilentOutput());
}
