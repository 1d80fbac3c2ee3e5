#include "media/audio/Mp3Decoder.h"
#include "tests/support/Mp3Fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using fixtures::Encoding;

namespace {

std::vector<std::int16_t> decodeAll(media::Mp3Decoder& decoder) {
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> chunk(2 * 3000);
    while (const std::size_t frames = decoder.Read(chunk.data(), 3000)) {
        all.insert(all.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(frames * 2));
    }
    return all;
}

// The pitch of a fifth of a second from Frame on, by its rising zero crossings.
double pitchAt(media::Mp3Decoder& decoder, std::int64_t frame) {
    const std::size_t frames = std::size_t(decoder.SampleRate() / 5);
    std::vector<std::int16_t> got(frames * 2);
    if (decoder.Seek(frame) != frame || decoder.Read(got.data(), frames) != frames) {
        return 0.0;
    }
    int rising = 0;
    for (std::size_t i = 2; i < got.size(); i += 2) {
        rising += got[i - 2] < 0 && got[i] >= 0;
    }
    return rising * 5.0;
}

// Noise does not repeat, whereas a steady tone looks the same one period later and would hide a
// small seek error. Different seeds keep the parts of a joined file distinguishable.
QByteArray noisy(double seconds, unsigned seed = 1, int sampleRate = 44100,
                 Encoding encoding = Encoding::Cbr) {
    fixtures::SongOptions options;
    options.seconds = seconds;
    options.sampleRate = sampleRate;
    options.encoding = encoding;
    return fixtures::noisyMp3(options, seed);
}

// Where the samples after a seek are found in the plain decoding: the offset from the target
// (within a frame either way) at which they match best, and how far they are off there.
struct Landing {
    std::int64_t offset = 0;
    // Larger than any difference between two 16-bit samples, which is at most 65535. If no offset
    // can be tried, this value remains and fails every tolerance.
    int worst = 1 << 30;
};

Landing landing(const std::vector<std::int16_t>& whole, std::int64_t target,
                const std::vector<std::int16_t>& got) {
    Landing best;
    // Both vectors hold interleaved stereo, so their sizes are halved to compare in frames.
    const auto frames = std::int64_t(got.size() / 2);
    const auto length = std::int64_t(whole.size() / 2);
    for (std::int64_t offset = -1152; offset <= 1152; ++offset) {
        const std::int64_t at = target + offset;
        // An offset counts only if the whole excerpt fits inside the plain decoding. When a read
        // ended exactly at the song's end, no later offset fits; at target 0 no earlier one does.
        if (at < 0 || at + frames > length) {
            continue;
        }
        int worst = 0;
        for (std::size_t i = 0; i < got.size() && worst < best.worst; ++i) {
            worst = std::max(worst, std::abs(int(got[i]) - int(whole[std::size_t(at) * 2 + i])));
        }
        if (worst < best.worst ||
            (worst == best.worst && std::abs(offset) < std::abs(best.offset))) {
            best = {offset, worst};
        }
    }
    return best;
}

// The first second selects where the steps of the tone begin, so that parts glued together can go
// on rising: a four-second part from 0 followed by one from 4 sounds like a single song of eight
// steps.
QByteArray stepped(double seconds, int firstSecond = 0, int sampleRate = 44100,
                   Encoding encoding = Encoding::Cbr) {
    fixtures::SongOptions options;
    options.seconds = seconds;
    options.sampleRate = sampleRate;
    options.encoding = encoding;
    return fixtures::steppedMp3(options, firstSecond);
}

} // namespace

// Each test opens its own decoder on a file in the shared folder. Several tests reuse one file
// name from row to row, so a row has to write its file before opening it.
class Mp3DecoderTest : public QObject {
    Q_OBJECT

private slots:
    void opensEveryEncodingWithItsExactLength_data();
    void opensEveryEncodingWithItsExactLength();
    void refusesFilesThatHoldNoAudio_data();
    void refusesFilesThatHoldNoAudio();
    void truncatedFileOpensWithTheLengthItHolds_data();
    void truncatedFileOpensWithTheLengthItHolds();
    void seekGivesTheSamplesOfPlainDecoding_data();
    void seekGivesTheSamplesOfPlainDecoding();
    void seekClampsToTheSong();
    void decodingEndsAtTheLengthItAnswered();
    void aPipeNamedLikeASongIsRefusedAtOnce();
    void songsOfTwoRatesGluedTogetherEndWhereTheFirstEnds();
    void damagedAndJoinedFilesPlayEveryGoodFrame_data();
    void damagedAndJoinedFilesPlayEveryGoodFrame();
    void aHoleLongerThanTheSearchEndsTheSong();
    void seekAndLengthAgreeWithDecodingOnDamagedFiles_data();
    void seekAndLengthAgreeWithDecodingOnDamagedFiles();
    void seekAndLengthAgreeWithDecodingOnRandomlyDamagedFiles();
    void framesBroughtTogetherThatReadAsAnotherFormatEndTheSong();

private:
    QTemporaryDir m_dir;
};

