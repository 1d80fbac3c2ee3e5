#include "media/Id3Tag.h"
#include "media/SongPath.h"

#include "FileFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::field;
using fixtures::tagBlock;

namespace {

// Runs the write with the file-size limit below the file's size: write() stops as on a full
// disk (SIGXFSZ ignored, it fails with EFBIG instead of killing the test).
bool writeWithFullDisk(c_ID3& tag, const QString& path, rlim_t limit) {
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges. It holds for the
    // whole process, hence it covers just the one write.
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = tag.PutIdTag(path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The signal is ignored until the old limit is back, so no write in between can end the
    // process.
    std::signal(SIGXFSZ, handler);
    return written;
}

// Replacing a file by renaming a new one over it gives the path another inode number, so an
// unchanged number shows that this did not happen. 0 stands for a failed stat().
ino_t inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class Id3TagTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well, so "song.mp3" and the other fixed names are free again
    // each time.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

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
    void fieldsNotChangedKeepTheirBytes_data();
    void fieldsNotChangedKeepTheirBytes();
    void nothingChangedWritesNothing();
    void aFullDiskLeavesTheOldFile_data();
    void aFullDiskLeavesTheOldFile();
    void theNewFileKeepsPermissions();
    void unusableFilesAreRefusedWithAReasonAndUnchanged_data();
    void unusableFilesAreRefusedWithAReasonAndUnchanged();
    void aSongThisUserMayNotWriteIsRefused();

    void cleanCrap_data();
    void cleanCrap();
    void spaceOut_data();
    void spaceOut();
    void titleFromFileName_data();
    void titleFromFileName();
    void genreListHasTheTagNames();

private:
    QStringList entries() const {
        // Hidden is needed to see a temporary file with a dot name beside the song.
        return QDir(m_dir->path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    QString song(const QByteArray& bytes, const QString& name = QStringLiteral("song.mp3")) {
        const QString path = m_dir->filePath(name);
        // An empty result means that the file could not be written.
        return fixtures::writeBytes(path, bytes) ? path : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void Id3TagTest::readsTheLastBlock_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("fields"); // title, artist, album, year, comment, genre

    // Byte 17 is the index of "Rock" in the genre list. Trailing padding goes from the texts.
    QTest::newRow("space padded") << tagBlock("Song", "Band", "Album", "1999", "Nice", 17)
                                  << QStringList{"Song", "Band", "Album", "1999", "Nice", "Rock"};
    // The year is not trimmed, so an empty one reads as its four spaces of padding.
    QTest::newRow("lower-case marker") << tagBlock("Song", "Band", {}, {}, {}, 0, "tag")
                                       << QStringList{"Song", "Band", "", "    ", "", "Blues"};
    // The NULs end the text, and the two spaces before them count as part of it. The year comes
    // back as four NUL characters.
    QTest::newRow("NUL padding keeps spaces before it")
        << tagBlock("abc  ", "x", {}, {}, {}, 147, "TAG", '\0')
        << QStringList{"abc  ", "x", "", QString(4, QChar(0)), "", "Synth Pop"};
    // The list ends at index 147, so 148 is the first number without a name and reads as an empty
    // genre.
    QTest::newRow("genre past the list")
        << tagBlock("T1", {}, {}, {}, {}, 148) << QStringList{"T1", "", "", "    ", "", ""};
    QTest::newRow("genre 255") << tagBlock("T1", {}, {}, {}, {}, 255)
                               << QStringList{"T1", "", "", "    ", "", ""};
    // The backslash, CR and LF are taken out and the outer spaces trimmed: " A\B", a line break
    // and "C " give "ABC".
    QTest::newRow("line breaks and backslashes removed")
        << tagBlock(" A\\B\r\nC ", "\\Band\\") << QStringList{"ABC", "Band", "", "    ", "", ""};
    QTest::newRow("year kept as is")
        << tagBlock("T1", {}, {}, " 99") << QStringList{"T1", "", "", " 99 ", "", ""};
    // A bar as the 30th title character marks a title that goes on in the comment, where bars
    // stand for spaces. The 29 letters before it and "and the rest" are joined directly, without a
    // space, since the comment does not begin with a bar. The comment field itself stays as
    // stored.
    QTest::newRow("long title continues in the comment")
        << tagBlock("The first twenty-nine letters|", {}, {}, {}, "and|the|rest")
        << QStringList{
               "The first twenty-nine lettersand the rest", "", "", "    ", "and|the|rest", ""};
    // The artist's bytes C3 A9 would be one "é" in UTF-8; they must read as two characters,
    // because no UTF-8 is looked for.
    QTest::newRow("Windows-1252 bytes")
        << tagBlock("Caf\xE9 \xFC", "\xC3\xA9")
        << QStringList{"Caf\u00E9 \u00FC", "\u00C3\u00A9", "", "    ", "", ""};
    // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1: 0x92 is a curly apostrophe,
    // 0x80 the euro sign. 0x81 and 0x9D have no character there and become the code points of the
    // same number.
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
    // Guards the row itself: a block of another length would not begin 128 bytes before the file's
    // end, where the tag is looked for.
    QCOMPARE(block.size(), 128);
    const QString path = song(fixtures::audioBytes(500) + block);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    QCOMPARE(QStringList({tag.Title, tag.Artist, tag.Album, tag.Year, tag.Comment, tag.Genre}),
             fields);
}

void Id3TagTest::fileWithoutTagReadsEmptyAndKeepsGenre() {
    c_ID3 tag;
    // Genre byte 8 is "Jazz"; the same object then reads a second file, to show what remains from
    // the first.
    QVERIFY(tag.GetIdTag(song(fixtures::audioBytes(300) + tagBlock("Old", "Band", {}, {}, {}, 8))));
    QCOMPARE(tag.Genre, QStringLiteral("Jazz"));
    // "TAG" not at the block's start: no tag, even with one earlier in the file.
    QVERIFY(tag.GetIdTag(song(tagBlock("Old") + fixtures::audioBytes(300), "plain.mp3")));
    // A file without a tag is still a successful read, and it empties these five fields rather
    // than leaving those of the song before.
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
    // The audio stays in front untouched and the block follows it. Album and comment, never set,
    // are written as padding, and "Rock" becomes byte 17.
    QCOMPARE(fixtures::readBytes(path), audio + tagBlock("Song", "Band", {}, "2001", {}, 17));
    QCOMPARE(tag.Title, QStringLiteral("Song")); // cleaned again after the write
    QCOMPARE(tag.Year, QStringLiteral("2001"));
}

void Id3TagTest::writeReplacesATagInPlace() {
    const QByteArray audio = fixtures::audioBytes(1000);
    const QString path = song(audio + tagBlock("Old", "Band", "Album", "1980", "c", 8, "tag"));
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    // The other fields keep what GetIdTag() put there, which is how the write knows that only the
    // title was edited.
    tag.Title = "New";
    QVERIFY(tag.PutIdTag(path));
    // Only the title's bytes change, not even the marker's letter case.
    QCOMPARE(fixtures::readBytes(path),
             audio + tagBlock("New", "Band", "Album", "1980", "c", 8, "tag"));
    QCOMPARE(tag.Year, QStringLiteral("1980"));
}

void Id3TagTest::titlesSurviveWriteAndRead_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("comment");
    const QString forty = "A title with forty characters in it all";
    // The text itself has 39 characters; the row below adds "!" to reach 40.
    QCOMPARE(forty.size() + 1, 40);
    // The title field takes the first 29 characters, up to "characters", and a bar; the other 11,
    // " in it all!", go into the comment with bars for spaces. Reading joins them again without
    // loss.
    QTest::newRow("40 characters") << forty + "!" << forty + "!"
                                   << "|in|it|all!";
    // Seven repeats of 11 characters make 77, cut to 70.
    const QString seventy = QString("0123456789 ").repeated(7).left(70);
    // The two fields hold 29 + 30 = 59 characters of a title, so the last 11 are lost.
    QTest::newRow("70 characters")
        << seventy << seventy.left(59) << seventy.mid(29, 30).replace(' ', '|');
    // Thirty characters fill the title field exactly, so nothing spills over and the comment stays
    // empty.
    QTest::newRow("30 characters") << QString(30, 'x') << QString(30, 'x') << QString();
    // A bar in the 30th place cannot be told from the mark of a continued title, so reading drops
    // it and adds the empty comment.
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
    // A fresh object, so that the values compared come from the file and not from what the writer
    // still holds.
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    QCOMPARE(again.Title, read);
    QCOMPARE(again.Comment, comment);
}

void Id3TagTest::genreIsWrittenAsItsIndex_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("byte");
    QTest::newRow("exact") << "Synth Pop" << 147;
    // The name is looked up without regard to letter case.
    QTest::newRow("other letter case") << "HEAVY metal" << 137;
    // With no tag in the file to keep a byte from, an empty or unknown genre becomes 0, the same
    // byte as "Blues".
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
    // The genre is the last byte of the block and so of the file. The cast is needed where char is
    // signed: 147 would come out as -109.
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
    // The 200 audio bytes are skipped. The apostrophe is written as 0x92, the long dash as 0x97
    // and the euro sign as 0x80, one byte each.
    QCOMPARE(fixtures::readBytes(path).mid(200),
             tagBlock("Don\x92t \x97 Caf\xE9 \x80", "? Band ?", "??", {}, "\x81\x9D", 0));
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    // Title and comment make the round trip whole; the artist and album are not compared, as "?"
    // cannot turn back into what it replaced.
    QCOMPARE(again.Title, QStringLiteral("Don\u2019t \u2014 Caf\u00E9 \u20AC"));
    QCOMPARE(again.Comment, QStringLiteral("\u0081\u009D"));
}

void Id3TagTest::fieldsNotChangedKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("title"); // null: left as read
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QByteArray>("after");
    // In ID3v1.1 the last two bytes of the comment are a zero and the track number, here 5, after
    // 28 bytes of text. The length is given because the literal begins with a NUL, where it would
    // otherwise end.
    const QByteArray trackComment = field("Note", 28, '\0') + QByteArray("\0\x05", 2);
    // Exactly 30 characters, the bar being the last, so it fills the title field and marks a
    // continued title.
    const QByteArray longTitle = "The first twenty-nine letters|";

    // 255 reads as an empty genre, which a new tag would store as 0. As the genre was not edited,
    // the byte must stay, or each edit of a title would turn the song into "Blues".
    QTest::newRow("genre 255 stays none")
        << tagBlock("Old", "Band", "Album", "1999", "Note", 255) << "New" << QString()
        << tagBlock("New", "Band", "Album", "1999", "Note", 255);
    QTest::newRow("genre past the list stays")
        << tagBlock("Old", "Band", {}, {}, {}, 200) << QString() << "Other"
        << tagBlock("Old", "Other", {}, {}, {}, 200);
    QTest::newRow("ID3v1.1 track number stays")
        << tagBlock("Old", "Band", "Album", "1999", trackComment, 17) << "New"
        << "Other" << tagBlock("New", "Other", "Album", "1999", trackComment, 17);
    // Only the title field is written anew and padded with spaces. The rest keeps its NULs,
    // including four for the year: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
    QTest::newRow("NUL padding stays where not edited")
        << tagBlock("Old", "Band", "Album", {}, "c", 8, "TAG", '\0') << "New" << QString()
        << "TAG" + field("New", 30) + field("Band", 30, '\0') + field("Album", 30, '\0') +
               QByteArray(4, '\0') + field("c", 30, '\0') + char(8);
    // Reading shows the artist as "Band", without spaces and backslash, but an unedited field is
    // not replaced by its cleaned form. The literal is split after \x81 because the "A" would
    // otherwise be read as a further hex digit.
    QTest::newRow("bytes another tagger wrote stay") << tagBlock("Old", "  Band\\  ",
                                                                 "\x81"
                                                                 "Al\nbum")
                                                     << "New" << QString()
                                                     << tagBlock("New", "  Band\\  ",
                                                                 "\x81"
                                                                 "Al\nbum");
    // The joined title counts as unedited, so both its halves stay where they are, in the title
    // and the comment.
    QTest::newRow("a long title kept while the artist changes")
        << tagBlock(longTitle, "Band", {}, {}, "and|the|rest", 17) << QString() << "Other"
        << tagBlock(longTitle, "Other", {}, {}, "and|the|rest", 17);
    // Character 30 of this title is a space, so the continuation begins with a bar:
    // "|and|the|rest". It takes the whole comment field, and padding replaces the zero and the
    // track number.
    QTest::newRow("a new long title takes the comment and its track")
        << tagBlock("Old", "Band", {}, {}, trackComment, 17)
        << "The first twenty-nine letters and the rest" << QString()
        << tagBlock(longTitle, "Band", {}, {}, "|and|the|rest", 17);
    QTest::newRow("lower-case marker stays")
        << tagBlock("Old", "Band", {}, {}, {}, 255, "tag") << "New" << QString()
        << tagBlock("New", "Band", {}, {}, {}, 255, "tag");
}

void Id3TagTest::fieldsNotChangedKeepTheirBytes() {
    QFETCH(QByteArray, before);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QByteArray, after);
    const QByteArray audio = fixtures::audioBytes(1000);
    const QString path = song(audio + before);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    // Only a null string means "leave it"; an empty one that is not null would be set as the new
    // text.
    tag.Title = title.isNull() ? tag.Title : title;
    tag.Artist = artist.isNull() ? tag.Artist : artist;
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(tag.LastError(), QString());
    const QByteArray written = fixtures::readBytes(path);
    QCOMPARE(written.first(audio.size()), audio);
    // Hex makes a difference in NULs, padding or control bytes visible in the failure message.
    QCOMPARE(written.sliced(audio.size()).toHex(' '), after.toHex(' '));
}

