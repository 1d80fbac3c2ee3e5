/*
 * Exercises c_XAudio through its public calls with output switched to silence, and checks both
 * what each call answers and how the position moves against a wall clock. The first slot writes
 * two four-second songs into a temporary folder that the later tests share, while each test
 * creates its own player and so starts with no song. Timed checks read the position before and
 * after a wait and compare the difference with the time that really passed, not with the time
 * asked for. Where a song has to reach its end, the test polls for that position instead of
 * sleeping.
 */
#include "host/ProgramFolder.h"
#include "media/audio/AudioPlayer.h"
#include "tests/support/Mp3Fixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

#include <cmath>
#include <limits>

using fixtures::Encoding;

namespace {

// How far the position moves while the given milliseconds pass, in seconds, next to how much
// time really passed.
struct Advance {
    // Seconds of song, so at double rate this is about twice the elapsed time.
    double moved;
    double elapsed;
};

// The wait is passed in as a callable so that a caller can choose between running the event loop
// and blocking the thread. The position reads enclose the wait closely and the clock is read last,
// so a wait that overruns on a loaded machine lengthens both numbers together.
template <typename Wait> Advance advanceDuring(const c_XAudio& audio, Wait&& wait) {
    QElapsedTimer clock;
    const double before = audio.Position();
    clock.start();
    wait();
    const double after = audio.Position();
    return {after - before, double(clock.nsecsElapsed()) / 1e9};
}

// Events of this thread are processed during the wait.
Advance advanceOver(const c_XAudio& audio, int milliseconds) {
    return advanceDuring(audio, [milliseconds] { QTest::qWait(milliseconds); });
}

// The position follows the clock to within a tick of the sink and the scheduler's whims.
bool near(double value, double expected) {
    // The margin is absolute, so it is loose for short waits: after 0.25 s any movement between
    // 0.10 and 0.40 s passes. Tests that need to tell two speeds apart have to wait long enough
    // for the gap to exceed it.
    return std::abs(value - expected) < 0.15;
}

// Gives failure messages both numbers, so that a slow machine can be told from a wrong speed.
QByteArray text(const Advance& advance) {
    return "moved " + QByteArray::number(advance.moved) + " s in " +
           QByteArray::number(advance.elapsed) + " s";
}

} // namespace

class AudioPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void beforeAnyFileEveryAnswerSaysNoSong();
    void openFileAnswersWhetherTheFileIsAPlayableMp3_data();
    void openFileAnswersWhetherTheFileIsAPlayableMp3();
    void failedOpenLeavesNoSong();
    void aNameThatIsNotUtf8OpensByItsBytes();
    void seekToIsClampedToTheSong();
    void playAndPausePlayToggleAndPlayClearsThePausedFlag();
    void stopPlayRewindsAndKeepsThePausedFlag();
    void openFileWhilePlayingStopsTheSongAndDoesNotStartTheNewOne();
    void doubleRateRunsTwiceAsFastUntilSetBack();
    void songEndsAtItsLengthAndPlaysAgainAfterStop();
    void truncatedSongPlaysWhatItHolds();
    void positionIsWhatHasBeenHeard();
    void playbackGoesOnAcrossAHoleInTheFile();
    void playbackGoesOnWhileTheUiThreadIsBlocked();
    void testPlaysARandomClipOfTempMp3();

