#include "media/audio/Mp3Decoder.h"
#include "media/audio/PcmSource.h"
#include "tests/support/Mp3Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<std::int16_t> pullSeconds(media::PcmSource& source, double seconds) {
    const auto frames = std::size_t(seconds * 44100);
    std::vector<std::int16_t> out(frames * 2);
    std::size_t got = 0;
    while (got < frames) {
        const std::size_t step =
            source.Pull(out.data() + got * 2, std::min<std::size_t>(4410, frames - got));
        if (step == 0) {
            break;
        }
        got += step;
    }
    out.resize(got * 2);
    return out;
}

// Counts rising zero crossings in the first channel and divides by the duration. Half a second at
// 440 Hz gives about 220 crossings, and one more or less shifts the result by 2 Hz, hence the
// tolerance of 5 in the callers. Empty input gives 0/0, a NaN that fails those comparisons.
double frequency(const std::vector<std::int16_t>& samples) {
    int rising = 0;
    for (std::size_t i = 2; i < samples.size(); i += 2) {
        rising += samples[i - 2] < 0 && samples[i] >= 0;
    }
    return rising / (double(samples.size() / 2) / 44100);
}

} // namespace

class PcmSourceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot first and skips the tests if it fails.
    void initTestCase();
    void withoutASongEveryAnswerIsMinusOne();
    void handsOutPcmOnlyWhileRunning();
    void positionCountsTheFramesHandedOut();
    void framesQueuedInTheSinkAreNotYetHeard();
    void seekIsClampedToTheSong_data();
    void seekIsClampedToTheSong();
    void doubleRateRunsThroughTheSongTwiceAsFastAnOctaveHigher();
    void endOfSongStopsTheDataAndLeavesThePositionAtTheLength();
    void loadingASongStopsAndResetsTheRate();

private:
    std::unique_ptr<media::Mp3Decoder> open() const;

    // Removes the directory and the song in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_song;
};

void PcmSourceTest::initTestCase() {
    m_song = m_dir.filePath("tone.mp3");
    fixtures::SongOptions options;
    options.seconds = 3.0;
    QVERIFY(fixtures::writeMp3(m_song, options));
}

std::unique_ptr<media::Mp3Decoder> PcmSourceTest::open() const {
    auto decoder = std::make_unique<media::Mp3Decoder>();
    return decoder->Open(QFile::encodeName(m_song)) ? std::move(decoder) : nullptr;
}

void PcmSourceTest::withoutASongEveryAnswerIsMinusOne() {
    media::PcmSource source;
    QCOMPARE(source.LengthSeconds(), -1.0);
    QCOMPARE(source.PositionSeconds(), -1.0);
    QVERIFY(!source.SeekSeconds(1.0));
    QVERIFY(!source.SetRate(2.0));
    source.SetTransport(media::Transport::Running);
    QVERIFY(!source.WantsData());
    std::int16_t frame[2];
    QCOMPARE(source.Pull(frame, 1), std::size_t(0));
}

void PcmSourceTest::handsOutPcmOnlyWhileRunning() {
    media::PcmSource source;
    QVERIFY(!source.Load(open()));
    std::vector<std::int16_t> out(2 * 1000);
    QCOMPARE(source.Pull(out.data(), 1000), std::size_t(0));
    source.SetTransport(media::Transport::Paused);
    QCOMPARE(source.Pull(out.data(), 1000), std::size_t(0));
    QVERIFY(!source.WantsData());
    source.SetTransport(media::Transport::Running);
    QVERIFY(source.WantsData());
    QCOMPARE(source.Pull(out.data(), 1000), std::size_t(1000));
    QCOMPARE(source.PositionSeconds(), 1000.0 / 44100);
}

void PcmSourceTest::positionCountsTheFramesHandedOut() {
    media::PcmSource source;
    source.Load(open());
    QCOMPARE(source.LengthSeconds(), 3.0);
    QCOMPARE(source.PositionSeconds(), 0.0);
    source.SetTransport(media::Transport::Running);
    const std::vector<std::int16_t> out = pullSeconds(source, 0.5);
    QCOMPARE(out.size(), std::size_t(2 * 22050));
    QCOMPARE(source.PositionSeconds(), 0.5);
    QVERIFY(std::abs(frequency(out) - 440.0) < 5.0);
    QVERIFY(source.SeekSeconds(2.25));
    QCOMPARE(source.PositionSeconds(), 2.25);
    pullSeconds(source, 0.25);
    QCOMPARE(source.PositionSeconds(), 2.5);
}