void Id3TagTest::nothingChangedWritesNothing() {
    const QByteArray bytes =
        fixtures::audioBytes(1000) + tagBlock("Old", "Band", "Album", {}, "c", 255, "TAG", '\0');
    // NUL padding and genre 255 are forms that writing the block anew would not give back, so an
    // unneeded rewrite would show in the bytes too.
    const QString path = song(bytes);
    const ino_t before = inode(path);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(inode(path), before); // not even replaced by the same bytes
    QCOMPARE(fixtures::readBytes(path), bytes);
    tag.Title = "Old"; // cleaned by the write; the same text again
    QVERIFY(tag.PutIdTag(path));
    QCOMPARE(inode(path), before);

    // Nor where an ID3v2 tag holds the same texts in another encoding than ours.
    const QByteArray both =
        fixtures::id3v2Tag(3,
                           fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(1, "Old")) +
                               fixtures::id3v2Frame(3, "TPE1", fixtures::id3v2Text(3, "Band")),
                           50) +
        bytes;
    const QString headed = song(both, QStringLiteral("headed.mp3"));
    const ino_t headedBefore = inode(headed);
    // Reading comes first here as well: it replaces the texts of the other song, so what the
    // object holds matches this file.
    QVERIFY(tag.GetIdTag(headed));
    QVERIFY(tag.PutIdTag(headed));
    QCOMPARE(inode(headed), headedBefore);
    QCOMPARE(fixtures::readBytes(headed), both);
}

