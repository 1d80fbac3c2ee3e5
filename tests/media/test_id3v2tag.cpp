/*
 * Builds small MP3 files in memory, saves them in a temporary directory and checks what c_ID3
 * reads from them and writes back. One test reads the title, the artist and where the title came
 * from. The other sets title and artist, then compares the written file with the expected bytes
 * and reads it again. For both, Qt Test fills a table from the function ending in _data and runs
 * the slot of the same name once per row. The rows share one directory and one file name, so each
 * row has to write its own file before it reads.
 */
#include "media/Id3Tag.h"
#include "media/Windows1252.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using fixtures::id3v2Frame;
using fixtures::id3v2Tag;
using fixtures::id3v2Text;
using fixtures::tagBlock;

// Lets the enum travel in a QVariant, which is how addColumn and QFETCH pass a column's value.
Q_DECLARE_METATYPE(media::TitleSource)

// Titles and artists that only an ID3v2 tag holds, as most taggers write them today.
class Id3v2TagTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row, so a directory that could not be created fails the row
    // here and not later as a confusing read error.
    void init() { QVERIFY(m_dir.isValid()); }

    void emptyId3v1FieldsComeFromTheId3v2Tag_data();
    void emptyId3v1FieldsComeFromTheId3v2Tag();
    void writingSetsTheId3v2TitleAndArtistAndNothingElse_data();
    void writingSetsTheId3v2TitleAndArtistAndNothingElse();

private:
    // Returns an empty path if the write fails. The path is the same on every call, so a second
    // call in one row would replace the file under test.
    QString song(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("song.mp3"));
        return fixtures::writeBytes(path, bytes) ? path : QString();
    }

    // Lives as long as the test object and removes the directory with its contents when destroyed.
    QTemporaryDir m_dir;
};

