#include "media/FolderScan.h"
#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "media/SongPath.h"
#include "media/audio/AudioPlayer.h"

#include "FileFixtures.h"
#include "Mp3Fixtures.h"
#include "ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cstdio>

using fixtures::tagBlock;

class SongPathTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteStringComesBackWhole_data();
    void everyByteStringComesBackWhole();
    void validUtf8ReadsAsQtReadsIt_data();
    void validUtf8ReadsAsQtReadsIt();
    void textWithoutKeptBytesEncodesAsQtEncodesIt();
    void textFormsReachFilesWhoseNamesAreNotUtf8();
    void aPlaylistNameThatIsNotUtf8IsReadAndWrittenUnderItsOwnName();
};

void SongPathTest::everyByteStringComesBackWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Byte E9 becomes U+DCE9, a lone low surrogate. Valid UTF-8 cannot encode a surrogate, so a
    // kept byte cannot be mistaken for a character that was really in the name.
    const auto kept = [](unsigned char byte) { return QString(QChar(char16_t(0xDC00 + byte))); };
    QTest::newRow("ASCII") << QByteArray("/m/a b.mp3") << QStringLiteral("/m/a b.mp3");
    QTest::newRow("UTF-8") << QByteArray("/m/Caf\xC3\xA9 \xE2\x99\xAB.mp3")
                           << QStringLiteral("/m/Caf\u00E9 \u266B.mp3");
    QTest::newRow("Latin-1 byte") << QByteArray("/m/Caf\xE9.mp3") << "/m/Caf" + kept(0xE9) + ".mp3";
    QTest::newRow("FF FE") << QByteArray("\xFF\xFE") << kept(0xFF) + kept(0xFE);
    // E2 99 begins a three-byte character that the dot cuts short: both bytes are kept singly, and
    // the dot stays a dot.
    QTest::newRow("cut sequence before ASCII")
        << QByteArray("a\xE2\x99.mp3") << "a" + kept(0xE2) + kept(0x99) + ".mp3";
    // A lax decoder would read C0 AF as a slash and so split one name into two path parts.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << kept(0xC0) + kept(0xAF);
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << kept(0xED) + kept(0xA0) + kept(0x80);
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << kept(0xF4) + kept(0x90) + kept(0x80) + kept(0x80);
    // U+10080 is written in UTF-16 as D800 DC80: its second half is no kept byte.
    QTest::newRow("character beyond U+FFFF")
        << QByteArray("\xF0\x90\x82\x80") << QString::fromUcs4(U"\U00010080", 1);
    // The text is D800 DC80 DC80: encoding has to take the pair first, so that only the last unit
    // becomes byte 80.
    QTest::newRow("beyond U+FFFF then a kept byte")
        << QByteArray("\xF0\x90\x82\x80\x80") << QString::fromUcs4(U"\U00010080", 1) + kept(0x80);
    QTest::newRow("real replacement character and a bad byte")
        << QByteArray("\xEF\xBF\xBD\xFF") << QStringLiteral("\uFFFD") + kept(0xFF);
    // The mark stays in the text; dropping it would lose the first three bytes of the name.
    QTest::newRow("leading byte order mark")
        << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
}

void SongPathTest::everyByteStringComesBackWhole() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(media::PathText(bytes), text);
    // Starts from the expected text, not from PathText's result, so that two errors cancelling
    // each other out cannot pass.
    QCOMPARE(media::PathBytes(text), bytes);
}

void SongPathTest::validUtf8ReadsAsQtReadsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("/home/a/Music/x.mp3");
    QTest::newRow("two-byte") << QByteArray("/m/\xC3\xA9t\xC3\xA9.mp3");
    QTest::newRow("three-byte") << QByteArray("/m/\xE6\x97\xA5\xE6\x9C\xAC.mp3");
    QTest::newRow("four-byte") << QByteArray("/m/\xF0\x9F\x8E\xB5.mp3");
    QTest::newRow("replacement character") << QByteArray("/m/\xEF\xBF\xBD.mp3");
}

