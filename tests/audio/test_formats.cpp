#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "media/QuickScan.h"
#include "media/SongFormat.h"
#include "media/audio/AudioPlayer.h"
#include "media/audio/AvDecoder.h"
#include "media/audio/SongCheck.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/FormatFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <unistd.h>

#include <cstdlib>
#include <limits>

using fixtures::Format;

namespace {

std::vector<std::int16_t> decodeAll(media::SongDecoder& decoder) {
    std::vector<std::int16_t> pcm;
    std::vector<std::int16_t> chunk(4096 * 2);
    while (!decoder.AtEnd()) {
        const std::size_t got = decoder.Read(chunk.data(), 4096);
        if (got == 0) {
            break;
        }
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got * 2));
    }
    return pcm;
}

// The shift, within +-Window frames, at which Got matches Reference from frame At best.
int bestShift(const std::vector<std::int16_t>& reference, std::int64_t at,
              const std::vector<std::int16_t>& got, int window) {
    double best = std::numeric_limits<double>::max();
    int shift = window + 1;
    const std::size_t frames = std::min<std::size_t>(2048, got.size() / 2);
    for (int s = -window; s <= window; ++s) {
        const std::int64_t from = at + s;
        if (from < 0 || std::size_t(from) + frames > reference.size() / 2) {
            continue;
        }
        double error = 0.0;
        for (std::size_t i = 0; i < frames * 2; ++i) {
            const double d = double(got[i]) - reference[std::size_t(from) * 2 + i];
            error += d * d;
        }
        if (error < best || (error == best && std::abs(s) < std::abs(shift))) {
            best = error;
            shift = s;
        }
    }
    return shift;
}

// Bytes this process has read so far, from any file.
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return -1;
}

void putBigEndian(QByteArray& bytes, qsizetype at, quint64 value, int size) {
    for (int i = size - 1; i >= 0; --i, value >>= 8) {
        bytes[at + i] = char(value & 0xff);
    }
}

quint64 bigEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Sets the duration of every movie, track and media header of an MP4 to Seconds, leaving the
// samples it holds as they are.
int claimDuration(QByteArray& mp4, quint64 seconds) {
    int changed = 0;
    for (const char* box : {"mvhd", "mdhd", "tkhd"}) {
        for (qsizetype at = mp4.indexOf(box); at >= 0; at = mp4.indexOf(box, at + 4)) {
            const bool wide = mp4[at + 4] == 1;
            const bool track = QByteArrayView(box) == "tkhd";
            // tkhd has no time scale of its own: it counts in the movie's.
            const qsizetype scaleAt = at + 4 + 4 + (wide ? 16 : 8);
            const quint64 scale = track ? 1000 : bigEndian(mp4, scaleAt, 4);
            const qsizetype durationAt = track ? at + 4 + 4 + (wide ? 16 : 8) + 8 : scaleAt + 4;
            putBigEndian(mp4, durationAt, seconds * scale, wide ? 8 : 4);
            ++changed;
        }
    }
    return changed;
}

