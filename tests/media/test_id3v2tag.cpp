#include "media/Id3Tag.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using fixtures::id3v2Frame;
using fixtures::id3v2Tag;
using fixtures::id3v2Text;
using fixtures::tagBlock;

Q_DECLARE_METATYPE(media::TitleSource)

// Titles and artists that only an ID3v2 tag holds, as most taggers write them today.
class Id3v2TagTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void emptyId3v1FieldsComeFromTheId3v2Tag_data();
    void emptyId3v1FieldsComeFromTheId3v2Tag();

private:
    QString song(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("song.mp3"));
        return fixtures::writeBytes(path, bytes) ? path : QString();
    }

    QTemporaryDir m_dir;
};

void Id3v2TagTest::emptyId3v1FieldsComeFromTheId3v2Tag_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<media::TitleSource>("source");
    const QByteArray audio = fixtures::audioBytes(600);
    const QString naive = QStringLiteral("Na\u00EFve \u00BB\u2019");
    const QString kana = QStringLiteral("\u3042\u308A\u304C\u3068\u3046");
    const auto tag23 = [](const QByteArray& title, const QByteArray& artist) {
        return id3v2Tag(3, id3v2Frame(3, "TIT2", title) + id3v2Frame(3, "TPE1", artist), 64);
    };

    QTest::newRow("2.2, Latin-1") << id3v2Tag(2, id3v2Frame(2, "TT2", id3v2Text(0, "Old Song")) +
                                                     id3v2Frame(2, "TP1",
                                                                id3v2Text(0, "Caf\u00E9 Band"))) +
                                         audio
                                  << "Old Song"
                                  << "Caf\u00E9 Band" << media::TitleSource::Id3v2;
    QTest::newRow("2.3, UTF-16 with BOM") << tag23(id3v2Text(1, naive), id3v2Text(1, kana)) + audio
                                          << naive << kana << media::TitleSource::Id3v2;
    QTest::newRow("2.4, UTF-8 and UTF-16BE")
        << id3v2Tag(4, id3v2Frame(4, "TPE1", id3v2Text(2, kana)) +
                           id3v2Frame(4, "TIT2", id3v2Text(3, naive))) +
               audio
        << naive << kana << media::TitleSource::Id3v2;
    // Unsynchronised: every FF before 00 or E0 and above is stored with a 00 after it (the
    // BOM FE FF and the FF of "ÿ" here), while the frame size counts the bytes without them.
    QTest::newRow("2.3, unsynchronised")
        << id3v2Tag(3,
                    "TIT2" + QByteArray("\0\0\0\x07\0\0\x01\xFE\xFF\0\0\xFF\0\0a", 15) +
                        id3v2Frame(3, "TPE1", id3v2Text(0, "B")),
                    0, char(0x80)) +
               audio
        << "\u00FFa"
        << "B" << media::TitleSource::Id3v2;
    QTest::newRow("2.4, extended header")
        << id3v2Tag(4,
                    fixtures::synchsafe(6) + QByteArray("\x01\0", 2) +
                        id3v2Frame(4, "TIT2", id3v2Text(3, "Ext")),
                    64, char(0x40)) +
               audio
        << "Ext"
        << "" << media::TitleSource::Id3v2;
    QTest::newRow("a cover picture first, past the first read")
        << id3v2Tag(3, id3v2Frame(3, "APIC", "\0image/png\0\x03\0" + QByteArray(9000, 'p')) +
                           tag23(id3v2Text(0, "Late"), id3v2Text(0, "Band")).mid(10)) +
               audio
        << "Late"
        << "Band" << media::TitleSource::Id3v2;
    QTest::newRow("cleaned as ID3v1 text is")
        << tag23(id3v2Text(3, " Line\nbreak \\ "), id3v2Text(0, "A\\C")) + audio << "Linebreak "
        << "AC" << media::TitleSource::Id3v2;
    QTest::newRow("ID3v1 title kept, artist from ID3v2")
        << tag23(id3v2Text(0, "Other"), id3v2Text(0, "Band")) + audio + tagBlock("Song") << "Song"
        << "Band" << media::TitleSource::Id3v1;
    QTest::newRow("ID3v1 title and artist: ID3v2 unused")
        << tag23(id3v2Text(0, "Other"), id3v2Text(0, "Others")) + audio + tagBlock("Song", "Me")
        << "Song"
        << "Me" << media::TitleSource::Id3v1;
    // Some taggers wrote 2.4 frame sizes as plain integers: 256 then reads as 128.
    QTest::newRow("2.4 with plain frame sizes")
        << id3v2Tag(4, "TPE1" + QByteArray("\0\0\x01\0\0\0", 6) + id3v2Text(0, QString(255, 'a')) +
                           id3v2Frame(4, "TIT2", id3v2Text(0, "Quirk"))) +
               audio
        << "Quirk" << QString(255, 'a') << media::TitleSource::Id3v2;
    QTest::newRow("ID3v2 tag without title")
        << id3v2Tag(3, id3v2Frame(3, "TALB", id3v2Text(0, "Album"))) + audio << ""
        << "" << media::TitleSource::FileName;
    QTest::newRow("no tag at all") << audio << ""
                                   << "" << media::TitleSource::FileName;
    QTest::newRow("header claims more than the file holds")
        << QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) +
               id3v2Frame(3, "TIT2", id3v2Text(0, "Cut"))
        << "Cut"
        << "" << media::TitleSource::Id3v2;
    QTest::newRow("a version we do not read")
        << QByteArray("ID3\x05\0\0\0\0\0\x20", 10) + id3v2Frame(4, "TIT2", id3v2Text(0, "v5")) +
               QByteArray(12, '\0') + audio
        << ""
        << "" << media::TitleSource::FileName;
    QTest::newRow("only a tag, shorter than an ID3v1 block")
        << id3v2Tag(3, id3v2Frame(3, "TIT2", id3v2Text(0, "Tiny"))) << "Tiny"
        << "" << media::TitleSource::Id3v2;
}

void Id3v2TagTest::emptyId3v1FieldsComeFromTheId3v2Tag() {
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(media::TitleSource, source);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(song(file)));
    QCOMPARE(tag.Title, title);
    QCOMPARE(tag.Artist, artist);
    QCOMPARE(tag.TitleFrom(), source);
}

QTEST_GUILESS_MAIN(Id3v2TagTest)
#include "test_id3v2tag.moc"