private:
    QString song(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Whoever starts the test has to set the variable to null. A failure here makes Qt Test skip all
// the test functions, so none of them runs against real sound output.
void AudioPlayerTest::initTestCase() {
    QCOMPARE(qgetenv("QUIZOTUNE_AUDIO"), QByteArray("null"));
    fixtures::SongOptions options;
    options.seconds = 4.0;
    QVERIFY(fixtures::writeMp3(song("a.mp3"), options));
    // The options are reused, so the second song also lasts four seconds and differs in pitch and
    // encoding.
    options.hertz = 660.0;
    options.encoding = Encoding::VbrWithoutXing;
    QVERIFY(fixtures::writeMp3(song("b.mp3"), options));
}

void AudioPlayerTest::beforeAnyFileEveryAnswerSaysNoSong() {
    c_XAudio audio;
    QCOMPARE(audio.Length(), -1.0);
    QCOMPARE(audio.Position(), -1.0);
    // The state is -1 without a song, 0 when stopped, 1 when paused and 2 when playing; the tests
    // below rely on these numbers.
    QCOMPARE(audio.State(), -1);
    QCOMPARE(audio.Play(), qint16(0));
    // With no song these four calls have to be harmless and leave nothing behind that a later
    // OpenFile would pick up.
    audio.SeekTo(1.0);
    audio.SetRate(2.0);
    audio.PausePlay();
    audio.StopPlay();
    QCOMPARE(audio.Position(), -1.0);
    QCOMPARE(audio.State(), -1);
    // The PausePlay before any file left the paused flag alone, so this one pauses.
    QVERIFY(audio.OpenFile(song("a.mp3")) == 1);
    audio.PausePlay();
    // The song counts as paused although Play was never called.
    QCOMPARE(audio.State(), 1);
}

// The kind selects the branch that builds the file and also names it, so rows do not overwrite
// each other's files. The kind "missing" matches no branch, which leaves its path without a file.
void AudioPlayerTest::openFileAnswersWhetherTheFileIsAPlayableMp3_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("cbr") << "cbr" << 1;
    QTest::newRow("vbr with xing, tagged") << "vbr xing" << 1;
    QTest::newRow("vbr without xing") << "vbr" << 1;
    QTest::newRow("truncated") << "truncated" << 1;
    QTest::newRow("empty") << "empty" << 0;
    QTest::newRow("three bytes") << "few" << 0;
    QTest::newRow("text named .mp3") << "text" << 0;
    QTest::newRow("missing") << "missing" << 0;
    QTest::newRow("a folder") << "folder" << 0;
}

void AudioPlayerTest::openFileAnswersWhetherTheFileIsAPlayableMp3() {
    QFETCH(QString, kind);
    QFETCH(int, expected);
    const QString path = song(kind + ".mp3");
    fixtures::SongOptions options;
    options.seconds = 1.0;
    if (kind == "cbr") {
        QVERIFY(fixtures::writeMp3(path, options));
    } else if (kind == "vbr xing") {
        options.encoding = Encoding::VbrWithXing;
        options.tag = fixtures::tag("Title", "Artist");
        QVERIFY(fixtures::writeMp3(path, options));
    } else if (kind == "vbr") {
        options.encoding = Encoding::VbrWithoutXing;
        QVERIFY(fixtures::writeMp3(path, options));
    } else if (kind == "truncated") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::Truncated));
    } else if (kind == "empty") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::Empty));
    } else if (kind == "few") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::FewBytes));
    } else if (kind == "text") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::TextRenamed));
    } else if (kind == "folder") {
        // A directory whose name ends in .mp3 passes a check by name or by existence, so the
        // refusal has to come from trying to read it.
        QVERIFY(QDir(m_dir.path()).mkpath(kind + ".mp3"));
    }

    c_XAudio audio;
    QCOMPARE(int(audio.OpenFile(path)), expected);
    if (expected == 1) {
        // The upper limit leaves room for the padding a file without an info frame keeps: three
        // frames of 1152 samples at 44100 Hz are 0.078 s on top of the one second.
        QVERIFY(audio.Length() > 0.5 && audio.Length() < 1.1);
        QCOMPARE(audio.Position(), 0.0);
        QCOMPARE(audio.State(), 0);
        QCOMPARE(audio.Play(), qint16(1));
        QCOMPARE(audio.State(), 2);
    } else {
        // A refused file leaves the same answers as a player that never opened one.
        QCOMPARE(audio.Length(), -1.0);
        QCOMPARE(audio.Position(), -1.0);
        QCOMPARE(audio.Play(), qint16(0));
        QCOMPARE(audio.State(), -1);
    }
}

void AudioPlayerTest::failedOpenLeavesNoSong() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    // The failing open comes while another song plays. That song must go too, or Length and
    // Position would go on describing a file the caller believes replaced.
    QCOMPARE(audio.OpenFile(song("nothing here.mp3")), qint16(0));
    QCOMPARE(audio.Length(), -1.0);
    QCOMPARE(audio.Position(), -1.0);
    QCOMPARE(audio.Play(), qint16(0));
    // The paused flag still toggles, as on a player whose file failed to load.
    audio.PausePlay();
    QCOMPARE(audio.Play(), qint16(0));
}