void Mp3DecoderTest::opensEveryEncodingWithItsExactLength_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<bool>("exact"); // an info frame tells the encoder's padding
    // The plain constant-rate encoding also carries an info frame and is held to the exact length;
    // the two encodings without one are not.
    QTest::newRow("cbr") << int(Encoding::Cbr) << 44100 << 2 << false << true;
    QTest::newRow("cbr without info frame, tagged")
        << int(Encoding::CbrWithoutInfo) << 44100 << 2 << true << false;
    QTest::newRow("vbr with xing") << int(Encoding::VbrWithXing) << 44100 << 2 << false << true;
    QTest::newRow("vbr without xing, tagged")
        << int(Encoding::VbrWithoutXing) << 44100 << 2 << true << false;
    QTest::newRow("mono 22050 Hz") << int(Encoding::VbrWithXing) << 22050 << 1 << false << true;
    QTest::newRow("48000 Hz") << int(Encoding::Cbr) << 48000 << 2 << true << true;
}

void Mp3DecoderTest::opensEveryEncodingWithItsExactLength() {
    QFETCH(int, encoding);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(bool, tagged);
    QFETCH(bool, exact);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QStringLiteral(".mp3"));
    fixtures::SongOptions options;
    options.seconds = 3.0;
    options.encoding = Encoding(encoding);
    options.sampleRate = sampleRate;
    options.channels = channels;
    if (tagged) {
        options.tag = fixtures::tag("A title", "An artist");
    }
    QVERIFY(fixtures::writeMp3(path, options));

    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    QCOMPARE(decoder.SampleRate(), sampleRate);
    const std::int64_t expected = 3 * sampleRate;
    if (exact) {
        QCOMPARE(decoder.LengthFrames(), expected);
    } else {
        // Without the encoder's note of its padding the length is every frame decoded: the
        // song plus up to two frames of delay and padding. The header estimate of such a file
        // is far off (a sixth of the song here), which only a scan corrects.
        QVERIFY2(decoder.LengthFrames() >= expected && decoder.LengthFrames() < expected + 3 * 1152,
                 QByteArray::number(qlonglong(decoder.LengthFrames())));
    }
    // Whatever the header said, the length is what the decoder really gives.
    QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
    QVERIFY(decoder.AtEnd());
}

void Mp3DecoderTest::refusesFilesThatHoldNoAudio_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("empty") << int(fixtures::Broken::Empty);
    QTest::newRow("three bytes") << int(fixtures::Broken::FewBytes);
    QTest::newRow("text named .mp3") << int(fixtures::Broken::TextRenamed);
    // The value -1 stands for no file at all, since the enum has no entry for it.
    QTest::newRow("missing") << -1;
}

void Mp3DecoderTest::refusesFilesThatHoldNoAudio() {
    QFETCH(int, kind);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QStringLiteral(".mp3"));
    if (kind >= 0) {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken(kind)));
    }
    media::Mp3Decoder decoder;
    QVERIFY(!decoder.Open(QFile::encodeName(path)));
    QVERIFY(!decoder.IsOpen());
    QCOMPARE(decoder.LengthFrames(), std::int64_t(0));
    std::int16_t frame[2];
    QCOMPARE(decoder.Read(frame, 1), std::size_t(0));
    QCOMPARE(decoder.Seek(10), std::int64_t(-1));
}

void Mp3DecoderTest::truncatedFileOpensWithTheLengthItHolds_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("cbr, info frame of the whole song") << int(Encoding::Cbr);
    QTest::newRow("vbr, xing frame of the whole song") << int(Encoding::VbrWithXing);
    QTest::newRow("vbr without xing") << int(Encoding::VbrWithoutXing);
}

void Mp3DecoderTest::truncatedFileOpensWithTheLengthItHolds() {
    QFETCH(int, encoding);
    const QString path = m_dir.filePath(QStringLiteral("truncated.mp3"));
    fixtures::SongOptions options;
    options.seconds = 4.0;
    options.encoding = Encoding(encoding);
    QVERIFY(fixtures::writeTruncatedMp3(path, options, 0.5));

    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    const double seconds = double(decoder.LengthFrames()) / decoder.SampleRate();
    // A constant-rate half is two seconds of the tone; a VBR tone's quiet start is smaller.
    QVERIFY2(seconds > 1.5 && seconds < 2.6, QByteArray::number(seconds));
    QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
}

