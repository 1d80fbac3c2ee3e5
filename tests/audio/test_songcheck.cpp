#include "media/audio/Mp3Decoder.h"
#include "media/audio/SongCheck.h"

#include "Mp3Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The check the tag writers make before they put a tag on a file: it must take what the
// decoder opens as a song and refuse what it does not, reading only the file's head.
class SongCheckTest : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTheDecoder_data();
    void agreesWithTheDecoder();
};

void SongCheckTest::agreesWithTheDecoder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("song");
    for (const char* kind : {"cbr", "vbr", "mono 22050 Hz", "ID3v2 tag first", "truncated",
                             "a little damage first", "much damage first"}) {
        QTest::newRow(kind) << QString(kind) << true;
    }
    for (const char* kind :
         {"text named .mp3", "empty", "three bytes", "garbage", "folder", "FIFO", "missing"}) {
        QTest::newRow(kind) << QString(kind) << false;
    }
}

void SongCheckTest::agreesWithTheDecoder() {
    QFETCH(QString, kind);
    QFETCH(bool, song);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file.mp3"));
    fixtures::SongOptions options;
    options.seconds = 0.5;
    if (kind == "cbr" || kind == "vbr" || kind == "mono 22050 Hz") {
        options.encoding =
            kind == "vbr" ? fixtures::Encoding::VbrWithXing : fixtures::Encoding::Cbr;
        if (kind == "mono 22050 Hz") {
            options.channels = 1;
            options.sampleRate = 22050;
        }
        QVERIFY(fixtures::writeMp3(path, options));
    } else if (kind == "ID3v2 tag first") {
        QVERIFY(fixtures::writeBytes(path, fixtures::id3v2TagOfSize("Title", 20000) +
                                               fixtures::steppedMp3(options)));
    } else if (kind == "a little damage first" || kind == "much damage first") {
        const int bytes = kind == "much damage first" ? 50000 : 300;
        QVERIFY(fixtures::writeBytes(path,
                                     fixtures::garbage(bytes, 3) + fixtures::steppedMp3(options)));
    } else if (kind == "truncated") {
        QVERIFY(fixtures::writeTruncatedMp3(path, options, 0.5));
    } else if (kind == "text named .mp3") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::TextRenamed));
    } else if (kind == "empty") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::Empty));
    } else if (kind == "three bytes") {
        QVERIFY(fixtures::writeBroken(path, fixtures::Broken::FewBytes));
    } else if (kind == "garbage") {
        QVERIFY(fixtures::writeBytes(path, fixtures::garbage(50000, 7)));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); // must not wait
    }
    const QByteArray native = QFile::encodeName(path);
    media::Mp3Decoder decoder;
    QCOMPARE(decoder.Open(native), song);
    QCOMPARE(media::OpensAsSong(native), song);
}

QTEST_GUILESS_MAIN(SongCheckTest)
#include "test_songcheck.moc"