// The file column holds the complete file. The source column speaks of the title only: a row can
// expect an artist from ID3v2 and still FileName, because no title was found. Values must be
// streamed in the order of the addColumn calls.
void Id3v2TagTest::emptyId3v1FieldsComeFromTheId3v2Tag_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<media::TitleSource>("source");
    const QByteArray audio = fixtures::audioBytes(600);
    // The last character, U+2019, is in Windows-1252 but not in Latin-1.
    const QString naive = QStringLiteral("Na\u00EFve \u00BB\u2019");
    // None of these kana exist in Windows-1252, and the last character lies beyond U+FFFF: a
    // surrogate pair in UTF-16, four bytes in UTF-8.
    const QString kana = QStringLiteral("\u3042\u308A\u304C\u3068\u3046 \U0001F3B5");
    // Takes whole frame bodies, encoding byte included, so that a row can pass raw bytes as well
    // as the result of id3v2Text. The 64 is padding after the frames.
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
    // Windows taggers wrote their code page into frames marked Latin-1.
    QTest::newRow("2.3, Windows-1252 bytes in a Latin-1 frame")
        << tag23(QByteArray("\0Don\x92t \x96 \x80", 10), QByteArray("\0Caf\xE9", 5)) + audio
        << QStringLiteral("Don\u2019t \u2013 \u20AC") << QStringLiteral("Caf\u00E9")
        << media::TitleSource::Id3v2;
    // The artist frame comes first here, so the reader can't rely on the title leading.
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
    // In 2.4 the extended header's size counts its own four bytes: 4 for the size and 2 more make
    // the 6 stored. Skipping 6 bytes after that field would land inside the title frame.
    QTest::newRow("2.4, extended header")
        << id3v2Tag(4,
                    fixtures::synchsafe(6) + QByteArray("\x01\0", 2) +
                        id3v2Frame(4, "TIT2", id3v2Text(3, "Ext")),
                    64, char(0x40)) +
               audio
        << "Ext"
        << "" << media::TitleSource::Id3v2;
    // Written so by a widely used player: TagLib reads the frames from the start of the body.
    QTest::newRow("2.4, extended-header flag without an extended header")
        << id3v2Tag(4,
                    id3v2Frame(4, "TIT2", id3v2Text(3, "Flagged")) +
                        id3v2Frame(4, "TPE1", id3v2Text(0, "Band")),
                    64, char(0x40)) +
               audio
        << "Flagged"
        << "Band" << media::TitleSource::Id3v2;
    // A size byte over 127 is no synchsafe size; TagLib then sees no tag, and so do we.
    QTest::newRow("2.2, a size byte over 127: no tag")
        << QByteArray("ID3\x02\0\0\0\0\x01\x80", 10) + id3v2Frame(2, "TT2", id3v2Text(0, "Lost")) +
               QByteArray(118, '\0') + audio
        << ""
        << "" << media::TitleSource::FileName;
    // The 9000 picture bytes push the title far into the tag. mid(10) cuts off the ten-byte header
    // made by tag23, so its frames and padding simply continue this tag.
    QTest::newRow("a cover picture first, past the first read")
        << id3v2Tag(3, id3v2Frame(3, "APIC", "\0image/png\0\x03\0" + QByteArray(9000, 'p')) +
                           tag23(id3v2Text(0, "Late"), id3v2Text(0, "Band")).mid(10)) +
               audio
        << "Late"
        << "Band" << media::TitleSource::Id3v2;
    // The single space left at the end fixes the order of cleaning: the ends are trimmed first,
    // then the newline and backslash go. Trimming last would give "Linebreak" without the space.
    QTest::newRow("cleaned as ID3v1 text is")
        << tag23(id3v2Text(3, " Line\nbreak \\ "), id3v2Text(0, "A\\C")) + audio << "Linebreak "
        << "AC" << media::TitleSource::Id3v2;
    // The fallback works field by field: the ID3v1 block has a title but an empty artist, so only
    // the artist is taken from ID3v2.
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
    // Having an ID3v2 tag is not enough for the source Id3v2; it takes a title frame.
    QTest::newRow("ID3v2 tag without title")
        << id3v2Tag(3, id3v2Frame(3, "TALB", id3v2Text(0, "Album"))) + audio << ""
        << "" << media::TitleSource::FileName;
    // TagLib stops at a frame of size 0 (found by fuzzing: the artist was lost once the title
    // frame went); the walk steps over it.
    QTest::newRow("a frame of size 0, then the artist, no title")
        << id3v2Tag(3, "TALB" + QByteArray(6, '\0') + id3v2Frame(3, "TPE1", id3v2Text(0, "Band")),
                    20) +
               audio
        << ""
        << "Band" << media::TitleSource::FileName;
    QTest::newRow("no tag at all") << audio << ""
                                   << "" << media::TitleSource::FileName;
    // Four bytes of 7F are the largest synchsafe size, 268435455. The walk has to stop at the end
    // of the file and still deliver the frame that is there.
    QTest::newRow("header claims more than the file holds")
        << QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) +
               id3v2Frame(3, "TIT2", id3v2Text(0, "Cut"))
        << "Cut"
        << "" << media::TitleSource::Id3v2;
    // The frame is in the 2.4 form, which is read elsewhere, so a title showing up here would mean
    // the version byte 5 was ignored.
    QTest::newRow("a version we do not read")
        << QByteArray("ID3\x05\0\0\0\0\0\x20", 10) + id3v2Frame(4, "TIT2", id3v2Text(0, "v5")) +
               QByteArray(12, '\0') + audio
        << ""
        << "" << media::TitleSource::FileName;
    // The header, frame header and five bytes of text are far below 128 bytes, so looking for an
    // ID3v1 block at the end must cope with a file too short to hold one.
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
    // Must succeed for rows without a usable tag too; finding no title is not an error.
    QVERIFY(tag.GetIdTag(song(file)));
    // Where the source is FileName the expected title is empty: Title is not filled from the
    // file's name.
    QCOMPARE(tag.Title, title);
    QCOMPARE(tag.Artist, artist);
    QCOMPARE(tag.TitleFrom(), source);
}