void Mp3DecoderTest::seekGivesTheSamplesOfPlainDecoding_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    // A pure tone makes the lowest VBR bit rates, whose frames borrow bytes from many before.
    QTest::newRow("cbr") << int(Encoding::Cbr) << 44100 << 2;
    QTest::newRow("vbr with xing") << int(Encoding::VbrWithXing) << 44100 << 2;
    QTest::newRow("vbr without xing") << int(Encoding::VbrWithoutXing) << 44100 << 2;
    QTest::newRow("vbr mono 22050 Hz") << int(Encoding::VbrWithXing) << 22050 << 1;
}

void Mp3DecoderTest::seekGivesTheSamplesOfPlainDecoding() {
    QFETCH(int, encoding);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    const QString path = m_dir.filePath(QStringLiteral("seek.mp3"));
    fixtures::SongOptions options;
    options.seconds = 6.0;
    options.encoding = Encoding(encoding);
    options.hertz = 1234.0;
    options.sampleRate = sampleRate;
    options.channels = channels;
    QVERIFY(fixtures::writeMp3(path, options));
    media::Mp3Decoder plain;
    QVERIFY(plain.Open(QFile::encodeName(path)));
    const std::vector<std::int16_t> whole = decodeAll(plain);

    for (const std::int64_t target :
         {std::int64_t(16411), std::int64_t(77777), std::int64_t(120000)}) {
        media::Mp3Decoder decoder;
        QVERIFY(decoder.Open(QFile::encodeName(path)));
        QCOMPARE(decoder.Seek(target), target);
        std::vector<std::int16_t> got(2 * 4096);
        QCOMPARE(decoder.Read(got.data(), 4096), std::size_t(4096));
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            worst =
                std::max(worst, std::abs(int(got[i]) - int(whole[std::size_t(target) * 2 + i])));
        }
        QVERIFY2(worst <= 2,
                 qPrintable(QStringLiteral("frame %1: off by %2").arg(target).arg(worst)));
    }
}

void Mp3DecoderTest::seekClampsToTheSong() {
    const QString path = m_dir.filePath(QStringLiteral("clamp.mp3"));
    QVERIFY(fixtures::writeMp3(path, {}));
    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    QCOMPARE(decoder.Seek(-500), std::int64_t(0));
    QVERIFY(!decoder.AtEnd());
    QCOMPARE(decoder.Seek(decoder.LengthFrames() + 99999), decoder.LengthFrames());
    QVERIFY(decoder.AtEnd());
    std::int16_t frame[2];
    QCOMPARE(decoder.Read(frame, 1), std::size_t(0));

    // Frame headers amid damage (found by fuzzing), where libmpg123 can land past the song's
    // end when asked for its last frame: the position never goes beyond the length.
    const QByteArray damaged =
        QByteArray::fromHex(
            "ffff020effffff0000fff348ffff000000aaaaaaaaffffffffffff034801c00000aaaaaaaaaaaaaaaaaaff"
            "f31864d80000000001ffffffff00aaaaaaaaaaaaaaaaaaaaaaaaaa00aaaaaaaaaaaaaaaaaaf6ffffffff00"
            "0003aaaa000000000000000068") +
        QByteArray(58, char(0xAA));
    const QString damagedPath = m_dir.filePath(QStringLiteral("seek-past-end.mp3"));
    QVERIFY(fixtures::writeBytes(damagedPath, damaged));
    QVERIFY(decoder.Open(QFile::encodeName(damagedPath)));
    const std::int64_t length = decoder.LengthFrames();
    QVERIFY(length > 0);
    const std::int64_t reached = decoder.Seek(length - 1);
    QVERIFY2(reached >= 0 && reached <= length, QByteArray::number(qint64(reached)));
    std::int16_t last[2 * 1200];
    QVERIFY(decoder.Read(last, 1200) <= std::size_t(length - reached));
    QVERIFY(decoder.AtEnd());
}

