#include "host/Settings.h"
#include "media/audio/AudioPlayer.h"
#include "media/audio/ClipLevel.h"
#include "media/audio/Mp3Decoder.h"
#include "tools/mp3kit/Mp3Kit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <vector>

using media::LevelGain;
using media::LoudnessMeter;
using media::SoundStartSearch;

namespace {

constexpr int kRate = 44100;

// A song made of stretches: each a tone at a level in dBFS (or silence below -200) for a time.
struct Stretch {
    double seconds;
    double dbfs;
};

mp3kit::Pcm song(const std::vector<Stretch>& stretches, double hertz = 440.0) {
    mp3kit::Pcm pcm;
    pcm.sampleRate = kRate;
    std::size_t frame = 0;
    for (const Stretch& stretch : stretches) {
        const double amplitude = stretch.dbfs < -200 ? 0.0 : std::pow(10.0, stretch.dbfs / 20.0);
        const auto frames = std::size_t(stretch.seconds * kRate);
        for (std::size_t i = 0; i < frames; ++i, ++frame) {
            const double v =
                amplitude * std::sin(2 * std::numbers::pi * hertz * double(frame) / kRate);
            const auto sample = std::int16_t(std::lround(v * 32767.0));
            pcm.samples.push_back(sample);
            pcm.samples.push_back(sample);
        }
    }
    return pcm;
}

constexpr double kSilent = -300.0;

// The loudness of Seconds of the song from Start, each sample times Gain, as the sink gets it.
double clipLufs(const QString& path, double start, double gain, double seconds = 5.0) {
    media::Mp3Decoder decoder;
    if (!decoder.Open(QFile::encodeName(path)) || decoder.Seek(std::lround(start * kRate)) < 0) {
        return 0.0;
    }
    std::vector<std::int16_t> pcm(std::size_t(seconds * kRate) * 2);
    const std::size_t got = decoder.Read(pcm.data(), pcm.size() / 2);
    for (std::int16_t& sample : pcm) {
        sample = std::int16_t(std::clamp(std::round(sample * gain), -32768.0, 32767.0));
    }
    LoudnessMeter meter(kRate);
    meter.Add(pcm.data(), got);
    return meter.Lufs();
}

} // namespace

// A clip's level (EBU R128 through libebur128, peaks under -1 dBFS) and the search for where a
// clip's sound begins, on their own and as the player applies them to a game's clip.
class ClipLevelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gainReachesTheTargetUnderTheCeiling_data();
    void gainReachesTheTargetUnderTheCeiling();
    void meterReadsAToneAtItsLevel();
    void soundStartOfFedFrames_data();
    void soundStartOfFedFrames();
    void loudAndQuietClipsLandTogether();
    void aClipStartingInSilenceMovesToTheSound_data();
    void aClipStartingInSilenceMovesToTheSound();
    void settingsTurnEachOff();

private:
    QString path(const char* name) const { return mFolder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir mFolder;
};

void ClipLevelTest::initTestCase() {
    QVERIFY(mFolder.isValid());
    mp3kit::EncodeOptions options;
    const struct {
        const char* name;
        std::vector<Stretch> stretches;
    } songs[] = {
        {"loud.mp3", {{40, -3}}},
        {"quiet.mp3", {{40, -30}}},
        {"intro.mp3", {{3.2, kSilent}, {40, -12}}},
        {"gap.mp3", {{10, -12}, {4, kSilent}, {30, -12}}},
        // Music, then a long fade into silence: the last 25 s are hardly heard.
        {"fade.mp3", {{20, -12}, {4, -40}, {30, kSilent}}},
        {"hush.mp3", {{30, -56}}},
    };
    for (const auto& [name, stretches] : songs) {
        QVERIFY(mp3kit::WriteMp3(path(name), song(stretches), options));
    }
}

void ClipLevelTest::gainReachesTheTargetUnderTheCeiling_data() {
    QTest::addColumn<double>("lufs");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("gainDb");
    QTest::newRow("quiet clip raised to -18") << -30.0 << 0.1 << 12.0;
    QTest::newRow("loud clip lowered to -18") << -8.0 << 1.0 << -10.0;
    QTest::newRow("raise stops where the peak meets -1 dBFS")
        << -30.0 << 0.5 << -1.0 - 20 * std::log10(0.5);
    QTest::newRow("at the target already") << -18.0 << 0.3 << 0.0;
    QTest::newRow("silence: as it is") << -HUGE_VAL << 0.0 << 0.0;
    QTest::newRow("too short to gate: as it is") << -HUGE_VAL << 0.5 << 0.0;
}

void ClipLevelTest::gainReachesTheTargetUnderTheCeiling() {
    QFETCH(double, lufs);
    QFETCH(double, peak);
    QFETCH(double, gainDb);
    QVERIFY2(std::abs(20 * std::log10(LevelGain(lufs, peak)) - gainDb) < 1e-9,
             QByteArray::number(20 * std::log10(LevelGain(lufs, peak))));
}

void ClipLevelTest::meterReadsAToneAtItsLevel() {
    // EBU R128's own check: a 1 kHz tone at -23 dBFS in both channels reads -23 LUFS.
    const mp3kit::Pcm tone = song({{10, -23}}, 1000.0);
    LoudnessMeter meter(kRate);
    meter.Add(tone.samples.data(), tone.Frames());
    QVERIFY2(std::abs(meter.Lufs() - -23.0) < 0.1, QByteArray::number(meter.Lufs()));
    QVERIFY(std::abs(meter.Peak() - std::pow(10.0, -23.0 / 20)) < 0.001);
}