void Id3TagTest::aFullDiskLeavesTheOldFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray audio = fixtures::audioBytes(20000);
    // The limit becomes 19999 bytes, while the file with its block would need 20128.
    QTest::newRow("ID3v1 block appended") << audio;
    // Nothing grows here, but the new file is written in full, 20128 bytes against a limit of
    // 20127.
    QTest::newRow("ID3v1 block replaced") << audio + tagBlock("Old", "Band", "Album");
    // Too little padding for the new title: the ID3v2 tag must grow.
    QTest::newRow("ID3v2 tag grows")
        << fixtures::id3v2Tag(3, fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(0, "Old"))) +
               audio + tagBlock("Old", "Band");
}

void Id3TagTest::aFullDiskLeavesTheOldFile() {
    QFETCH(QByteArray, bytes);
    const QString path = song(bytes);
    c_ID3 tag;
    QVERIFY(tag.GetIdTag(path));
    // With 31 characters this is one too long for the ID3v1 title field: the block holds 29 and a
    // bar, and "ne" goes into the comment.
    tag.Title = "A title longer than the old one";
    // One byte less than the old size is enough to fail each row, since none of the writes makes
    // the file shorter.
    QVERIFY(!writeWithFullDisk(tag, path, rlim_t(bytes.size() - 1)));
    // The limit gives EFBIG rather than ENOSPC, and both must be reported with the same words.
    QCOMPARE(tag.LastError(), QStringLiteral("the disk is full"));
    QCOMPARE(fixtures::readBytes(path), bytes);
    QCOMPARE(entries(), QStringList{"song.mp3"}); // nothing left beside it

    // With room, the same write goes through, and the audio is the same bytes after it.
    QVERIFY(tag.PutIdTag(path));
    // The failed attempt left the title in the object, so the second write needed no new
    // assignment.
    const QByteArray written = fixtures::readBytes(path);
    // The audio is searched for instead of compared at a fixed place, because an ID3v2 tag that
    // grows in front moves it.
    QVERIFY(written.contains(fixtures::audioBytes(20000)));
    c_ID3 again;
    QVERIFY(again.GetIdTag(path));
    QCOMPARE(again.Title, QStringLiteral("A title longer than the old one"));
}