void Mp3DecoderTest::decodingEndsAtTheLengthItAnswered() {
    // An info frame whose gapless numbers leave less than a frame (found by fuzzing):
    // libmpg123 counts that length but decodes the whole frame.
    const QByteArray damaged = QByteArray::fromHex(
        "fff38864010000000000000000000000000000000058696e670000000f000000010000051000494949494949"
        "496d6d6d6d6d6d6d767676767676768080808080808089898989898992929289929292929ba4239b9b9b9ba4"
        "a4a4a4a4a4a4a4adadadadadadadb6b6b6b6b6b6b6c0c0c0c0c0c0c0d2d2d2d2d2d2d2f6f6f6f6f6f6f6ffff"
        "ffff0100ff000000034c414d45aaaaaaaafff31864f50090278020000a0000034800000000aaaaaaaaaaaaaa"
        "aaaaaa313030aaaaaafff31864f50090278003480140000000034801c000f6ffffffaaaaaaaaaa4801c000f6"
        "ffffffaaaaaaaaaa0000aaaaaaaaaaaaaaaaaaaa313030aaaaaafff31864f5009027aaaaaa00aaaaaaaaaa00"
        "aaaaaaaaffffffaaaaaaaaaa0000aaaaaaaaaaaaaaaaaaaafff31864f500900218f77dcb83aaaa03480000f6"
        "ffffffaaaaaaaaaa0000aaaaaaaaaaaafff31864f50090278003480140000000034801c000f6ffffffaaaaaa"
        "aaaa0000aaaaaaaa");
    const QString path = m_dir.filePath(QStringLiteral("longer-than-length.mp3"));
    // Frames of one format amid damage, where the scan counts fewer frames than decoding gives.
    const QByteArray scannedShort = QByteArray::fromHex(
        "fff38864000300000000000000000000000000000058696e670000000f0000000e00000510004949494901c0"
        "000059c194ff8e1e72530edcff04980948fff31864db0090278020000a1300000348000000002b8b5125c037"
        "424c16b0b5138f98a3fff31864e50001d0d0d0d0d0d03fc40ed61f0000e515b40a05020059c194ff8e1e0000"
        "000058696e670000000f0000000e00000510004949494901c0000059c194ff8e1e7253ffffffffffff04fff3"
        "1864db0090278020000a1300000348000000002b8b5125c037424c16b0b5138f98a3fff31864e50001d0d0d0"
        "d0d0d03fc40ed61f0000e515b40a05020059c194ff8e1e72530edcff04980948fff31864db0090278020000a"
        "1300000348000000002b8b5125c037424c16b0b5138f98a3fff31864e50090278020000a1300000348000000"
        "00e1250b405a44084bd9253afe234314fff31864ef0090278020000a130000034800000000700c28fc3dd757"
        "fc7b134b848938befff31864f50090278020000a1300000348000000005efffcc4b85d72332f18a063ffff99"
        "fff31864f50027801300205050505050505050505050c121324c414d45332e313030aaaaaafff31864f50090"
        "278020000a00902780000a13000003480000ff49020eff2eff4024b7fe3f4cffff002a4d0000ffff0000fa09"
        "00fff31864f50090274b848938befff31864f5009027802000c4b85d72332f18a063ffff99fff31864f50090"
        "278020000a9b9b9ba4a4a4a4a4a4ad0100000003480000007fa96ffe234314fff31864ef0090278020000a13"
        "0000034800000000700c28fc3dd757fc7b134b848938befff31864f50090278020000a130000034800000000"
        "5efffcc4b85d72332f18a063ffff99fff31864f5009027801300200a00000348000000002691d40240f090f9"
        "ffffff240903c2fff31864f55050505050505050505050505000000000c121324c414d45332e313030aaaaaa"
        "fff31864f5009000000000ff49020eff2eb7fe3f4cffff002a4d0000ffff0000fa0900c2fff31864f5009027"
        "4b848938befff31864f5009027802000c4b85d72332f18a063ffff99fff31864f5009000494949801300200a"
        "00000348000000002600c2fff31864f5009027befff31864f50090278020000a1300000348000000005efffc"
        "c4b85d72332f18a063ffff99fff31864f5009000490a130000034800000000aaa4a4a4a4a4ad010000000348"
        "0000a96f");
    for (const QByteArray& bytes : {damaged, scannedShort}) {
        QVERIFY(fixtures::writeBytes(path, bytes));
        media::Mp3Decoder decoder;
        QVERIFY(decoder.Open(QFile::encodeName(path)));
        QVERIFY(decoder.LengthFrames() > 0);
        QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
        QVERIFY(decoder.AtEnd());
    }
}

