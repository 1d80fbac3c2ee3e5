#include "media/Id3Tag.h"

#include "FileFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using fixtures::tagBlock;

class Id3TagTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void readsTheLastBlock_data();
    void readsTheLastBlock();
    void fileWithoutTagReadsEmptyAndKeepsGenre();
    void writeAppendsToAnUntaggedFile();
    void writeReplacesATagInPlace();
    void titlesSurviveWriteAndRead_data();
    void titlesSurviveWriteAndRead();
    void genreIsWrittenAsItsIndex_data();
    void genreIsWrittenAsItsIndex();
    void fieldsAreWindows1252OneBytePerCharacter();
    void unusableFilesEndQuietlyAndUnchanged_data();
    void unusableFilesEndQuietlyAndUnchanged();

    void cleanCrap_data();
    void cleanCrap();
    void spaceOut_data();
    void spaceOut();
    void titleFromFileName_data();
    void titleFromFileName();
    void genreListHasTheTagNames();

private:
    QString song(const QByteArray& bytes, const QString& name = QStringLiteral("song.mp3")) {
        const QString path = m_dir.filePath(name);
        return fixtures::writeBytes(path, bytes) ? path : QString();
    }

    QTemporaryDir m_dir;
};

void Id3TagTest::readsTheLastBlock_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("fields"); // title, artist, album, year, comment, genre

    QTest::newRow("space padded") << tagBlock("Song", "Band", "Album", "1999", "Nice", 17)
                                  << QStringList{"Song", "Band", "Album", "1999", "Nice", "Rock"};
    QTest::newRow("lower-case marker") << tagBlock("Song", "Band", {}, {}, {}, 0, "tag")
                                       << QStringList{"Song", "Band", "", "    ", "", "Blues"};
    QTest::newRow("NUL padding keeps spaces before it")
        << tagBlock("abc  ", "x", {}, {}, {}, 147, "TAG", '\0')
        << QStringList{"abc  ", "x", "", QString(4, QChar(0)), "", "Synth Pop"};
    QTest::newRow("genre past the list")
        << tagBlock("T1", {}, {}, {}, {}, 148) << QStringList{"T1", "", "", "    ", "", ""};
    QTest::newRow("genre 255") << tagBlock("T1", {}, {}, {}, {}, 255)
                               << QStringList{"T1", "", "", "    ", "", ""};
    QTest::newRow("line breaks and backslashes removed")
        << tagBlock(" A\\B\r\nC ", "\\Band\\") << QStringList{"ABC", "Band", "", "    ", "", ""};
    QTest::newRow("year kept as is")
        << tagBlock("T1", {}, {}, " 99") << QStringList{"T1", "", "", " 99 ", "", ""};
    QTest::newRow("long title continues in the comment")
        << tagBlock("The first twenty-nine letters|", {}, {}, {}, "and|the|rest")
        << QStringList{
               "The first twenty-nine lettersand the rest", "", "", "    ", "and|the|rest", ""};
    QTest::newRow("Windows-1252 bytes")
        << tagBlock("Caf\xE9 \xFC", "\xC3\xA9")
        << QStringList{"Caf\u00E9 \u00FC", "\u00C3\u00A9", "", "    ", "", ""};
    QTest::newRow("Windows-1252 punctuation")
        << tagBlock("Don\x92t \x96 \x93Me\x94", "Sigur R\xF3s", "\x80 5", "\x85", "\x81\x9D")
        << QStringList{"Don\u2019t \u2013 \u201CMe\u201D",
                       "Sigur R\u00F3s",
                       "\u20AC 5",
                       "\u2026   ",
                       "\u0081\u009D",
                       ""};
}

void Id3TagTest::readsTheLastBlock() {
    QFETCH(QByteArray, block);
    QFETCH(QStringList, fields);
    QCOMPARE(block.size(), 128);
    const QString path = song(fixtures::audioBytes(500) + block);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    QCOMPARE(QStringList({tag.Title, tag.Artist, tag.Album, tag.Year, tag.Comment, tag.Genre}),
             fields);
}