void AudioPlayerTest::aNameThatIsNotUtf8OpensByItsBytes() {
    // The byte E9 followed by a dot is not valid UTF-8, so the name is kept as bytes throughout
    // and the rename goes through the C call instead of a QString.
    const QByteArray odd = QFile::encodeName(m_dir.path()) + "/caf\xE9.mp3"; // Latin-1 name
    QCOMPARE(::rename(QFile::encodeName(song("b.mp3")).constData(), odd.constData()), 0);
    c_XAudio audio;
    QCOMPARE(audio.OpenFileNative(odd), qint16(1));
    QVERIFY(audio.Length() > 3.9);
    // Later tests open b.mp3 under its usual name, so it has to be put back.
    QCOMPARE(::rename(odd.constData(), QFile::encodeName(song("b.mp3")).constData()), 0);
}

// Out-of-range targets go to the nearest end: -3.0 gives 0.0 and 1e9 gives 4.0. NaN compares false
// with both ends, so an ordinary clamp could let it through; here it has to give 0.0.
void AudioPlayerTest::seekToIsClampedToTheSong() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Length(), 4.0);
    audio.SeekTo(1.25);
    QCOMPARE(audio.Position(), 1.25);
    audio.SeekTo(-3.0);
    QCOMPARE(audio.Position(), 0.0);
    audio.SeekTo(1e9);
    QCOMPARE(audio.Position(), 4.0);
    audio.SeekTo(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(audio.Position(), 0.0);
    QCOMPARE(audio.State(), 0); // a seek does not start the song
}

void AudioPlayerTest::playAndPausePlayToggleAndPlayClearsThePausedFlag() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    audio.SeekTo(1.0);
    QCOMPARE(audio.Play(), qint16(1));
    QVERIFY(audio.SilentOutput());
    QCOMPARE(audio.State(), 2);
    Advance playing = advanceOver(audio, 250);
    QVERIFY2(near(playing.moved, playing.elapsed), text(playing));
    // The song was sought to 1.0 before Play, so 0.25 s later it should be near 1.25; a Play that
    // rewound would leave it near 0.25.
    QVERIFY(audio.Position() > 1.2);

    audio.PausePlay();
    QCOMPARE(audio.State(), 1);
    const Advance paused = advanceOver(audio, 200);
    // Compared with exact zero: a paused song may not creep by even one tick.
    QCOMPARE(paused.moved, 0.0);

    audio.PausePlay();
    QCOMPARE(audio.State(), 2);
    playing = advanceOver(audio, 200);
    QVERIFY2(near(playing.moved, playing.elapsed), text(playing));

    // Paused, then Play: it resumes, and the one PausePlay of a game's timer pauses again.
    audio.PausePlay();
    QCOMPARE(audio.State(), 1);
    QCOMPARE(audio.Play(), qint16(1));
    QCOMPARE(audio.State(), 2);
    audio.PausePlay();
    QCOMPARE(audio.State(), 1);
    // Three pauses and two resumptions must not be counted as the sink running dry.
    QCOMPARE(audio.Underruns(), 0);
}

void AudioPlayerTest::stopPlayRewindsAndKeepsThePausedFlag() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    QTest::qWait(100);
    // Pausing before the stop sets the flag whose survival is tested below.
    audio.PausePlay();
    audio.StopPlay();
    QCOMPARE(audio.Position(), 0.0);
    // The state says stopped even though the paused flag is still set, so the two have to be kept
    // apart.
    QCOMPARE(audio.State(), 0);
    QTest::qWait(100);
    // Read again after a wait, since a sink still running after the stop would have moved the
    // position by now.
    QCOMPARE(audio.Position(), 0.0);
    // The flag still says paused, so PausePlay resumes, from the start.
    audio.PausePlay();
    QCOMPARE(audio.State(), 2);
    const Advance resumed = advanceOver(audio, 200);
    QVERIFY2(resumed.moved > 0.1, text(resumed));
    QVERIFY(audio.Position() < 0.5);
}