// The CRC of an Ogg page, over the page with its CRC field taken as zero.
quint32 oggCrc(QByteArrayView page) {
    quint32 crc = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const quint8 byte = (i >= 22 && i < 26) ? 0 : quint8(page[i]);
        crc ^= quint32(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Puts a right CRC into the Ogg page that holds byte At, so the damage inside it is read.
void resealOggPage(QByteArray& ogg, qsizetype at) {
    const qsizetype page = ogg.lastIndexOf("OggS", at);
    const int segments = quint8(ogg[page + 26]);
    qsizetype length = 27 + segments;
    for (int i = 0; i < segments; ++i) {
        length += quint8(ogg[page + 27 + i]);
    }
    const quint32 crc = oggCrc(QByteArrayView(ogg).sliced(page, length));
    for (int i = 0; i < 4; ++i) {
        ogg[page + 22 + i] = char((crc >> (8 * i)) & 0xff); // little end first
    }
}

bool ciWantsEverything() {
    return !qEnvironmentVariableIsEmpty("CI");
}

} // namespace

class FormatsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesAsTheReferenceWithExactLengthAndSeek_data();
    void decodesAsTheReferenceWithExactLengthAndSeek();
    void formatIsToldByContentNotName();
    void damagedFilesNeverCrashHangOrReadPastTheEnd_data();
    void damagedFilesNeverCrashHangOrReadPastTheEnd();
    void headersThatLieGiveWhatDecodes();
    void mp4sThatClaimHoursAndOggsWithHugeCommentsGiveWhatDecodes_data();
    void mp4sThatClaimHoursAndOggsWithHugeCommentsGiveWhatDecodes();
    void tagsAreReadAndWrittenInTheFilesOwnKind_data();
    void tagsAreReadAndWrittenInTheFilesOwnKind();
    void quickPlayFindsAndTitlesEveryFormatInAMixedTree();

private:
    QString song(Format format) const;
    void needEncoder(Format format);

    QTemporaryDir m_dir;
};

void FormatsTest::needEncoder(Format format) {
    if (!fixtures::encoderInstalled(format)) {
        if (ciWantsEverything()) {
            QFAIL("the encoders of scripts/install-deps.sh are not installed");
        }
        QSKIP("this format's encoder is not installed (scripts/install-deps.sh)");
    }
}

QString FormatsTest::song(Format format) const {
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        if (info.format == format) {
            return m_dir.filePath(QStringLiteral("tune") + QLatin1String(info.extension));
        }
    }
    return {};
}

void FormatsTest::initTestCase() {
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        if (fixtures::encoderInstalled(info.format)) {
            const QString made = fixtures::writeTune(song(info.format), info.format);
            QVERIFY2(made.isEmpty(), qPrintable(made));
        }
    }
}

void FormatsTest::decodesAsTheReferenceWithExactLengthAndSeek_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("rate");
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        QTest::newRow(info.name) << info.format << (info.format == Format::Opus ? 48000 : 44100);
    }
}

// Length within 30 ms of FFmpeg's own program, every sample as it gives them, and a seek to
// three points landing within 1 ms of the frame asked for; through the player too.
void FormatsTest::decodesAsTheReferenceWithExactLengthAndSeek() {
    QFETCH(Format, format);
    QFETCH(int, rate);
    needEncoder(format);
    const QString path = song(format);
    const auto reference = fixtures::referenceDecode(path);
    QVERIFY(reference);
    const auto referenceFrames = std::int64_t(reference->size() / 2);

    const QByteArray native = QFile::encodeName(path);
    const media::SongFormat sniffed = media::SongFormatOfFile(native);
    QVERIFY(media::IsOtherFormat(sniffed));
    QVERIFY(media::OpensAsSong(native));
    media::AvDecoder decoder;
    QVERIFY(decoder.Open(native, sniffed));
    QCOMPARE(decoder.SampleRate(), rate);
    QVERIFY2(std::abs(decoder.LengthFrames() - referenceFrames) <= rate * 30 / 1000,
             qPrintable(QStringLiteral("%1 frames, the reference %2")
                            .arg(decoder.LengthFrames())
                            .arg(referenceFrames)));
    const std::vector<std::int16_t> all = decodeAll(decoder);
    QCOMPARE(std::int64_t(all.size() / 2), decoder.LengthFrames());
    QCOMPARE(bestShift(*reference, 0, all, rate / 100), 0);

    for (const double seconds : {0.25, 1.3, 2.6}) {
        const auto frame = std::int64_t(seconds * rate);
        QCOMPARE(decoder.Seek(frame), frame);
        std::vector<std::int16_t> after(4096 * 2);
        after.resize(decoder.Read(after.data(), 4096) * 2);
        QCOMPARE(after.size(), std::size_t(4096 * 2));
        const int shift = bestShift(*reference, frame, after, rate / 100);
        QVERIFY2(
            std::abs(shift) <= rate / 1000,
            qPrintable(
                QStringLiteral("at %1 s the seek landed %2 frames off").arg(seconds).arg(shift)));
    }

    c_XAudio player;
    QCOMPARE(player.OpenFileNative(native), qint16(1));
    QCOMPARE(player.Length(), double(decoder.LengthFrames()) / rate);
    player.SeekTo(1.0);
    QCOMPARE(player.Position(), 1.0);
}