void Id3TagTest::fileWithoutTagReadsEmptyAndKeepsGenre() {
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(song(fixtures::audioBytes(300) + tagBlock("Old", "Band", {}, {}, {}, 8))));
    QCOMPARE(tag.Genre, QStringLiteral("Jazz"));
    // "TAG" not at the block's start: no tag, even with one earlier in the file.
    QVERIFY(tag.GetIdTag(song(tagBlock("Old") + fixtures::audioBytes(300), "plain.mp3")));
    QCOMPARE(QStringList({tag.Title, tag.Artist, tag.Album, tag.Year, tag.Comment}),
             QStringList(5, QString()));
    QCOMPARE(tag.Genre, QStringLiteral("Jazz"));
}

void Id3TagTest::writeAppendsToAnUntaggedFile() {
    const QByteArray audio = fixtures::audioBytes(1000);
    const QString path = song(audio);
    c_ID3 tag;
    tag.Title = "Song";
    tag.Artist = "Band";
    tag.Year = "2001";
    tag.Genre = "Rock";
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(fixtures::readBytes(path), audio + tagBlock("Song", "Band", {}, "2001", {}, 17));
    QCOMPARE(tag.Title, QStringLiteral("Song")); // cleaned again after the write
    QCOMPARE(tag.Year, QStringLiteral("2001"));
}

void Id3TagTest::writeReplacesATagInPlace() {
    const QByteArray audio = fixtures::audioBytes(1000);
    const QString path = song(audio + tagBlock("Old", "Band", "Album", "1980", "c", 8, "tag"));
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    tag.Title = "New";
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(fixtures::readBytes(path), audio + tagBlock("New", "Band", "Album", "1980", "c", 8));
    QCOMPARE(tag.Year, QStringLiteral("1980"));
}

void Id3TagTest::titlesSurviveWriteAndRead_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("comment");
    const QString forty = "A title with forty characters in it all";
    QCOMPARE(forty.size() + 1, 40);
    QTest::newRow("40 characters") << forty + "!" << forty + "!"
                                   << "|in|it|all!";
    const QString seventy = QString("0123456789 ").repeated(7).left(70);
    QTest::newRow("70 characters")
        << seventy << seventy.left(59) << seventy.mid(29, 30).replace(' ', '|');
    QTest::newRow("30 characters") << QString(30, 'x') << QString(30, 'x') << QString();
    QTest::newRow("30 ending in a bar") << QString(29, 'x') + "|" << QString(29, 'x') << QString();
}

void Id3TagTest::titlesSurviveWriteAndRead() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QString, comment);
    const QString path = song(fixtures::audioBytes(200));
    c_ID3 tag;
    tag.Title = written;
    tag.Comment = QString();
    QVERIFY(tag.PutIdTag(path));
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    QCOMPARE(again.Title, read);
    QCOMPARE(again.Comment, comment);
}

void Id3TagTest::genreIsWrittenAsItsIndex_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("byte");
    QTest::newRow("exact") << "Synth Pop" << 147;
    QTest::newRow("other letter case") << "HEAVY metal" << 137;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown") << "Polka Metal" << 0;
}

void Id3TagTest::genreIsWrittenAsItsIndex() {
    QFETCH(QString, genre);
    QFETCH(int, byte);
    const QString path = song(fixtures::audioBytes(200));
    c_ID3 tag;
    tag.Genre = genre;
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(int(static_cast<unsigned char>(fixtures::readBytes(path).back())), byte);
}

void Id3TagTest::fieldsAreWindows1252OneBytePerCharacter() {
    const QString path = song(fixtures::audioBytes(200));
    c_ID3 tag;
    tag.Title = QStringLiteral("Don\u2019t \u2014 Caf\u00E9 \u20AC");
    tag.Artist = QStringLiteral("\u266B Band \u0080"); // not in the code page: "?" each
    tag.Album = QStringLiteral("\U0001F3B5");          // two UTF-16 units, two "?"
    tag.Comment = QStringLiteral("\u0081\u009D");      // unused bytes keep their number
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(fixtures::readBytes(path).mid(200),
             tagBlock("Don\x92t \x97 Caf\xE9 \x80", "? Band ?", "??", {}, "\x81\x9D", 0));
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    QCOMPARE(again.Title, QStringLiteral("Don\u2019t \u2014 Caf\u00E9 \u20AC"));
    QCOMPARE(again.Comment, QStringLiteral("\u0081\u009D"));
}