void Mp3DecoderTest::songsOfTwoRatesGluedTogetherEndWhereTheFirstEnds() {
    fixtures::SongOptions first;
    first.encoding = Encoding::CbrWithoutInfo;
    fixtures::SongOptions second = first;
    second.sampleRate = 22050;
    const QString firstPath = m_dir.filePath("first.mp3");
    const QString secondPath = m_dir.filePath("second.mp3");
    QVERIFY(fixtures::writeMp3(firstPath, first));
    QVERIFY(fixtures::writeMp3(secondPath, second));
    QFile a(firstPath);
    QFile b(secondPath);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QString glued = m_dir.filePath("glued.mp3");
    QVERIFY(fixtures::writeBytes(glued, a.readAll() + b.readAll()));

    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(glued)));
    QCOMPARE(decoder.SampleRate(), 44100);
    QVERIFY2(decoder.LengthFrames() >= 2 * 44100 && decoder.LengthFrames() < 2 * 44100 + 3 * 1152,
             QByteArray::number(qlonglong(decoder.LengthFrames())));
    QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
}

void Mp3DecoderTest::damagedAndJoinedFilesPlayEveryGoodFrame_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("seconds"); // of good audio: a stepped tone, 400 Hz + 100 Hz a second
    QTest::addColumn<int>("parts");   // each brings its own info frame, encoder delay and padding

    using fixtures::Damage;
    using fixtures::garbage;
    using fixtures::garbageLookingLikeAFrame;
    // The undamaged song that most rows start from; the first number of each damage is its place
    // as a fraction of the file.
    const QByteArray song = stepped(6.0);
    QTest::newRow("100 bytes of garbage at three places")
        << fixtures::damaged(song, {Damage{0.2, garbage(100, 1)}, Damage{0.5, garbage(100, 2)},
                                    Damage{0.8, garbage(100, 3)}})
        << 6 << 1;
    // A header naming another rate is a harder case than random bytes, because a decoder that
    // believed it would change format in mid-song.
    const QByteArray at48k = garbageLookingLikeAFrame(100, 1, 48000, false);
    QTest::newRow("garbage like a 48 kHz frame header at three places")
        << fixtures::damaged(song, {Damage{0.2, at48k}, Damage{0.5, at48k}, Damage{0.8, at48k}})
        << 6 << 1;
    // Right after the first audio frame, where libmpg123 does not look for a second header.
    QTest::newRow("garbage like a 24 kHz frame header near the start")
        << fixtures::damaged(song, {Damage{0.005, garbageLookingLikeAFrame(100, 2, 24000, false)}})
        << 6 << 1;
    QTest::newRow("garbage like a 22050 Hz mono frame header")
        << fixtures::damaged(song, {Damage{0.5, garbageLookingLikeAFrame(100, 2, 22050, true)}})
        << 6 << 1;
    QTest::newRow("vbr, garbage like a 32 kHz frame header")
        << fixtures::damaged(stepped(6.0, 0, 44100, Encoding::VbrWithXing),
                             {Damage{0.5, garbageLookingLikeAFrame(100, 1, 32000, false)}})
        << 6 << 1;
    QTest::newRow("8 KB of garbage, past libmpg123's default resync limit")
        << fixtures::damaged(song, {Damage{0.5, garbage(8192, 4)}}) << 6 << 1;
    QTest::newRow("a 4 KB hole of zeros")
        << fixtures::damaged(song, {Damage{0.5, QByteArray(4096, '\0')}}) << 6 << 1;
    // Far longer than the 8 KB case but still well under the 4 MB the search covers, so the audio
    // behind it has to be found.
    QTest::newRow("a 256 KB hole of zeros")
        << fixtures::damaged(song, {Damage{0.4, QByteArray(256 * 1024, '\0')}}) << 6 << 1;
    // The second song starts at step 4, so second 5 of the joined file is expected at 900 Hz just
    // as in one continuous song.
    QTest::newRow("two songs joined") << stepped(4.0) + stepped(4.0, 4) << 8 << 2;
    // The tag lies between two songs, where it has to be skipped as if it were damage.
    QTest::newRow("three songs joined, an ID3v2 tag before the second")
        << stepped(3.0) + fixtures::id3v2TagOfSize("Second", 2000) + stepped(3.0, 3) +
               stepped(3.0, 6)
        << 9 << 3;
    // A part at another rate cannot go to the sink opened at the song's rate: it is passed over
    // like damage, and the part after it follows at once.
    QTest::newRow("a joined part at 22050 Hz between two at 44100 Hz")
        << stepped(3.0) + stepped(3.0, 0, 22050) + stepped(3.0, 3) << 6 << 2;
}

