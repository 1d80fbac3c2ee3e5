#include "media/audio/Mp3Decoder.h"
#include "media/audio/PcmSource.h"
#include "tests/support/Mp3Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <vector>

using media::Transport;

namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> pull(media::PcmSource& source, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    std::size_t got = 0;
    while (got < frames) {
        const std::size_t step =
            source.Pull(out.data() + got * 2, std::min<std::size_t>(1000, frames - got));
        if (step == 0) {
            break;
        }
        got += step;
    }
    out.resize(got * 2);
    return out;
}

// The last frame with a sample away from silence, -1 for none.
std::int64_t lastSounding(const std::vector<std::int16_t>& pcm) {
    for (std::size_t i = pcm.size(); i-- > 0;) {
        if (std::abs(int(pcm[i])) > 0) {
            return std::int64_t(i / 2);
        }
    }
    return -1;
}

// The largest step between two frames in a row, left channel.
int largestJump(const std::vector<std::int16_t>& pcm, std::int16_t before = 0) {
    int jump = std::abs(int(pcm[0]) - before);
    for (std::size_t i = 2; i < pcm.size(); i += 2) {
        jump = std::max(jump, std::abs(int(pcm[i]) - int(pcm[i - 2])));
    }
    return jump;
}

} // namespace

// The PCM source's edges as the sink gets them: the ramp at a start, the fall and the silence
// after it at a pause or stop, and a clip cut after a given number of frames.
class ClipEdgesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aStartRisesFromSilence();
    void aFallEndsInSilenceThatTheSinkPlaysOut();
    void fadingAwayFallsOverItsLengthAndStaysSilent();
    void aLimitedClipFallsSilentAtItsLength_data();
    void aLimitedClipFallsSilentAtItsLength();

private:
    // At a crest of the tone, where a jump from silence is largest.
    std::shared_ptr<media::PcmSource> source(double seek = 0.5025) const {
        auto decoder = std::make_unique<media::Mp3Decoder>();
        if (!decoder->Open(QFile::encodeName(mSong))) {
            return nullptr;
        }
        auto made = std::make_shared<media::PcmSource>();
        made->Load(std::move(decoder));
        made->SeekSeconds(seek);
        return made;
    }

    QTemporaryDir mDir;
    QString mSong;
};

void ClipEdgesTest::initTestCase() {
    mSong = mDir.filePath("tone.mp3");
    fixtures::SongOptions options;
    options.seconds = 4.0;
    options.hertz = 100.0; // a slow tone: a jump of the ramp's size stands out against it
    QVERIFY(fixtures::writeMp3(mSong, options));
}

void ClipEdgesTest::aStartRisesFromSilence() {
    auto audio = source();
    QVERIFY(audio);
    audio->SetTransport(Transport::Running);
    const std::vector<std::int16_t> pcm = pull(*audio, 2000);
    QCOMPARE(pcm[0], std::int16_t(0));
    // Without the ramp the first frame jumps to the middle of the tone.
    const int tonesOwnStep =
        largestJump(std::vector<std::int16_t>(pcm.begin() + 1000, pcm.end()), pcm[999 * 2]);
    QVERIFY2(largestJump(pcm) <= tonesOwnStep + 200, QByteArray::number(largestJump(pcm)));

    audio->SetEdgeRamps(false);
    audio->SeekSeconds(0.5025);
    const std::vector<std::int16_t> abrupt = pull(*audio, 10);
    QVERIFY2(std::abs(int(abrupt[0])) > 1000, QByteArray::number(abrupt[0]));
}