// An Ogg named ".mp3" plays, a text named ".flac" does not, nor does an MP3 named ".ogg" go
// anywhere but to libmpg123.
void FormatsTest::formatIsToldByContentNotName() {
    needEncoder(Format::OggVorbis);
    const QByteArray ogg = QFile::encodeName(m_dir.filePath(QStringLiteral("really ogg.mp3")));
    QVERIFY(QFile::copy(song(Format::OggVorbis), QFile::decodeName(ogg)));
    QCOMPARE(media::SongFormatOfFile(ogg), media::SongFormat::OggVorbis);
    c_XAudio player;
    QCOMPARE(player.OpenFileNative(ogg), qint16(1));
    QVERIFY(std::abs(player.Length() - 3.0) < 0.03);

    const QByteArray text = QFile::encodeName(m_dir.filePath(QStringLiteral("lyrics.flac")));
    QVERIFY(fixtures::writeBytes(text, QByteArray("Words of a song.\n").repeated(400)));
    QCOMPARE(player.OpenFileNative(text), qint16(0));
    QCOMPARE(player.Length(), -1.0);
    QVERIFY(!media::OpensAsSong(text));
}

void FormatsTest::damagedFilesNeverCrashHangOrReadPastTheEnd_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("damage");
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        for (const char* damage : {"cut", "garbage", "header only", "zero bytes"}) {
            QTest::addRow("%s %s", info.name, damage) << info.format << QString::fromLatin1(damage);
        }
    }
}

// Whatever opens decodes exactly the length it answered and ends; what holds no audio is not
// playable.
void FormatsTest::damagedFilesNeverCrashHangOrReadPastTheEnd() {
    QFETCH(Format, format);
    QFETCH(QString, damage);
    needEncoder(format);
    QByteArray bytes = fixtures::readBytes(song(format));
    QVERIFY(bytes.size() > 1000);
    const qsizetype whole = bytes.size();
    if (damage == "cut") {
        // Past a short Ogg's first page of audio (4 KB), inside its last.
        bytes.truncate(whole * 3 / 4);
    } else if (damage == "garbage") {
        QByteArray garbage(8000, '\0');
        std::uint32_t x = 12345;
        for (char& c : garbage) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        bytes.insert(whole / 3, garbage);
    } else if (damage == "header only") {
        bytes.truncate(40);
    } else {
        bytes.clear();
    }
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("damaged")));
    QVERIFY(fixtures::writeBytes(path, bytes));

    media::AvDecoder decoder;
    const bool opened = decoder.Open(path, media::SongFormatOfFile(path));
    if (damage == "cut" || damage == "garbage") {
        QVERIFY(opened);
        const double seconds = double(decoder.LengthFrames()) / decoder.SampleRate();
        QVERIFY2(seconds > 0.5 && seconds < 3.1, qPrintable(QString::number(seconds)));
    }
    if (damage == "zero bytes" || damage == "header only") {
        QVERIFY(!opened);
        QVERIFY(!media::OpensAsSong(path));
    }
    if (opened) {
        QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
        QCOMPARE(decoder.Seek(decoder.LengthFrames() / 2), decoder.LengthFrames() / 2);
        decodeAll(decoder);
        QVERIFY(decoder.AtEnd());
    }
}