void Mp3DecoderTest::damagedAndJoinedFilesPlayEveryGoodFrame() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, seconds);
    QFETCH(int, parts);
    const QString path = m_dir.filePath(QStringLiteral("damaged.mp3"));
    QVERIFY(!bytes.isEmpty());
    QVERIFY(fixtures::writeBytes(path, bytes));

    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    QCOMPARE(decoder.SampleRate(), 44100);
    const std::int64_t good = std::int64_t(seconds) * 44100;
    QVERIFY2(std::abs(decoder.LengthFrames() - good) <= 3 * 1152 * parts,
             QByteArray::number(qlonglong(decoder.LengthFrames())) + " frames for " +
                 QByteArray::number(qlonglong(good)));
    QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
    // A seek anywhere, before and past the damage or the joins, lands in the right second.
    for (int second = 0; second < seconds; ++second) {
        const double pitch = pitchAt(decoder, std::int64_t((second + 0.4) * 44100));
        QVERIFY2(std::abs(pitch - (400.0 + 100.0 * second)) < 30.0,
                 qPrintable(QStringLiteral("second %1: %2 Hz").arg(second).arg(pitch)));
    }
}

void Mp3DecoderTest::aHoleLongerThanTheSearchEndsTheSong() {
    // The search for the next frame gives up after 4 MB: what lies beyond is the song's end, so
    // that a file of a few GB with a little audio at its start opens at once.
    const QByteArray song = stepped(3.0);
    const QString holed = m_dir.filePath(QStringLiteral("holed.mp3"));
    QVERIFY(fixtures::writeBytes(holed, song + QByteArray(5 << 20, '\0') + stepped(3.0, 3)));
    const QString sparse = m_dir.filePath(QStringLiteral("sparse.mp3"));
    QVERIFY(fixtures::writeBytes(sparse, song));
    QCOMPARE(::truncate(QFile::encodeName(sparse).constData(), off_t(3) << 30), 0);
    for (const QString& path : {holed, sparse}) {
        media::Mp3Decoder decoder;
        QVERIFY(decoder.Open(QFile::encodeName(path)));
        QVERIFY2(std::abs(decoder.LengthFrames() - 3 * 44100) <= 2 * 1152,
                 QByteArray::number(qlonglong(decoder.LengthFrames())));
        QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
    }
}

void Mp3DecoderTest::seekAndLengthAgreeWithDecodingOnDamagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    using fixtures::Damage;
    // One constant-rate and one variable-rate song are the basis of most rows, so the same kind of
    // damage is tried where frames have equal sizes and where they do not.
    const QByteArray cbr = noisy(6.0);
    const QByteArray vbr = noisy(6.0, 2, 44100, Encoding::VbrWithXing);
    QTest::newRow("clean cbr") << cbr;
    QTest::newRow("clean vbr") << vbr;
    QTest::newRow("garbage inserted") << fixtures::damaged(
        cbr, {Damage{0.3, fixtures::garbage(300, 1)}, Damage{0.7, fixtures::garbage(300, 2)}});
    QTest::newRow("vbr, garbage inserted")
        << fixtures::damaged(vbr, {Damage{0.5, fixtures::garbage(500, 3)}});
    QTest::newRow("garbage like a 48 kHz header") << fixtures::damaged(
        cbr, {Damage{0.5, fixtures::garbageLookingLikeAFrame(200, 1, 48000, false)}});
    // Removing whole frames leaves every remaining header valid, but later frames may borrow bytes
    // that are gone.
    QTest::newRow("frames cut out") << fixtures::withoutFrames(cbr, 0.5, 5);
    QTest::newRow("vbr, frames cut out") << fixtures::withoutFrames(vbr, 0.3, 9);
    QTest::newRow("a header duplicated") << fixtures::withHeaderDuplicated(cbr, 0.4);
    QTest::newRow("vbr, a header duplicated") << fixtures::withHeaderDuplicated(vbr, 0.6);
    QTest::newRow("zeros over 2000 bytes") << fixtures::withZerosOver(cbr, 0.5, 2000);
    QTest::newRow("vbr, zeros over 5000 bytes") << fixtures::withZerosOver(vbr, 0.2, 5000);
    QTest::newRow("a run of 64 KB of zeros")
        << fixtures::damaged(cbr, {Damage{0.5, QByteArray(65536, '\0')}});
    QTest::newRow("last frame cut") << fixtures::withLastFrameCut(cbr);
    QTest::newRow("vbr, last frame cut") << fixtures::withLastFrameCut(vbr);
    // The parts on either side share the song's rate, so the song must continue across the middle
    // one with length and seeks still agreeing.
    QTest::newRow("a part at 48 kHz in the middle")
        << noisy(3.0, 4) + noisy(2.0, 5, 48000) + noisy(3.0, 6);
    // Here nothing at the song's own rate follows, so the other part must not lengthen the song.
    QTest::newRow("a part at 22050 Hz at the end") << noisy(3.0, 7) + noisy(2.0, 8, 22050);
    QTest::newRow("two vbr songs joined") << noisy(3.0, 9, 44100, Encoding::VbrWithXing) +
                                                 noisy(3.0, 10, 44100, Encoding::VbrWithXing);
    // Fixed seeds give the same damage on every run, so a failing row can be repeated by its name.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        QTest::newRow(qPrintable(QStringLiteral("cbr, 30 bytes changed, seed %1").arg(seed)))
            << fixtures::withBytesChanged(cbr, 30, seed);
        QTest::newRow(qPrintable(QStringLiteral("vbr, 3000 bytes changed, seed %1").arg(seed)))
            << fixtures::withBytesChanged(vbr, 3000, seed);
    }
    // The encoder's info frame then counts fewer frames than the file holds.
    for (const int rate : {44100, 11025}) {
        const QByteArray song = noisy(3.0, 11, rate);
        // Starting at a frame boundary keeps the repeated stretch made of whole frames.
        const qsizetype from = fixtures::frameStartAtOrAfter(song, song.size() / 3);
        // A quarter of the bytes appears twice, so a three-second song grows to about 3.75 s while
        // its info frame still speaks of three.
        QTest::newRow(qPrintable(QStringLiteral("%1 Hz, a stretch of frames twice").arg(rate)))
            << song.left(from) + song.mid(from, song.size() / 4) + song.mid(from);
    }
    // A frame cut short where the song is loud decodes to samples near full scale, whose
    // rounding depends on what libmpg123 decoded before: a seek once gave others than open.
    QByteArray cut = noisy(2.0, 48002, 48000, Encoding::VbrWithXing);
    // The offset fits the bytes of exactly this song; another seed, length or encoding would move
    // the cut to a different place in a frame.
    cut.remove(1836, 254);
    QTest::newRow("48 kHz vbr, 254 bytes cut out of a loud frame") << cut;
    // Right after the info frame, where libmpg123 takes a header without a second one after it.
    const QByteArray low = noisy(3.0, 12, 11025);
    QTest::newRow("11025 Hz, garbage like a 44.1 kHz header after the info frame")
        << fixtures::damaged(low,
                             {Damage{10.0 / double(low.size()),
                                     fixtures::garbageLookingLikeAFrame(131, 1, 44100, false)}});
}