void Id3TagTest::theNewFileKeepsPermissions() {
    const QString path = song(fixtures::audioBytes(500));
    // stat() and chmod() take the name as bytes, so it is encoded the way Qt does for its own file
    // calls.
    const QByteArray native = QFile::encodeName(path);
    QCOMPARE(::chmod(native.constData(), 0640), 0);
    c_ID3 tag;
    tag.Title = "New";
    QVERIFY(tag.PutIdTag(path));
    struct stat info {};
    QCOMPARE(::stat(native.constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    // The last 128 bytes are the block: the marker "TAG" and the first three characters of the
    // title.
    QCOMPARE(fixtures::readBytes(path).right(128).left(6), QByteArray("TAGNew"));
}

void Id3TagTest::unusableFilesAreRefusedWithAReasonAndUnchanged_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable"); // GetIdTag could look at the file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << false << "no such file or folder";
    // 127 bytes, one less than the smallest file that could hold the block.
    QTest::newRow("shorter than a tag")
        << "short" << true << "it is shorter than a tag (128 bytes)";
    QTest::newRow("empty") << "empty" << true << "it is shorter than a tag (128 bytes)";
    QTest::newRow("read-only") << "readonly" << true << "it is read-only";
    // A new file renamed over one name would leave the other name with the old content.
    QTest::newRow("hard-linked") << "linked" << true
                                 << "it has other hard links, which a rewrite would part";
    QTest::newRow("folder") << "folder" << false << "it is a folder";
    QTest::newRow("FIFO") << "fifo" << false << "it is not a regular file";
}

void Id3TagTest::unusableFilesAreRefusedWithAReasonAndUnchanged() {
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(kind + ".mp3");
    QByteArray before;
    if (kind == "short" || kind == "readonly" || kind == "empty" || kind == "linked") {
        // Too short, empty, or for the read-only and the linked file a whole song with a tag that
        // can be read.
        before = kind == "short"   ? fixtures::audioBytes(127)
                 : kind == "empty" ? QByteArray()
                                   : fixtures::audioBytes(300) + tagBlock("Kept", "Band");
        QVERIFY(fixtures::writeBytes(path, before));
    } else if (kind == "folder") {
        // The inner folder makes it possible to see that the refused write left the content of the
        // folder alone.
        QVERIFY(QDir().mkpath(path + "/inner"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    if (kind == "readonly") {
        // No write bit is left for anybody. Root could open such a file for writing all the same,
        // so for root the refusal has to come from the permission bits.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    }
    if (kind == "linked") {
        // Both names now lead to one file, whose link count is two.
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(m_dir->filePath("other name.mp3")).constData()),
                 0);
    }

    c_ID3 tag;
    // A leftover text, to show that a read that fails or finds no tag empties the field.
    tag.Title = "was here";
    QCOMPARE(tag.GetIdTag(path), readable);
    QCOMPARE(tag.Title,
             kind == "readonly" || kind == "linked" ? QStringLiteral("Kept") : QString());

    // Set after the read, so that there is a change to write and the refusal is not just the case
    // where nothing needs doing.
    tag.Title = "New title";
    QVERIFY(!tag.PutIdTag(path));
    QCOMPARE(tag.LastError(), reason);
    // Created after the write attempt, so it reports the state that this left behind.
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
    if (kind == "linked") {
        // The other name must show the old bytes as well, since a write into the shared file would
        // change both.
        QCOMPARE(fixtures::readBytes(m_dir->filePath("other name.mp3")), before);
    }
}

void Id3TagTest::aSongThisUserMayNotWriteIsRefused() {
    // Root may write any file: the cases run as "nobody" in a child process then.
    const QByteArray bytes = fixtures::audioBytes(300) + tagBlock("Kept", "Band");
    const QString locked = song(bytes, QStringLiteral("locked.mp3")); // nobody may write it
    const QString theirs = song(bytes, QStringLiteral("theirs.mp3")); // only its owner may
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    // QTemporaryDir makes a folder for its owner alone. Opened to all, it lets the other user
    // reach the songs and create or rename files there, so a refusal must come from the song
    // itself.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
    const bool root = ::geteuid() == 0;
    // Reading is allowed to all, writing to the owner alone, which is root when the child process
    // is used.
    QCOMPARE(::chmod(QFile::encodeName(theirs).constData(), 0644), 0);

    // An empty result means that the write went through, which then fails the comparison with the
    // expected reason.
    const auto attempt = [](const QString& path) {
        c_ID3 tag;
        tag.GetIdTag(path);
        tag.Title = "New";
        return tag.PutIdTag(path) ? QString() : tag.LastError();
    };
    QStringList reasons;
    if (root) {
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        const pid_t child = ::fork();
        // The child leaves by _exit() on each path. Returning would carry on the test run a second
        // time, and a normal cleanup there would delete the folder the parent still uses.
        if (child == 0) {
            ::close(channel[0]);
            // The group goes first, because after giving up the user ID the process may no longer
            // change it. Exit codes 2 and 3 tell a failed change of user from a failed send.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            // Two reasons with a line break between them travel through the pipe; the parent
            // splits them at the same character.
            const QByteArray said = (attempt(locked) + u'\n' + attempt(theirs)).toUtf8();
            const bool sent =
                ::write(channel[1], said.constData(), size_t(said.size())) == said.size();
            ::_exit(sent ? 0 : 3);
        }
        ::close(channel[1]);
        QByteArray said;
        char buffer[256];
        ssize_t got;
        // read() returns 0 only when the last writing end is closed. The parent has closed its own
        // copy before this loop, as it would otherwise wait for ever.
        while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) {
            said.append(buffer, got);
        }
        ::close(channel[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Checked before the reasons are used, so a child that failed is reported as such.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        reasons = QString::fromUtf8(said).split(u'\n');
    } else {
        // Without root the files belong to this user, who may write theirs.mp3, so only the locked
        // one is tried.
        reasons = QStringList{attempt(locked)};
    }
    // value() gives an empty string for a missing entry, which fails the comparison instead of
    // reading past the list.
    QCOMPARE(reasons.value(0), QStringLiteral("it is read-only"));
    if (root) {
        // Its folder lets "nobody" rename a new file over it; the file itself does not.
        QCOMPARE(reasons.value(1), QStringLiteral("permission denied"));
    }
    QCOMPARE(fixtures::readBytes(locked), bytes);
    QCOMPARE(fixtures::readBytes(theirs), bytes);
    // The refused writes must leave no temporary file either, even though the folder allows
    // creating one.
    QCOMPARE(entries(), (QStringList{"locked.mp3", "theirs.mp3"}));
}

void Id3TagTest::cleanCrap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("trimmed") << "  a b  "
                             << "a b";
    // Only spaces are trimmed; a general trim would take the tabs as well.
    QTest::newRow("tabs stay") << "\ta\t"
                               << "\ta\t";
    // Each CR and LF is taken out, also in the middle, and nothing is put in its place.
    QTest::newRow("breaks removed") << "a\r\nb\nc\r"
                                    << "abc";
    QTest::newRow("backslashes removed") << "AC\\DC"
                                         << "ACDC";
    // The NULs at the end go, but the spaces they protected stay, unlike those at the very end of
    // a text.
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
    // The result has exactly the asked width: longer text loses its end, shorter text gets spaces.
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
                                             << "x live";
    QTest::newRow("another format's extension") << "/m/Song_Title.FLAC" << "Song Title";
    // A name that is not UTF-8 was most likely written on Windows, in its code page.
    QTest::newRow("bytes of a name that is not UTF-8")
        << media::PathText("/m/Caf\xE9 \x96 Live.mp3") << QStringLiteral("Caf\u00E9 \u2013 Live");
    // The spaces before ".mp3" and from underscores at the ends go too; a name with nothing
    // else gives what the title of a failure is.
    QTest::newRow("spaces at both ends") << "/m/ Spaces At Ends _.mp3"
                                         << "Spaces At Ends";
    QTest::newRow("nothing but the extension") << "/m/.mp3"
                                               << "Unknown";
    QTest::newRow("nothing but underscores") << "/m/__.MP3"
                                             << "Unknown";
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
    // The valid genre bytes are thus 0 to 147.
    QCOMPARE(genres.size(), 148);
    // The position in the list is the byte stored in a song, so a name inserted or moved would
    // change the genre of existing files. Spelling and letter case are compared exactly, odd ones
    // such as "Phychedelic" included.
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