void ClipEdgesTest::aFallEndsInSilenceThatTheSinkPlaysOut() {
    auto audio = source();
    audio->SetTransport(Transport::Running);
    const std::vector<std::int16_t> before = pull(*audio, 5000);
    const double heardBefore = audio->PositionSeconds();
    QVERIFY(audio->BeginFadeOut());
    QVERIFY(!audio->WantsData()); // silence from here on is no underrun
    const std::vector<std::int16_t> tail = pull(*audio, 4000);
    QCOMPARE(tail.size(), std::size_t(8000)); // the sink gets all it asks for
    const std::int64_t fall = std::lround(kRate * media::EdgeFade::kRampMs / 1000.0);
    QVERIFY2(lastSounding(tail) < fall, QByteArray::number(lastSounding(tail)));
    QVERIFY2(largestJump(tail, before[before.size() - 2]) < 200,
             QByteArray::number(largestJump(tail, before[before.size() - 2])));
    // The position moved by the fall only: the silence after it is none of the song.
    const double moved = audio->PositionSeconds() - heardBefore;
    QVERIFY2(std::abs(moved - double(fall) / kRate) < 0.001, QByteArray::number(moved));

    // Heard once the sink holds nothing but the silence.
    audio->SetQueued(4000 - fall + 100);
    QVERIFY(!audio->WaitFadeHeard(std::chrono::milliseconds(0)));
    audio->SetQueued(4000 - fall);
    QVERIFY(audio->WaitFadeHeard(std::chrono::milliseconds(0)));
    // A pause ends the fall; the next start rises again.
    audio->SetTransport(Transport::Paused);
    audio->SetQueued(0);
    audio->SetTransport(Transport::Running);
    QVERIFY(audio->WantsData());
    QCOMPARE(pull(*audio, 1)[0], std::int16_t(0));
}

void ClipEdgesTest::fadingAwayFallsOverItsLengthAndStaysSilent() {
    auto audio = source();
    audio->SetTransport(Transport::Running);
    pull(*audio, 5000);
    audio->FadeAway(kRate); // one second
    const std::vector<std::int16_t> pcm = pull(*audio, kRate * 2);
    QCOMPARE(pcm.size(), std::size_t(kRate * 4));
    // The loudest sample of each tenth of a second falls, to silence at the second.
    int previous = 1 << 16;
    for (int tenth = 0; tenth < 10; ++tenth) {
        int loudest = 0;
        for (int i = tenth * kRate / 10; i < (tenth + 1) * kRate / 10; ++i) {
            loudest = std::max(loudest, std::abs(int(pcm[std::size_t(i) * 2])));
        }
        QVERIFY2(loudest < previous,
                 qPrintable(QStringLiteral("%1 at %2").arg(loudest).arg(tenth)));
        previous = loudest;
    }
    QVERIFY(lastSounding(pcm) < kRate);
    QCOMPARE(audio->CurrentTransport(), Transport::Running);
}

void ClipEdgesTest::aLimitedClipFallsSilentAtItsLength_data() {
    QTest::addColumn<bool>("ramps");
    QTest::addColumn<double>("seconds");
    QTest::newRow("one second, with the ramps") << true << 1.0;
    QTest::newRow("two seconds, with the ramps") << true << 2.0;
    QTest::newRow("one second, without") << false << 1.0;
}

void ClipEdgesTest::aLimitedClipFallsSilentAtItsLength() {
    QFETCH(bool, ramps);
    QFETCH(double, seconds);
    auto audio = source();
    audio->SetEdgeRamps(ramps);
    audio->LimitPlay(std::lround(seconds * kRate));
    audio->SetTransport(Transport::Running);
    const std::vector<std::int16_t> pcm = pull(*audio, std::size_t(seconds * kRate) + 5000);
    // Sound to the frame the limit falls on (a tone's zero crossing may end it a little early).
    const std::int64_t last = lastSounding(pcm);
    QVERIFY2(std::abs(last - std::int64_t(seconds * kRate)) <= 250, QByteArray::number(last));
    QVERIFY(std::abs(audio->PositionSeconds() - (0.5025 + seconds)) < 0.001);
    // Paused and played on, the song goes on past the limit.
    audio->SetTransport(Transport::Paused);
    audio->SetQueued(0);
    audio->SetTransport(Transport::Running);
    QVERIFY(lastSounding(pull(*audio, 5000)) > 4000);
}

QTEST_GUILESS_MAIN(ClipEdgesTest)
#include "test_clipedges.moc"
