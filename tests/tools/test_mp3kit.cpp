#include "tools/mp3kit/Mp3Kit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class Mp3KitTest : public QObject {
    Q_OBJECT

private slots:
    void tagHoldsFieldsAtTheirOffsets();
    void encodedFileStartsWithAFrameAndEndsWithTheTag_data();
    void encodedFileStartsWithAFrameAndEndsWithTheTag();
};

void Mp3KitTest::tagHoldsFieldsAtTheirOffsets() {
    const QByteArray tag =
        mp3kit::Id3v1Bytes({"Title", "Artist", QByteArray(40, 'a'), "1999", "", 17});
    QCOMPARE(tag.size(), 128);
    QCOMPARE(tag.left(3), QByteArray("TAG"));
    QCOMPARE(tag.mid(3, 5), QByteArray("Title"));
    QCOMPARE(tag.at(8), '\0');
    QCOMPARE(tag.mid(33, 6), QByteArray("Artist"));
    QCOMPARE(tag.mid(63, 30), QByteArray(30, 'a'));
    QCOMPARE(tag.mid(93, 4), QByteArray("1999"));
    QCOMPARE(int(std::uint8_t(tag.at(127))), 17);
}

void Mp3KitTest::encodedFileStartsWithAFrameAndEndsWithTheTag_data() {
    QTest::addColumn<bool>("vbr");
    QTest::addColumn<bool>("xing");
    QTest::addColumn<int>("channels");
    QTest::newRow("cbr stereo") << false << false << 2;
    QTest::newRow("vbr with info frame") << true << true << 2;
    QTest::newRow("vbr mono without info frame") << true << false << 1;
}

void Mp3KitTest::encodedFileStartsWithAFrameAndEndsWithTheTag() {
    QFETCH(bool, vbr);
    QFETCH(bool, xing);
    QFETCH(int, channels);
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.mp3");
    mp3kit::EncodeOptions options;
    options.vbr = vbr;
    options.xingHeader = xing;
    QVERIFY(mp3kit::WriteMp3(path, mp3kit::SineTone(1.0, 440, 44100, channels), options,
                             mp3kit::Id3v1Tag{"Tone", "Test", "", "", "", 0}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 4000);
    QCOMPARE(std::uint8_t(bytes.at(0)), std::uint8_t(0xFF)); // frame sync
    QCOMPARE(std::uint8_t(bytes.at(1)) & 0xE0, 0xE0);
    QCOMPARE(bytes.contains("Xing") || bytes.contains("Info"), xing);
    QCOMPARE(bytes.right(128).left(7), QByteArray("TAGTone"));
}

QTEST_GUILESS_MAIN(Mp3KitTest)
#include "test_mp3kit.moc"