// A FLAC whose header claims five hours, an MP4 without its index, a 2 GB sparse file with a
// song's head: the length is what decodes, "not playable" where nothing does, and the open
// stops reading 16 MB past the last audio.
void FormatsTest::headersThatLieGiveWhatDecodes() {
    needEncoder(Format::Flac);
    needEncoder(Format::M4a);
    QByteArray flac = fixtures::readBytes(song(Format::Flac));
    // The 36-bit sample count of STREAMINFO ends at byte 26.
    quint64 word = 0;
    for (int i = 18; i < 26; ++i) {
        word = (word << 8) | static_cast<unsigned char>(flac[i]);
    }
    word = (word & ~((quint64(1) << 36) - 1)) | quint64(44100) * 3600 * 5;
    for (int i = 25; i >= 18; --i, word >>= 8) {
        flac[i] = char(word & 0xff);
    }
    const QByteArray hours = QFile::encodeName(m_dir.filePath(QStringLiteral("hours.flac")));
    QVERIFY(fixtures::writeBytes(hours, flac));
    media::AvDecoder decoder;
    QVERIFY(decoder.Open(hours, media::SongFormat::Flac));
    QCOMPARE(decoder.LengthFrames(), std::int64_t(3 * 44100));

    QByteArray mp4 = fixtures::readBytes(song(Format::M4a));
    const qsizetype moov = mp4.indexOf("moov");
    QVERIFY(moov > 0);
    mp4.replace(moov, 4, "junk"); // not "free", inside which FFmpeg still looks for one
    const QByteArray noIndex = QFile::encodeName(m_dir.filePath(QStringLiteral("noindex.m4a")));
    QVERIFY(fixtures::writeBytes(noIndex, mp4));
    QVERIFY(!decoder.Open(noIndex, media::SongFormat::Mp4));
    QVERIFY(!media::OpensAsSong(noIndex));

    const QByteArray sparse = QFile::encodeName(m_dir.filePath(QStringLiteral("sparse.flac")));
    QVERIFY(fixtures::writeBytes(sparse, fixtures::readBytes(song(Format::Flac))));
    QCOMPARE(::truncate(sparse.constData(), off_t(2) << 30), 0);
    QVERIFY(decoder.Open(sparse, media::SongFormat::Flac));
    QCOMPARE(decoder.LengthFrames(), std::int64_t(3 * 44100));
}

void FormatsTest::mp4sThatClaimHoursAndOggsWithHugeCommentsGiveWhatDecodes_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("plays");
    QTest::newRow("mp4 claiming 5 hours") << Format::M4a << "hours" << true;
    QTest::newRow("mp4 claiming 2^32 - 1 units") << Format::M4a << "most" << true;
    QTest::newRow("ogg with a 4 MB comment") << Format::OggVorbis << "comment 4" << true;
    // More header than the decoder reads on without a frame: taken for a file of no song.
    QTest::newRow("ogg with a 20 MB comment") << Format::OggVorbis << "comment 20" << false;
    QTest::newRow("ogg whose vendor claims 4 GB") << Format::OggVorbis << "vendor" << true;
    QTest::newRow("ogg claiming 4 billion comments") << Format::OggVorbis << "count" << true;
    QTest::newRow("opus whose vendor claims 4 GB") << Format::Opus << "vendor" << true;
}

