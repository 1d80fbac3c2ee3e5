#include "media/audio/AudioOutput.h"
#include "media/audio/AudioPlayer.h"
#include "tests/audio/PulseServer.h"
#include "tests/support/Mp3Fixtures.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <memory>
#include <random>

using fixtures::Encoding;

// The real sound path: Qt's sink playing into a PulseAudio server of the test's own (a null
// sink), songs started, paused, sought, stopped and released at every moment, as the games do
// between questions. Where no pulseaudio program is installed the test is skipped, except in
// CI, where that is a failure: it is the only test that plays through Qt's sink.
class AudioRealSinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void positionFollowsTheServersClock();
    void playStopAndReleaseAtEveryMoment();
    void stopAndReleaseWhileTheServerAnswersLate();
    void cleanupTestCase();

private:
    QString song(int index) const {
        return m_environment->folder() + QStringLiteral("/%1.mp3").arg(index);
    }

    std::unique_ptr<SoundServerEnvironment> m_environment;
    std::unique_ptr<PulseServer> m_server;
};

void AudioRealSinkTest::initTestCase() {
    m_environment = std::make_unique<SoundServerEnvironment>();
    if (PulseServer::program().isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("CI")) {
            QFAIL("pulseaudio is not installed: scripts/install-deps.sh installs it");
        }
        QSKIP("pulseaudio is not installed (apt-get install pulseaudio pulseaudio-utils): the "
              "real sound output goes untested");
    }
    m_server = std::make_unique<PulseServer>(*m_environment);
    QVERIFY2(m_server->start(), m_server->error().constData());

    // Clips at three rates, so that a new song may reopen the sink at another rate.
    fixtures::SongOptions options;
    options.seconds = 1.5;
    QVERIFY(fixtures::writeMp3(song(0), options));
    options.encoding = Encoding::VbrWithXing;
    options.sampleRate = 22050;
    QVERIFY(fixtures::writeMp3(song(1), options));
    options.encoding = Encoding::Cbr;
    options.sampleRate = 48000;
    options.seconds = 0.3; // ends while playing
    QVERIFY(fixtures::writeMp3(song(2), options));
    options.sampleRate = 44100;
    options.seconds = 4.0;
    QVERIFY(fixtures::writeMp3(song(3), options));
}

void AudioRealSinkTest::positionFollowsTheServersClock() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song(3)), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    QVERIFY2(!audio.SilentOutput(), "the sound server was not used");
    // An idle null sink wakes up to two seconds late, then plays at the real rate.
    QTRY_VERIFY_WITH_TIMEOUT(audio.Position() > 0.0, 4000);
    QElapsedTimer clock;
    const double before = audio.Position();
    clock.start();
    QTest::qWait(500);
    const double moved = audio.Position() - before;
    const double elapsed = double(clock.elapsed()) / 1000.0;
    QVERIFY2(std::abs(moved - elapsed) < 0.15,
             qPrintable(QStringLiteral("%1 s heard in %2 s").arg(moved).arg(elapsed)));
    QVERIFY(!audio.SilentOutput());
}

void AudioRealSinkTest::playStopAndReleaseAtEveryMoment() {
    std::mt19937 draw(20261218);
    const auto moment = [&draw] { return int(draw() % 20); }; // milliseconds
    auto audio = std::make_unique<c_XAudio>();
    int sounded = 0;
    QElapsedTimer clock;
    clock.start();
    const int cycles = 300;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!audio) {
            audio = std::make_unique<c_XAudio>();
        }
        QCOMPARE(audio->OpenFile(song(int(draw() % 3))), qint16(1));
        if (draw() % 4 == 0) {
            audio->SetRate(2.0);
        }
        QCOMPARE(audio->Play(), qint16(1));
        sounded += audio->SilentOutput() ? 0 : 1;
        QTest::qWait(moment());
        switch (draw() % 5) {
        case 0: // the player goes, its sink with it
            audio.reset();
            break;
        case 1:
            audio->StopPlay();
            break;
        case 2:
            audio->PausePlay();
            QTest::qWait(moment());
            audio->PausePlay();
            QTest::qWait(moment());
            audio->StopPlay();
            break;
        case 3:
            audio->SeekTo(0.1 * double(draw() % 10));
            QTest::qWait(moment());
            audio.reset();
            break;
        default: // the next OpenFile stops this one
            break;
        }
    }
    audio.reset();
    QVERIFY2(!media::AudioOutput::SoundGivenUp(), "the sound output gave up");
    QCOMPARE(sounded, cycles);
    QVERIFY(m_server->running());
    qInfo("%d cycles in %lld ms", cycles, qlonglong(clock.elapsed()));
}

void AudioRealSinkTest::stopAndReleaseWhileTheServerAnswersLate() {
    // Qt's sink waits for the server while it stops, then runs this thread's pending events as
    // it is destroyed: the sink's own timers come due meanwhile.
    for (int cycle = 0; cycle < 8; ++cycle) {
        auto audio = std::make_unique<c_XAudio>();
        QCOMPARE(audio->OpenFile(song(cycle % 2)), qint16(1));
        QCOMPARE(audio->Play(), qint16(1));
        QVERIFY(!audio->SilentOutput());
        QTest::qWait(60);
        m_server->stallFor(std::chrono::milliseconds(60));
        if (cycle % 2 == 0) {
            audio->StopPlay();
        } else {
            audio.reset();
        }
    }
    QVERIFY2(!media::AudioOutput::SoundGivenUp(), "the sound output gave up");
    QVERIFY(m_server->running());
}

void AudioRealSinkTest::cleanupTestCase() {
    m_server.reset();
}

QTEST_GUILESS_MAIN(AudioRealSinkTest)
#include "test_audio_realsink.moc"