void ClipLevelTest::soundStartOfFedFrames_data() {
    QTest::addColumn<QList<double>>("stretches"); // seconds, dbfs, seconds, dbfs...
    QTest::addColumn<qint64>("expected");
    QTest::newRow("sound at once") << QList<double>{2, -20} << qint64(0);
    QTest::newRow("sound within the first half second keeps the start")
        << QList<double>{0.4, kSilent, 2, -20} << qint64(0);
    QTest::newRow("a silent intro") << QList<double>{1.5, kSilent, 2, -20} << qint64(1.5 * kRate);
    QTest::newRow("a hush under -50 dBFS counts as silence")
        << QList<double>{1.0, -55, 2, -20} << qint64(1.0 * kRate);
    QTest::newRow("silent throughout") << QList<double>{3, kSilent} << qint64(-1);
}

void ClipLevelTest::soundStartOfFedFrames() {
    QFETCH(QList<double>, stretches);
    QFETCH(qint64, expected);
    std::vector<Stretch> parts;
    for (qsizetype i = 0; i + 1 < stretches.size(); i += 2) {
        parts.push_back({stretches[i], stretches[i + 1]});
    }
    const mp3kit::Pcm pcm = song(parts);
    SoundStartSearch search(kRate);
    // Fed in blocks of 1000 frames, as the player reads the song.
    for (std::size_t at = 0; at < pcm.Frames(); at += 1000) {
        if (!search.Feed(pcm.samples.data() + at * 2,
                         std::min<std::size_t>(1000, pcm.Frames() - at))) {
            break;
        }
    }
    // A tone crosses -50 dBFS within its first few samples.
    QVERIFY2(std::abs(search.SoundStart() - expected) <= 3,
             QByteArray::number(search.SoundStart()));
}

void ClipLevelTest::loudAndQuietClipsLandTogether() {
    c_XAudio audio;
    double lufs[2];
    const char* names[] = {"loud.mp3", "quiet.mp3"};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(audio.OpenFile(path(names[i])), qint16(1));
        QCOMPARE(audio.ClipLevel(), 1.0);
        audio.SeekToClip(7.0, 25.0);
        lufs[i] = clipLufs(path(names[i]), audio.Position(), audio.ClipLevel());
    }
    // 27 dB apart in the files, within 1 LU at the sink.
    QVERIFY2(std::abs(lufs[0] - lufs[1]) < 1.0,
             qPrintable(QStringLiteral("%1 and %2 LUFS").arg(lufs[0]).arg(lufs[1])));
    QVERIFY2(std::abs(lufs[1] - -18.0) < 1.0, QByteArray::number(lufs[1]));
    // A new song plays as it is until its clip is levelled; the preview player never levels.
    QCOMPARE(audio.OpenFile(path("quiet.mp3")), qint16(1));
    QCOMPARE(audio.ClipLevel(), 1.0);
}

void ClipLevelTest::aClipStartingInSilenceMovesToTheSound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("drawn");
    QTest::addColumn<double>("expected");
    QTest::newRow("silent intro: to where the song begins") << "intro.mp3" << 0.0 << 3.2;
    QTest::newRow("a gap between movements: to its end") << "gap.mp3" << 11.0 << 14.0;
    QTest::newRow("sound at the start: stays") << "gap.mp3" << 5.0 << 5.0;
    // Past the fade the song's own end is silent: a start there keeps no 25 s of music, so the
    // clip starts with the song's first sound.
    QTest::newRow("a fade into silence: back to the music") << "fade.mp3" << 26.0 << 0.0;
    QTest::newRow("silent throughout: stays") << "hush.mp3" << 3.0 << 3.0;
}

void ClipLevelTest::aClipStartingInSilenceMovesToTheSound() {
    QFETCH(QString, name);
    QFETCH(double, drawn);
    QFETCH(double, expected);
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path(name.toLatin1().constData())), qint16(1));
    audio.SeekToClip(drawn, 25.0);
    // MP3 frames and the encoder's delay blur an edge by a few ms.
    QVERIFY2(std::abs(audio.Position() - expected) < 0.06, QByteArray::number(audio.Position()));
}

void ClipLevelTest::settingsTurnEachOff() {
    host::SaveSetting("Quizotune", "Sound", "EvenLoudness", "0");
    host::SaveSetting("Quizotune", "Sound", "SkipSilentStart", "0");
    c_XAudio audio;
    QCOMPARE(audio.OpenFile(path("intro.mp3")), qint16(1));
    audio.SeekToClip(0.0, 25.0);
    QCOMPARE(audio.Position(), 0.0);
    QCOMPARE(audio.ClipLevel(), 1.0);
    host::SaveSetting("Quizotune", "Sound", "EvenLoudness", "1");
    host::SaveSetting("Quizotune", "Sound", "SkipSilentStart", "1");
    audio.SeekToClip(0.0, 25.0);
    QVERIFY(audio.Position() > 3.0);
    QVERIFY(audio.ClipLevel() != 1.0);
}

QTEST_GUILESS_MAIN(ClipLevelTest)
#include "test_cliplevel.moc"