// What plays has the length that decodes and plays all of it, its tag reads or is passed
// over; what does not is "not playable" at once; nothing reads much more than the file holds.
void FormatsTest::mp4sThatClaimHoursAndOggsWithHugeCommentsGiveWhatDecodes() {
    QFETCH(Format, format);
    QFETCH(QString, damage);
    QFETCH(bool, plays);
    needEncoder(format);
    QByteArray bytes = fixtures::readBytes(song(format));
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("lying")));
    bool titleStays = true;
    if (damage == "hours") {
        QCOMPARE(claimDuration(bytes, 5 * 3600), 3);
    } else if (damage == "most") {
        for (const char* box : {"mvhd", "mdhd"}) {
            const qsizetype at = bytes.indexOf(box);
            QVERIFY(at > 0 && bytes[at + 4] == 0);
            putBigEndian(bytes, at + 4 + 4 + 8 + 4, 0xFFFFFFFFu, 4);
        }
    } else if (damage.startsWith("comment")) {
        const QString list = m_dir.filePath(QStringLiteral("comments.txt"));
        const int megabytes = damage.section(' ', 1).toInt();
        QVERIFY(fixtures::writeBytes(list, "TITLE=Rising Tune\nARTIST=The Fixtures\nCOMMENT=" +
                                               QByteArray(megabytes << 20, 'x') + "\n"));
        QVERIFY(fixtures::writeBytes(path, bytes));
        QProcess tool;
        tool.start(QStringLiteral("vorbiscomment"),
                   {QStringLiteral("-w"), QStringLiteral("-c"), list, QFile::decodeName(path)});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        bytes = fixtures::readBytes(path);
        QVERIFY(bytes.size() > (megabytes << 20));
    } else {
        // The comment header: its packet type and codec name, then the vendor's length (the
        // low byte first) and text, then the number of comments.
        const QByteArray head = format == Format::Opus ? "OpusTags" : "\x03vorbis";
        const qsizetype at = bytes.indexOf(head);
        QVERIFY(at > 0);
        qsizetype field = at + head.size();
        if (damage == "count") {
            field += 4 + qFromLittleEndian<quint32>(bytes.constData() + field);
        }
        for (int i = 0; i < 4; ++i) {
            bytes[field + i] = char(i == 0 ? 0xF0 : 0xFF);
        }
        resealOggPage(bytes, field);
        titleStays = false;
    }
    QVERIFY(fixtures::writeBytes(path, bytes));

    const qint64 before = bytesReadSoFar();
    media::AvDecoder decoder;
    QCOMPARE(decoder.Open(path, media::SongFormatOfFile(path)), plays);
    QCOMPARE(media::OpensAsSong(path), plays);
    if (plays) {
        const double seconds = double(decoder.LengthFrames()) / decoder.SampleRate();
        QVERIFY2(std::abs(seconds - 3.0) < 0.05, qPrintable(QString::number(seconds)));
        QCOMPARE(std::int64_t(decodeAll(decoder).size() / 2), decoder.LengthFrames());
        QCOMPARE(decoder.Seek(decoder.LengthFrames() / 2), decoder.LengthFrames() / 2);
        decodeAll(decoder);
        QVERIFY(decoder.AtEnd());
    }
    c_ID3 tag;
    tag.GetIdTagNative(path);
    if (titleStays) {
        QCOMPARE(tag.Title, QStringLiteral("Rising Tune"));
    }
    // The decoder reads the file about three times (open, length, seek), the tag reader once.
    const qint64 read = bytesReadSoFar() - before;
    QVERIFY2(
        read < 6 * bytes.size() + (1 << 20),
        qPrintable(QStringLiteral("%1 bytes read of a file of %2").arg(read).arg(bytes.size())));
}

void FormatsTest::tagsAreReadAndWrittenInTheFilesOwnKind_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<media::TitleSource>("source");
    const QList<media::TitleSource> sources{media::TitleSource::Vorbis, media::TitleSource::Vorbis,
                                            media::TitleSource::Vorbis, media::TitleSource::Mp4,
                                            media::TitleSource::Riff,   media::TitleSource::Id3v2};
    for (qsizetype i = 0; i < fixtures::allFormats().size(); ++i) {
        const fixtures::FormatInfo& info = fixtures::allFormats()[i];
        QTest::newRow(info.name) << info.format << sources[i];
    }
}