void SongPathTest::validUtf8ReadsAsQtReadsIt() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(media::PathText(bytes), QFile::decodeName(bytes));
    QCOMPARE(media::PathBytes(QFile::decodeName(bytes)), bytes);
    QVERIFY(!media::HoldsEscapedBytes(media::PathText(bytes)));
}

void SongPathTest::textWithoutKeptBytesEncodesAsQtEncodesIt() {
    // A lone high surrogate is no kept byte; it is encoded the way Qt encodes it.
    const QString text = QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b");
    QCOMPARE(media::PathBytes(text), QFile::encodeName(text));
    QVERIFY(!media::HoldsEscapedBytes(text));
    // The counter-case: byte E9 alone is read as U+DCE9, so the check must also be able to answer
    // yes.
    QVERIFY(media::HoldsEscapedBytes(media::PathText("\xE9")));
}

void SongPathTest::textFormsReachFilesWhoseNamesAreNotUtf8() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Caf\xE9";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    // A real MP3 with a tag, under a name that is not UTF-8.
    fixtures::SongOptions options;
    options.seconds = 1.0;
    options.tag = fixtures::tag("Gr\xFC\xDF", "Band");
    const QString madeAs = dir.filePath("made.mp3");
    QVERIFY(fixtures::writeMp3(madeAs, options));
    const QByteArray song = folder + "/\xFF Song.mp3";
    QCOMPARE(::rename(QFile::encodeName(madeAs).constData(), song.constData()), 0);

    // The scan finds it; its text path goes into a playlist as text and comes out as text.
    QList<QString> found;
    media::FolderScan scan([&](const media::ScannedFile& file) {
        found.append(file.Path());
        return media::ScanStep::Continue;
    });
    QVERIFY(scan.Scan(media::PathText(QFile::encodeName(dir.path()))).rootListed);
    QCOMPARE(found.size(), 1);
    c_M3U list;
    list.Add(found[0]);
    QCOMPARE(list.NativeFileName(0), song);
    list.RandomizeList();
    const QString drawn = list.NextUnplayed();
    QCOMPARE(drawn, list.FileName(0));

    c_ID3 tag;
    QVERIFY(tag.GetIdTag(drawn));
    QCOMPARE(tag.Title, QStringLiteral("Gr\u00FC\u00DF"));
    QCOMPARE(c_ID3::TitleFromFileName(drawn), QStringLiteral("\u00FF Song"));
    tag.Artist = QStringLiteral("Other");
    QVERIFY(tag.PutIdTag(drawn));
    c_ID3 again;
    QVERIFY(again.GetIdTagNative(song));
    QCOMPARE(again.Artist, QStringLiteral("Other"));

    c_XAudio player;
    QCOMPARE(player.OpenFile(drawn), qint16(1));
    QVERIFY(qAbs(player.Length() - 1.0) < 0.1);
    fixtures::removeTree(QFile::encodeName(dir.path()));
}

void SongPathTest::aPlaylistNameThatIsNotUtf8IsReadAndWrittenUnderItsOwnName() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/Liste \xE9.m3u";
    const QByteArray text("#EXTM3U\r\n#Quizotune:1\r\n/m/a.mp3\r\n");
    QVERIFY(fixtures::writeBytes(path, text));
    ScopedInteraction seam;
    {
        c_M3U list;
        QVERIFY(list.ReadFile(media::PathText(path)));
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Played(0), 1);
        list.Add(QStringLiteral("/m/b.mp3"));
        QVERIFY(list.WriteFile(media::PathText(path)));
        QVERIFY(seam->messages.isEmpty());
        list.ForgetFileName();
    }
    // Read after the list is destroyed: the first song keeps flag 1, and the added one follows
    // with flag 0.
    QCOMPARE(fixtures::readBytes(path), text + "#Quizotune:0\r\n/m/b.mp3\r\n");
    QCOMPARE(fixtures::listNames(QFile::encodeName(dir.path())),
             QList<QByteArray>{"Liste \xE9.m3u"}); // and no file under another name
    fixtures::removeTree(QFile::encodeName(dir.path()));
}

QTEST_GUILESS_MAIN(SongPathTest)
#include "test_songpath.moc"