void Id3TagTest::unusableFilesEndQuietlyAndUnchanged_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable"); // GetIdTag could look at the file
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("shorter than a tag") << "short" << true;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("read-only") << "readonly" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("FIFO") << "fifo" << false;
}

void Id3TagTest::unusableFilesEndQuietlyAndUnchanged() {
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    const QString path = m_dir.filePath(kind + ".mp3");
    QByteArray before;
    if (kind == "short" || kind == "readonly" || kind == "empty") {
        before = kind == "short"      ? fixtures::audioBytes(127)
                 : kind == "readonly" ? fixtures::audioBytes(300) + tagBlock("Kept", "Band")
                                      : QByteArray();
        QVERIFY(fixtures::writeBytes(path, before));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path + "/inner"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    if (kind == "readonly") {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    }

    c_ID3 tag;
    tag.Title = "was here";
    QCOMPARE(tag.GetIdTag(path), readable);
    QCOMPARE(tag.Title, kind == "readonly" ? QStringLiteral("Kept") : QString());

    tag.Title = "New title";
    QVERIFY(!tag.PutIdTag(path));
    const QFileInfo info(path);
    if (kind == "missing") {
        QVERIFY(!info.exists());
    } else if (kind == "folder") {
        QVERIFY(info.isDir());
        QCOMPARE(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"inner"});
    } else if (kind == "fifo") {
        QCOMPARE(info.size(), 0);
    } else {
        QCOMPARE(fixtures::readBytes(path), before);
    }
}

void Id3TagTest::cleanCrap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("trimmed") << "  a b  "
                             << "a b";
    QTest::newRow("tabs stay") << "\ta\t"
                               << "\ta\t";
    QTest::newRow("breaks removed") << "a\r\nb\nc\r"
                                    << "abc";
    QTest::newRow("backslashes removed") << "AC\\DC"
                                         << "ACDC";
    QTest::newRow("spaces before NULs stay") << QString("abc  ") + QString(3, QChar(0)) << "abc  ";
    QTest::newRow("empty") << ""
                           << "";
}

void Id3TagTest::cleanCrap() {
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(c_ID3::CleanCrap(text), cleaned);
}

void Id3TagTest::spaceOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("cut") << "abc" << 2 << "ab";
    QTest::newRow("padded") << "abc" << 5 << "abc  ";
    QTest::newRow("exact") << "abc" << 3 << "abc";
    QTest::newRow("empty") << "" << 4 << "    ";
}

void Id3TagTest::spaceOut() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(c_ID3::SpaceOut(text, width), result);
}

void Id3TagTest::titleFromFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("underscores and upper-case extension") << "/music/My_Song.MP3"
                                                          << "My Song";
    QTest::newRow("every extension removed") << "a.mp3.mp3"
                                             << "a";
    QTest::newRow("bare name") << " Song.mp3"
                               << "Song";
    QTest::newRow("only the last part") << "/m/dir.mp3/Tune.Mp3"
                                        << "Tune";
    QTest::newRow("extension in the middle") << "/m/x.mp3 live.ogg"
                                             << "x live.ogg";
    QTest::newRow("backslash is part of the name") << "/m/AC\\DC - T.mp3"
                                                   << "ACDC - T";
}

void Id3TagTest::titleFromFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(c_ID3::TitleFromFileName(fileName), title);
}

void Id3TagTest::genreListHasTheTagNames() {
    const QStringList& genres = c_ID3::GenreList();
    QCOMPARE(genres.size(), 148);
    const QList<QPair<int, QString>> samples{
        {0, "Blues"},         {12, "Other"},         {17, "Rock"},        {27, "Trip Hop"},
        {40, "Alt. Rock"},    {62, "Pop/Punk"},      {67, "Phychedelic"}, {79, "Hard Rock"},
        {80, "Folk"},         {81, "Folk/Rock"},     {84, "Fast-Fusion"}, {89, "Blue Grass"},
        {90, "Avantegarde"},  {117, "power Ballad"}, {131, "indie"},      {132, "Brit Pop"},
        {144, "Trash Metal"}, {146, "JPop"},         {147, "Synth Pop"},
    };
    for (const auto& [index, name] : samples) {
        QCOMPARE(genres[index], name);
    }
}

QTEST_GUILESS_MAIN(Id3TagTest)
#include "test_id3tag.moc"