// The before and after columns hold only the ID3v2 head; the test itself appends the audio and the
// ID3v1 block.
void Id3v2TagTest::writingSetsTheId3v2TitleAndArtistAndNothingElse_data() {
    QTest::addColumn<QByteArray>("before"); // the head of the file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QByteArray>("after");
    const auto frame3 = [](const QByteArray& id, const QString& text, int encoding = 0) {
        return id3v2Frame(3, id, id3v2Text(encoding, text));
    };
    const QByteArray album = frame3("TALB", "Album");
    // The length is given because the body contains zero bytes, which would otherwise end the
    // string early. It also takes in the literal's closing zero.
    const QByteArray comment = id3v2Frame(3, "COMM", QByteArray("\0eng\0A note", 12));
    const QByteArray picture = id3v2Frame(3, "APIC", QByteArray("\0image/png\0\x03\0\x89PNG", 18));
    // Pads the tag to tagSize bytes in total, its ten-byte header included, so equal sizes before
    // and after mean that the padding absorbed the change. The frames must fit in tagSize - 10.
    const auto padded = [](int version, const QByteArray& frames, int tagSize) {
        return id3v2Tag(version, frames, tagSize - 10 - int(frames.size()));
    };

    const QByteArray frames =
        album + frame3("TIT2", "Old") + comment + frame3("TPE1", "Old band", 1) + picture;
    // The old artist was UTF-16, but the new one fits Latin-1 and is written so: the encoding
    // follows the new text, not the old frame.
    QTest::newRow("2.3: replaced in place, the tag keeps its size")
        << padded(3, frames, 400) << "New title"
        << "Caf\u00E9"
        << padded(3,
                  album + frame3("TIT2", "New title") + comment + frame3("TPE1", "Caf\u00E9") +
                      picture,
                  400);
    // U+2019 is in Windows-1252 but not in Latin-1, so the frame must switch to UTF-16. The empty
    // artist removes its frame instead of leaving an empty one.
    QTest::newRow("2.3: beyond Latin-1 in UTF-16")
        << padded(3, frames, 400) << "Don\u2019t"
        << "" << padded(3, album + frame3("TIT2", "Don\u2019t", 1) + comment + picture, 400);
    QTest::newRow("2.4: beyond Latin-1 in UTF-8")
        << padded(4,
                  id3v2Frame(4, "TPE1", id3v2Text(0, "X")) +
                      id3v2Frame(4, "TIT2", id3v2Text(1, "Old")),
                  200)
        << "\u20AC uro"
        << "Y"
        << padded(4,
                  id3v2Frame(4, "TPE1", id3v2Text(0, "Y")) +
                      id3v2Frame(4, "TIT2", id3v2Text(3, "\u20AC uro")),
                  200);
    // Version 2.2 has three-letter ids and six-byte frame headers, and the added artist frame must
    // follow that form too.
    QTest::newRow("2.2: its own frame form")
        << padded(2,
                  id3v2Frame(2, "TT2", id3v2Text(0, "Old")) +
                      id3v2Frame(2, "TAL", id3v2Text(0, "A")),
                  100)
        << "Two"
        << "Band"
        << padded(2,
                  id3v2Frame(2, "TT2", id3v2Text(0, "Two")) +
                      id3v2Frame(2, "TAL", id3v2Text(0, "A")) +
                      id3v2Frame(2, "TP1", id3v2Text(0, "Band")),
                  100);
    // When both are missing, the title is added before the artist.
    QTest::newRow("missing frames are added after the others")
        << padded(3, album, 100) << "T"
        << "A" << padded(3, album + frame3("TIT2", "T") + frame3("TPE1", "A"), 100);
    // The first title frame is rewritten where it stands and the later one dropped. The frames
    // shrink from 44 to 30 bytes, so the padding grows from 46 to 60.
    QTest::newRow("a second title frame goes")
        << padded(3, frame3("TIT2", "One") + album + frame3("TIT2", "Two"), 100) << "New"
        << "" << padded(3, frame3("TIT2", "New") + album, 100);
    QTest::newRow("a title longer than ID3v1 holds is kept whole")
        << padded(3, frame3("TIT2", "Old"), 200) << QString(35, 'x') + QString(35, 'y') << ""
        << padded(3, frame3("TIT2", QString(35, 'x') + QString(35, 'y')), 200);
    const QString kana = QStringLiteral("\u3042\u308A\u304C\u3068\u3046");
    QTest::newRow("a title beyond Windows-1252 is kept whole")
        << padded(3, frame3("TIT2", kana, 1) + frame3("TPE1", "Old"), 200) << kana << "New band"
        << padded(3, frame3("TIT2", kana, 1) + frame3("TPE1", "New band"), 200);
    // The title grows from 3 to 14 characters, so the tag grows by 11 + 1024 = 1035 bytes, from 40
    // to 1075, and the audio moves back by as much.
    QTest::newRow("no room: the tag grows by what it needs and 1 KB")
        << id3v2Tag(3, album + frame3("TIT2", "Old")) << "A longer title"
        << "" << id3v2Tag(3, album + frame3("TIT2", "A longer title"), 1024);
    // Frames are compared by their text, not their bytes: "Same" in UTF-16 stays, although Latin-1
    // could hold it.
    QTest::newRow("a frame that reads as the text keeps its encoding")
        << padded(3, frame3("TIT2", "Same", 1) + frame3("TPE1", "Old"), 200) << "Same"
        << "New" << padded(3, frame3("TIT2", "Same", 1) + frame3("TPE1", "New"), 200);
    QTest::newRow("no ID3v2 tag: none is added") << QByteArray() << "T"
                                                 << "A" << QByteArray();
    const QByteArray sizeOver127 = QByteArray("ID3\x02\0\0\0\0\x01\x80", 10) +
                                   id3v2Frame(2, "TT2", id3v2Text(0, "Lost")) +
                                   QByteArray(118, '\0');
    QTest::newRow("2.2 with a size byte over 127 is no tag: left as it is") << sizeOver127 << "T"
                                                                            << "A" << sizeOver127;
    // The file is only a little over 5 KB, far less than the 100000 claimed. Reading accepts such
    // a tag, but writing must not touch it.
    const QByteArray claimsMore =
        QByteArray("ID3\x03\0\0", 6) + fixtures::synchsafe(100000) + frame3("TIT2", "Old");
    QTest::newRow("a tag that claims more than the file holds is left as it is")
        << claimsMore << "T"
        << "A" << claimsMore;
    // The frame holds no FF byte, so it is the flag alone that makes the writer leave the tag.
    const QByteArray unsynchronised = id3v2Tag(3, frame3("TIT2", "Old"), 20, char(0x80));
    QTest::newRow("an unsynchronised tag is left as it is") << unsynchronised << "T"
                                                            << "A" << unsynchronised;
}