void Mp3DecoderTest::seekAndLengthAgreeWithDecodingOnDamagedFiles() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("seek-damaged.mp3"));
    QVERIFY(fixtures::writeBytes(path, bytes));

    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    // From open the song plays from 0, and the length is what decoding gives.
    const std::vector<std::int16_t> whole = decodeAll(decoder);
    const auto length = std::int64_t(whole.size() / 2);
    QVERIFY2(length > decoder.SampleRate(), QByteArray::number(qlonglong(length)));
    QCOMPARE(decoder.LengthFrames(), length);
    QCOMPARE(decoder.Seek(0), std::int64_t(0));
    const std::vector<std::int16_t> again = decodeAll(decoder);
    QCOMPARE(again.size(), whole.size());
    // Damaged frames decode to slightly different roundings after a seek; a wrong place is off
    // by the size of the signal, thousands.
    constexpr int Tolerance = 64;
    QVERIFY(landing(whole, 0, again).worst <= Tolerance);

    QStringList wrong;
    for (const double fraction :
         {0.0, 0.02, 0.087, 0.13, 0.25, 0.31, 0.4, 0.5, 0.55, 0.62, 0.7, 0.77, 0.85, 0.93, 0.99}) {
        for (const std::int64_t nudge : {0, 1, 577}) {
            const std::int64_t target =
                std::min(std::int64_t(double(length) * fraction) + nudge, length - 1);
            const std::int64_t reached = decoder.Seek(target);
            std::vector<std::int16_t> got(2 * 2048);
            const std::size_t frames = decoder.Read(got.data(), 2048);
            got.resize(frames * 2);
            const std::size_t expected = std::size_t(std::min<std::int64_t>(2048, length - target));
            const Landing landed = landing(whole, target, got);
            if (reached != target || frames != expected || landed.worst > Tolerance ||
                landed.offset != 0) {
                wrong << QStringLiteral("%1: reached %2, %3 of %4 frames, landed %5 off by %6")
                             .arg(target)
                             .arg(reached)
                             .arg(frames)
                             .arg(expected)
                             .arg(landed.offset)
                             .arg(landed.worst);
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable("length " + QString::number(length) + "; " +
                                         wrong.join(QStringLiteral("; "))));
}

void Mp3DecoderTest::seekAndLengthAgreeWithDecodingOnRandomlyDamagedFiles() {
    // Short files with a few pieces of damage each, as a fuzzer makes them: some open, some do
    // not, and every one that opens must keep the promises of the table above.
    const std::vector<QByteArray> songs = fixtures::shortSongs();
    std::mt19937 draw(1);
    const QString path = m_dir.filePath(QStringLiteral("random-damage.mp3"));
    QStringList wrong;
    int opened = 0;
    for (int file = 0; file < 600; ++file) {
        QVERIFY(fixtures::writeBytes(path, fixtures::randomlyDamaged(songs, draw)));
        media::Mp3Decoder decoder;
        if (!decoder.Open(QFile::encodeName(path))) {
            continue;
        }
        ++opened;
        const std::vector<std::int16_t> whole = decodeAll(decoder);
        const auto length = std::int64_t(whole.size() / 2);
        if (decoder.LengthFrames() != length) {
            wrong << QStringLiteral("file %1: length %2, decoded %3")
                         .arg(file)
                         .arg(decoder.LengthFrames())
                         .arg(length);
            continue;
        }
        for (const double fraction : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9}) {
            const auto target = std::int64_t(double(length) * fraction);
            if (target >= length) {
                continue;
            }
            const std::int64_t reached = decoder.Seek(target);
            std::vector<std::int16_t> got(2 * 1024);
            const std::size_t frames = decoder.Read(got.data(), 1024);
            got.resize(frames * 2);
            const auto expected = std::size_t(std::min<std::int64_t>(1024, length - target));
            const Landing landed = landing(whole, target, got);
            if (reached != target || frames != expected || landed.offset != 0 ||
                landed.worst > 64) {
                wrong << QStringLiteral("file %1, length %2: seek %3 reached %4, %5 of %6 frames, "
                                        "landed %7 off by %8")
                             .arg(file)
                             .arg(length)
                             .arg(target)
                             .arg(reached)
                             .arg(frames)
                             .arg(expected)
                             .arg(landed.offset)
                             .arg(landed.worst);
            }
        }
    }
    QVERIFY2(opened > 300, QByteArray::number(opened));
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) +
                                         " wrong: " + wrong.mid(0, 8).join(QStringLiteral("; "))));
}