void AudioPlayerTest::openFileWhilePlayingStopsTheSongAndDoesNotStartTheNewOne() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    audio.SetRate(2.0);
    // At double rate 150 ms play about 0.3 s of the four, leaving 3.7 s of song, or about 1.85 s
    // of real time.
    QTest::qWait(150);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(audio.OpenFile(song("b.mp3")), qint16(1));
    // Far below the 1.9 s left of the first song, which an open that waited for it would take.
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()));
    QCOMPARE(audio.State(), 0);
    QCOMPARE(audio.Position(), 0.0);
    QTest::qWait(150);
    // Still zero after a wait: opening a song over a playing one must not carry the playing state
    // across.
    QCOMPARE(audio.Position(), 0.0);
    // The new song plays at normal speed.
    QCOMPARE(audio.Play(), qint16(1));
    // Had the double rate survived the open, 0.3 s would move the song 0.6 s, which is 0.3 s off
    // and twice the permitted margin.
    const Advance playing = advanceOver(audio, 300);
    QVERIFY2(near(playing.moved, playing.elapsed), text(playing));
}

void AudioPlayerTest::doubleRateRunsTwiceAsFastUntilSetBack() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    QTest::qWait(100);
    audio.SetRate(2.0);
    const Advance fast = advanceOver(audio, 500);
    // At double rate half a second should move the song by about 1.0 s, and the unchanged rate
    // would give 0.5 s, well outside the margin. The whole test uses roughly 1.9 s of the
    // four-second song, so its end does not distort a measurement.
    QVERIFY2(std::abs(fast.moved - 2.0 * fast.elapsed) < 0.2, text(fast));
    audio.SetRate(1.0);
    const Advance normal = advanceOver(audio, 500);
    QVERIFY2(near(normal.moved, normal.elapsed), text(normal));
    audio.SetRate(-1.0); // refused: stays at normal speed
    const Advance still = advanceOver(audio, 300);
    QVERIFY2(near(still.moved, still.elapsed), text(still));
}

void AudioPlayerTest::songEndsAtItsLengthAndPlaysAgainAfterStop() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("b.mp3")), qint16(1));
    // Taken from the player and not assumed to be 4.0, because this encoding has no info frame and
    // its length may include padding.
    const double length = audio.Length();
    audio.SeekTo(length - 0.3);
    audio.SetRate(2.0);
    QCOMPARE(audio.Play(), qint16(1));
    // 0.15 s at double speed: waited for, so a busy machine cannot cut it short.
    QTRY_COMPARE_WITH_TIMEOUT(audio.Position(), length, 5000);
    QCOMPARE(audio.State(), 2); // the media service stays running at the end of a song
    QTest::qWait(100);
    QCOMPARE(audio.Position(), length);
    // Running out of song is not an underrun.
    QCOMPARE(audio.Underruns(), 0);
    // Play at the end succeeds but does not rewind; only the StopPlay further down makes the song
    // playable again.
    QCOMPARE(audio.Play(), qint16(1)); // nothing more to play
    QCOMPARE(audio.Position(), length);

    audio.StopPlay();
    QCOMPARE(audio.Position(), 0.0);
    QCOMPARE(audio.Play(), qint16(1));
    const Advance again = advanceOver(audio, 200);
    // StopPlay keeps the rate, whereas opening another file resets it.
    QVERIFY2(again.moved > 0.2, text(again)); // still at double speed
}

void AudioPlayerTest::truncatedSongPlaysWhatItHolds() {
    const QString path = song("cut.mp3");
    fixtures::SongOptions options;
    options.seconds = 6.0;
    options.encoding = Encoding::VbrWithXing;
    // Half of the file is kept, while its Xing frame still announces all six seconds. The length
    // has to come from the audio present, hence the window from 2.0 to 4.0 s.
    QVERIFY(fixtures::writeTruncatedMp3(path, options, 0.5));
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path), qint16(1));
    const double length = audio.Length();
    QVERIFY2(length > 2.0 && length < 4.0, QByteArray::number(length));
    audio.SeekTo(length - 0.4);
    QCOMPARE(audio.Play(), qint16(1));
    // 0.4 s of song: waited for rather than slept on, so a busy machine cannot cut it short.
    QTRY_COMPARE_WITH_TIMEOUT(audio.Position(), length, 5000);
    QCOMPARE(audio.Underruns(), 0);
}