void Id3v2TagTest::writingSetsTheId3v2TitleAndArtistAndNothingElse() {
    QFETCH(QByteArray, before);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QByteArray, after);
    const QByteArray audio = fixtures::audioBytes(5000); // stands in for the frames of a song
    // Title and artist are empty, while the album is set so that the last checks can tell whether
    // writing kept the other ID3v1 fields.
    const QByteArray oldV1 = tagBlock("", "", "Album", "1999", "note", 17);
    const QString path = song(before + audio + oldV1);
    c_ID3 tag;
    // Reading comes before the assignments because it fills Title and Artist itself and would
    // overwrite them.
    QVERIFY(tag.GetIdTag(path));
    tag.Title = title;
    tag.Artist = artist;
    QVERIFY(tag.PutIdTag(path));

    const QByteArray written = fixtures::readBytes(path);
    // The 128 bytes are one ID3v1 block, so the old one was replaced and not followed by a second.
    // This check also comes first because first() and sliced() below need a file long enough.
    QCOMPARE(written.size(), after.size() + audio.size() + 128);
    // Hex text makes a failing row show which bytes differ.
    QCOMPARE(written.first(after.size()).toHex(' '), after.toHex(' '));
    QCOMPARE(written.sliced(after.size(), audio.size()), audio);
    // A fresh object, so the values can come only from the file. The title of 70 characters comes
    // back as 35 x and 24 y, 59 in all.
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    // ID3v1 keeps what its code page and width can hold.
    QCOMPARE(again.Title, media::FromWindows1252(media::ToWindows1252(title)).left(59));
    QCOMPARE(again.Artist, artist);
    QCOMPARE(again.Album, QStringLiteral("Album"));
    // The written block now has a title, and ID3v1 wins over ID3v2 when both have one.
    QCOMPARE(again.TitleFrom(),
             title.isEmpty() ? media::TitleSource::FileName : media::TitleSource::Id3v1);
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(Id3v2TagTest)
#include "test_id3v2tag.moc"