// Title and artist come from the tag the encoder wrote; written back, a second reader
// (FFmpeg's ffprobe) finds them, the samples are those of before, and no ID3 tag is added.
void FormatsTest::tagsAreReadAndWrittenInTheFilesOwnKind() {
    QFETCH(Format, format);
    QFETCH(media::TitleSource, source);
    needEncoder(format);
    const QString path =
        m_dir.filePath(QStringLiteral("tagged") + QFileInfo(song(format)).suffix().prepend(u'.'));
    QFile::remove(path);
    QVERIFY(QFile::copy(song(format), path));
    const QByteArray native = QFile::encodeName(path);
    const auto before = fixtures::referenceDecode(path);
    QVERIFY(before);

    c_ID3 tag;
    QVERIFY(tag.GetIdTagNative(native));
    QCOMPARE(tag.Title, QStringLiteral("Rising Tune"));
    QCOMPARE(tag.Artist, QStringLiteral("The Fixtures"));
    QCOMPARE(tag.TitleFrom(), source);

    tag.Title = QStringLiteral("Ein Lied \u00FCber \u6771\u4EAC");
    tag.Artist = QStringLiteral("Die Zweite");
    QVERIFY2(tag.PutIdTagNative(native), qPrintable(tag.LastError()));
    c_ID3 again;
    QVERIFY(again.GetIdTagNative(native));
    QCOMPARE(again.Title, tag.Title);
    QCOMPARE(again.Artist, QStringLiteral("Die Zweite"));
    QCOMPARE(again.TitleFrom(), source);

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-loglevel"), QStringLiteral("error"),
                 QStringLiteral("-show_entries"),
                 QStringLiteral("format_tags=title,artist:stream_tags=title,artist"),
                 QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    QVERIFY(probe.waitForFinished(30000));
    const QString shown = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(shown.contains(tag.Title, Qt::CaseInsensitive), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Die Zweite")), qPrintable(shown));

    const auto after = fixtures::referenceDecode(path);
    QVERIFY(after);
    QVERIFY(*after == *before);
    const QByteArray bytes = fixtures::readBytes(native);
    QVERIFY(!bytes.startsWith("ID3") || format == Format::Aiff);
    QVERIFY(!bytes.right(128).startsWith("TAG"));
}

// A tree of every format in several letter cases, beside files that are no songs: QuickPlay
// lists each song once, every one titled from its own tag, and each plays.
void FormatsTest::quickPlayFindsAndTitlesEveryFormatInAMixedTree() {
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("Album/Disc 2")));
    QStringList songs;
    int made = 0;
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        if (!fixtures::encoderInstalled(info.format)) {
            continue;
        }
        const QString extension = QLatin1String(info.extension);
        const QString folder =
            made % 2 == 0 ? QStringLiteral("Album") : QStringLiteral("Album/Disc 2");
        const QString name = QStringLiteral("%1/%2 song%3")
                                 .arg(folder, QLatin1String(info.name),
                                      made % 3 == 0 ? extension.toUpper() : extension);
        QVERIFY(QFile::copy(song(info.format), tree.filePath(name)));
        songs << name;
        ++made;
    }
    if (made == 0) {
        QSKIP("no encoder installed");
    }
    QVERIFY(fixtures::writeBytes(QFile::encodeName(tree.filePath("Album/cover.jpg")), "jpeg"));
    QVERIFY(fixtures::writeBytes(QFile::encodeName(tree.filePath("Album/notes.flac.txt")), "x"));

    c_M3U list;
    const media::QuickScanResult result = media::QuickScan(QFile::encodeName(tree.path()), list);
    QCOMPARE(result.songs, made);
    QCOMPARE(result.untitled, 0);
    QCOMPARE(list.Count(), made);
    c_XAudio player;
    for (int i = 0; i < list.Count(); ++i) {
        c_ID3 tag;
        QVERIFY(tag.GetIdTagNative(list.NativeFileName(i)));
        QCOMPARE(tag.Title, QStringLiteral("Rising Tune"));
        QCOMPARE(player.OpenFileNative(list.NativeFileName(i)), qint16(1));
    }
}

QTEST_GUILESS_MAIN(FormatsTest)
#include "test_formats.moc"