void Mp3DecoderTest::framesBroughtTogetherThatReadAsAnotherFormatEndTheSong() {
    // A fuzzer's file: two Layer I frames of a few bytes, then damage. Read back to back, the
    // frames kept meet a 16 kHz header; the length once counted the frames after it, which the
    // sink opened at 44.1 kHz never plays.
    const QByteArray bytes = QByteArray::fromHex(
        "ffff020effffff0000fff348ffff000000aaaaaaaaffffffffffff034801c00000aaaaaaaaaaaaaa"
        "aaaafff31864d80000000001ffffffff00aaaaaaaaaaaaaaaaaaaaaaaaaa00aaaaaaaaaaaaaaaaaa"
        "f6ffffffff000003aaaa000000000000000068aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    const QString path = m_dir.filePath(QStringLiteral("fuzzed.mp3"));
    QVERIFY(fixtures::writeBytes(path, bytes));
    media::Mp3Decoder decoder;
    QVERIFY(decoder.Open(QFile::encodeName(path)));
    QCOMPARE(decoder.SampleRate(), 44100);
    const std::vector<std::int16_t> whole = decodeAll(decoder);
    QCOMPARE(std::int64_t(whole.size() / 2), decoder.LengthFrames());
    const std::int64_t middle = decoder.LengthFrames() / 2;
    QCOMPARE(decoder.Seek(middle), middle);
    std::vector<std::int16_t> got(2 * 64);
    QCOMPARE(decoder.Read(got.data(), 64), std::size_t(64));
}

void Mp3DecoderTest::aPipeNamedLikeASongIsRefusedAtOnce() {
    // A playlist may name anything. Opening a FIFO for reading waits for a writer, for ever
    // on the UI thread; should the decoder wait, a writer comes after a while to end the wait.
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.mp3")));
    QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    std::atomic<bool> returned{false};
    std::thread rescuer([&] {
        for (int waited = 0; waited < 3000 && !returned.load(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!returned.load()) {
            const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });
    QElapsedTimer clock;
    clock.start();
    media::Mp3Decoder decoder;
    const bool opened = decoder.Open(path);
    const qint64 took = clock.elapsed();
    returned.store(true);
    rescuer.join();
    QVERIFY(!opened);
    QVERIFY2(took < 1000, QByteArray::number(took) + " ms");
}

// The class is declared in this source file, so its generated meta-object code has to be included
// here, after the class, for the private slots to be found and run.
QTEST_GUILESS_MAIN(Mp3DecoderTest)
#include "test_mp3decoder.moc"