void AudioPlayerTest::positionIsWhatHasBeenHeard() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    audio.SeekTo(1.0);
    QElapsedTimer clock;
    // The clock starts before Play, so any time the start takes shows up as the position being
    // behind, never ahead.
    clock.start();
    QCOMPARE(audio.Play(), qint16(1));
    // The sink was handed a moment of the song at once; none of it has been heard yet.
    const double atStart = audio.Position() - 1.0;
    // A position that counted the samples handed over, rather than those heard, would jump forward
    // here by the size of the sink's buffer.
    QVERIFY2(atStart >= 0.0 && atStart < 0.05, QByteArray::number(atStart));
    QTest::qWait(300);
    // The limits are uneven on purpose of the measurement: a slow start may put the song up to 0.1
    // s behind, but being more than 0.03 s ahead would mean unheard sound was counted.
    const double ahead = audio.Position() - 1.0 - double(clock.nsecsElapsed()) / 1e9;
    QVERIFY2(ahead < 0.03 && ahead > -0.1, QByteArray::number(ahead) + " s ahead of the clock");
    // Paused, what the sink still holds stays unheard, and the position where it was.
    audio.PausePlay();
    const double paused = audio.Position();
    QTest::qWait(100);
    QCOMPARE(audio.Position(), paused);
}

void AudioPlayerTest::playbackGoesOnAcrossAHoleInTheFile() {
    fixtures::SongOptions options;
    options.seconds = 4.0;
    const QByteArray clean = fixtures::steppedMp3(options);
    const QString path = song("holed.mp3");
    // The zeros sit halfway through the file, at about 2.0 s of song.
    QVERIFY(fixtures::writeBytes(
        path, fixtures::damaged(clean, {fixtures::Damage{0.5, QByteArray(4096, '\0')}})));
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path), qint16(1));
    QVERIFY2(std::abs(audio.Length() - 4.0) < 0.06, QByteArray::number(audio.Length()));
    // From 1.8 s, 400 ms at double rate should reach about 2.6 s, so playback has to cross the
    // hole; anything beyond 2.4 s shows that it did.
    audio.SeekTo(1.8);
    audio.SetRate(2.0);
    QCOMPARE(audio.Play(), qint16(1));
    QTest::qWait(400);
    QVERIFY2(audio.Position() > 2.4, QByteArray::number(audio.Position()));
    QCOMPARE(audio.Underruns(), 0);
}

void AudioPlayerTest::playbackGoesOnWhileTheUiThreadIsBlocked() {
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(song("a.mp3")), qint16(1));
    QCOMPARE(audio.Play(), qint16(1));
    QTest::qWait(100);
    // Sleeping this way runs no events, so a sink fed from this thread's event loop would starve.
    const Advance blocked = advanceDuring(audio, [] { QThread::msleep(500); });
    // The margin alone would accept 0.35 s of movement in half a second, so a firmer lower limit
    // is added.
    QVERIFY2(near(blocked.moved, blocked.elapsed) && blocked.moved > 0.4, text(blocked));
    QCOMPARE(audio.Underruns(), 0);
}

void AudioPlayerTest::testPlaysARandomClipOfTempMp3() {
    QTemporaryDir program;
    // The folder is a process-wide setting, and Test looks for its song there.
    host::SetProgramFolder(program.path());
    fixtures::SongOptions options;
    options.seconds = 8.0;
    QVERIFY(fixtures::writeMp3(program.filePath("temp.MP3"), options)); // found whatever its case
    c_XAudio audio;
    audio.Test();
    QCOMPARE(audio.State(), 2);
    QCOMPARE(audio.Length(), 8.0);
    const double start = audio.Position();
    // The clip may begin anywhere in the first two seconds; the extra 0.2 s allows for what has
    // played since Test started it.
    QVERIFY2(start >= 0.0 && start <= 2.0 + 0.2, QByteArray::number(start));
    // The temporary folder is deleted when this function returns, so the setting must not go on
    // pointing at it.
    host::SetProgramFolder(QString());
}

// No GUI application is created, so the test needs no display; the event loop that qWait uses is
// still there.
QTEST_GUILESS_MAIN(AudioPlayerTest)
#include "test_audioplayer.moc"