void PcmSourceTest::framesQueuedInTheSinkAreNotYetHeard() {
    media::PcmSource source;
    source.Load(open());
    QVERIFY(source.SeekSeconds(1.0));
    source.SetTransport(media::Transport::Running);
    pullSeconds(source, 0.5);
    source.SetQueued(4410); // a tenth of a second of output
    QVERIFY(std::abs(source.PositionSeconds() - 1.4) < 1e-9);
    // At double speed each output frame holds two of the song.
    QVERIFY(source.SetRate(2.0));
    QVERIFY(std::abs(source.PositionSeconds() - 1.3) < 1e-9);
    // Never before the place the sink started from.
    source.SetQueued(441000);
    QCOMPARE(source.PositionSeconds(), 1.0);
    // A seek, and a new song, start with nothing queued.
    QVERIFY(source.SeekSeconds(2.0));
    QCOMPARE(source.PositionSeconds(), 2.0);
    source.SetQueued(4410);
    source.Load(open());
    QCOMPARE(source.PositionSeconds(), 0.0);
    // At the end, the position reaches the length only once the sink has played it all.
    QVERIFY(source.SeekSeconds(2.9));
    source.SetTransport(media::Transport::Running);
    pullSeconds(source, 0.5);
    QVERIFY(!source.WantsData());
    source.SetQueued(2205);
    QVERIFY(std::abs(source.PositionSeconds() - 2.95) < 1e-9);
    source.SetQueued(0);
    QCOMPARE(source.PositionSeconds(), 3.0);
}

void PcmSourceTest::seekIsClampedToTheSong_data() {
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("negative") << -4.0 << 0.0;
    // NaN compares false with everything, so an ordinary range check can let it through; this row
    // pins it to the start.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("inside") << 1.5 << 1.5;
    QTest::newRow("the end") << 3.0 << 3.0;
    QTest::newRow("beyond the end") << 99.0 << 3.0;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3.0;
}

void PcmSourceTest::seekIsClampedToTheSong() {
    QFETCH(double, to);
    QFETCH(double, expected);
    media::PcmSource source;
    source.Load(open());
    QVERIFY(source.SeekSeconds(0.7));
    QVERIFY(source.SeekSeconds(to));
    QCOMPARE(source.PositionSeconds(), expected);
}

void PcmSourceTest::doubleRateRunsThroughTheSongTwiceAsFastAnOctaveHigher() {
    media::PcmSource source;
    source.Load(open());
    source.SetTransport(media::Transport::Running);
    QVERIFY(source.SetRate(2.0));
    const std::vector<std::int16_t> fast = pullSeconds(source, 0.5);
    QVERIFY(std::abs(source.PositionSeconds() - 1.0) < 0.001);
    QVERIFY2(std::abs(frequency(fast) - 880.0) < 5.0, QByteArray::number(frequency(fast)));
    QVERIFY(source.SetRate(1.0));
    const std::vector<std::int16_t> normal = pullSeconds(source, 0.5);
    QVERIFY(std::abs(source.PositionSeconds() - 1.5) < 0.001);
    QVERIFY(std::abs(frequency(normal) - 440.0) < 5.0);
}

void PcmSourceTest::endOfSongStopsTheDataAndLeavesThePositionAtTheLength() {
    media::PcmSource source;
    source.Load(open());
    QVERIFY(source.SeekSeconds(2.8));
    source.SetTransport(media::Transport::Running);
    QVERIFY(source.SetRate(2.0));
    const std::vector<std::int16_t> tail = pullSeconds(source, 1.0);
    QVERIFY(tail.size() / 2 >= 4408 && tail.size() / 2 <= 4410);
    QVERIFY(!source.WantsData());
    QCOMPARE(source.PositionSeconds(), 3.0);
    QCOMPARE(source.CurrentTransport(), media::Transport::Running);
    std::int16_t frame[2];
    QCOMPARE(source.Pull(frame, 1), std::size_t(0));
    // A seek back brings the data back.
    QVERIFY(source.SeekSeconds(1.0));
    QVERIFY(source.WantsData());
    QCOMPARE(source.Pull(frame, 1), std::size_t(1));
}

void PcmSourceTest::loadingASongStopsAndResetsTheRate() {
    media::PcmSource source;
    source.Load(open());
    source.SetTransport(media::Transport::Running);
    source.SetRate(2.0);
    pullSeconds(source, 0.1);
    const std::unique_ptr<media::SongDecoder> previous = source.Load(open());
    QVERIFY(previous && previous->IsOpen());
    QCOMPARE(source.CurrentTransport(), media::Transport::Stopped);
    QCOMPARE(source.PositionSeconds(), 0.0);
    source.SetTransport(media::Transport::Running);
    pullSeconds(source, 0.1);
    QCOMPARE(source.PositionSeconds(), 0.1);
    source.Load(nullptr);
    QVERIFY(!source.HasFile());
    QCOMPARE(source.LengthSeconds(), -1.0);
}

QTEST_GUILESS_MAIN(PcmSourceTest)
#include "test_pcmsource.moc"
