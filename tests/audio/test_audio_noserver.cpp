#include "media/audio/AudioPlayer.h"
#include "tests/audio/SoundServerEnvironment.h"
#include "tests/support/Mp3Fixtures.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

// Sound asked for, but no sound server answers: the player falls back to the silent sink at
// once and plays on as before.
class AudioNoServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<SoundServerEnvironment>(); }
    void playFallsBackToSilenceAtOnce();

private:
    std::unique_ptr<SoundServerEnvironment> m_environment;
};

void AudioNoServerTest::playFallsBackToSilenceAtOnce() {
    const QString path = m_environment->folder() + "/song.mp3";
    QVERIFY(fixtures::writeMp3(path, {}));
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path), qint16(1));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(audio.Play(), qint16(1));
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()));
    QVERIFY(!c_XAudio::SoundOutputHung());
    verifyPlaysOnSilently(audio);
}

QTEST_GUILESS_MAIN(AudioNoServerTest)
#include "test_audio_noserver.moc"
