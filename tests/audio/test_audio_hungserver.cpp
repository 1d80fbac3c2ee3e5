#include "media/audio/AudioOutput.h"
#include "media/audio/AudioPlayer.h"
#include "tests/audio/SoundServerEnvironment.h"
#include "tests/support/Mp3Fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// A Unix socket that listens and never accepts: connections wait in its backlog, unanswered.
class SilentListener {
public:
    bool listen(const QString& path) {
        mFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (mFd < 0 || std::size_t(name.size()) >= sizeof(address.sun_path)) {
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        return ::bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
               ::listen(mFd, 8) == 0;
    }
    void close() {
        if (mFd >= 0) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~SilentListener() { close(); }

private:
    int mFd = -1;
};

} // namespace

// A sound server that takes connections and never answers: the sink's start would block for
// the client library's 30 seconds. Play gives up after its time-out and plays silently.
class AudioHungServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playGivesUpOnAServerThatNeverAnswers();

private:
    std::unique_ptr<SoundServerEnvironment> m_environment;
    SilentListener m_server;
};

void AudioHungServerTest::initTestCase() {
    m_environment = std::make_unique<SoundServerEnvironment>();
    QVERIFY(m_server.listen(m_environment->socketPath()));
}

void AudioHungServerTest::playGivesUpOnAServerThatNeverAnswers() {
    const QString path = m_environment->folder() + "/song.mp3";
    QVERIFY(fixtures::writeMp3(path, {}));
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path), qint16(1));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(audio.Play(), qint16(1));
    const qint64 waited = clock.elapsed();
    const qint64 timeout = media::AudioOutput::kStartTimeout.count();
    QVERIFY2(waited >= timeout - 50 && waited < timeout + 1000, QByteArray::number(waited));
    QVERIFY(c_XAudio::SoundOutputHung());
    verifyPlaysOnSilently(audio); // only the first start waits
    if (QTest::currentTestFailed()) {
        return;
    }
    // Closing the server resets the waiting connection: the stuck thread finishes (before the
    // test ends, as it reports the failure through the test's message handler).
    m_server.close();
    QTRY_VERIFY_WITH_TIMEOUT(!c_XAudio::SoundOutputHung(), 10000);
    QVERIFY(audio.SilentOutput());
}

QTEST_GUILESS_MAIN(AudioHungServerTest)
#include "test_audio_hungserver.moc"
