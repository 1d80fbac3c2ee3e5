#include "editor/EditorKeys.h"
#include "editor/EditorRows.h"
#include "editor/RowKey.h"
#include "editor/RowMarking.h"
#include "editor/SongRename.h"
#include "editor/SortToggle.h"
#include "editor/TextTools.h"
#include "editor/TitleScroll.h"
#include "tests/support/FileFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace editor;

class EditorRulesTest : public QObject {
    Q_OBJECT

private slots:
    void altAndALetterPressAButton_data();
    void altAndALetterPressAButton();
    void rowKeysGiveBackEveryPath_data();
    void rowKeysGiveBackEveryPath();
    void foreignKeyTextDecodesLeniently();
    void fileNameColumn_data();
    void fileNameColumn();
    void rowCellsNeverHoldTheSeparator();
    void cutToWidth_data();
    void cutToWidth();
    void playlistNameRule_data();
    void playlistNameRule();
    void untitledRowsAreFound();

    void marking_data();
    void marking();
    void sortAlternatesWhicheverColumn();

    void capitalize_data();
    void capitalize();
    void removeOddChars_data();
    void removeOddChars();
    void titleAndArtistFromName_data();
    void titleAndArtistFromName();
    void combine_data();
    void combine();
    void nameFilter_data();
    void nameFilter();

    void nameAfterApply_data();
    void nameAfterApply();
    void renameNeverReplacesAFile();
    void refusedRenameSaysWhy_data();
    void refusedRenameSaysWhy();
    void readOnlyIsCleared();

    void titleScroll();
};

// A key is the path as readable text, with a backslash, a percent sign and bytes that are not
// valid UTF-8 written as "%" and two capital hex digits. The rows after "utf-8" probe the ways in
// which bytes can look like UTF-8 and still be invalid.
void EditorRulesTest::rowKeysGiveBackEveryPath_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << QByteArray("/music/Song.mp3") << QStringLiteral("/music/Song.mp3");
    QTest::newRow("question mark")
        << QByteArray("/m/Who Are You?.mp3") << QStringLiteral("/m/Who Are You?.mp3");
    QTest::newRow("backslash") << QByteArray("/m/AC\\DC.mp3") << QStringLiteral("/m/AC%5CDC.mp3");
    // The percent sign has to be escaped too. Left alone, the name "100%5C" would decode to "100"
    // and a backslash, which is a different file.
    QTest::newRow("percent") << QByteArray("/m/100%5C.mp3") << QStringLiteral("/m/100%255C.mp3");
    // Valid sequences of two, three and four bytes stay as characters, so that ordinary foreign
    // names remain readable in the key.
    QTest::newRow("utf-8") << QByteArray("/m/Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3")
                           << QStringLiteral("/m/Café € 🎵.mp3");
    QTest::newRow("latin-1 byte") << QByteArray("/m/Caf\xe9.mp3")
                                  << QStringLiteral("/m/Caf%E9.mp3");
    // E2 announces three bytes but the path ends after two, so both are escaped one by one.
    QTest::newRow("cut sequence") << QByteArray("/m/a\xe2\x82") << QStringLiteral("/m/a%E2%82");
    // C0 AF is a two-byte spelling of "/", which strict UTF-8 forbids. Decoded as a character it
    // would come back as the single byte 2F and the path would have changed.
    QTest::newRow("overlong slash") << QByteArray("/m/\xc0\xaf") << QStringLiteral("/m/%C0%AF");
    // These bytes would give U+D800, half of a surrogate pair, which is not a character by itself.
    QTest::newRow("surrogate") << QByteArray("/m/\xed\xa0\x80") << QStringLiteral("/m/%ED%A0%80");
    // F4 90 80 80 would be U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF")
        << QByteArray("/m/\xf4\x90\x80\x80") << QStringLiteral("/m/%F4%90%80%80");
    QTest::newRow("empty") << QByteArray() << QString();
}

void EditorRulesTest::rowKeysGiveBackEveryPath() {
    QFETCH(QByteArray, path);
    QFETCH(QString, key);
    QCOMPARE(EncodeRowKey(path), key);
    // Rows use the backslash to separate their cells, so a key holding one would break up into
    // further cells.
    QVERIFY(!EncodeRowKey(path).contains(QLatin1Char('\\')));
    // Decoding starts from the key in the table and not from the encoder's result, so an error
    // made alike in both directions still shows.
    QCOMPARE(DecodeRowKey(key), path);
}

void EditorRulesTest::foreignKeyTextDecodesLeniently() {
    // A "%" that does not start an escape stays as it is rather than losing bytes.
    QCOMPARE(DecodeRowKey(QStringLiteral("/m/100%")), QByteArray("/m/100%"));
    // "%zz" has no hex digits and "%4" has just one, so neither is an escape.
    QCOMPARE(DecodeRowKey(QStringLiteral("/m/%zz%4")), QByteArray("/m/%zz%4"));
    // The encoder would leave "A" and "b" as they are, yet a well-formed escape is decoded
    // whatever byte it gives: hex 41 is "A" and hex 62 is "b".
    QCOMPARE(DecodeRowKey(QStringLiteral("/m/%41%62")), QByteArray("/m/Ab"));
}

void EditorRulesTest::fileNameColumn_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("keepExtension");
    QTest::addColumn<QString>("column");
    QTest::newRow("scan") << QByteArray("/m/Song.mp3") << false << QStringLiteral("Song");
    QTest::newRow("upper-case extension")
        << QByteArray("/m/Song.MP3") << false << QStringLiteral("Song");
    QTest::newRow("multiple selection")
        << QByteArray("/m/Song.mp3") << true << QStringLiteral("Song.mp3");
    QTest::newRow("no folder") << QByteArray("a.mp3") << false << QStringLiteral("a");
    // Two characters are fewer than an extension takes, and the column is then empty instead of
    // showing "ab".
    QTest::newRow("short name") << QByteArray("/m/ab") << false << QString();
    // The expected text comes from QFile::decodeName because a lone E9 byte has no fixed spelling
    // as text; the column has to agree with Qt's own decoding.
    QTest::newRow("not utf-8") << QByteArray("/m/Caf\xe9.mp3") << false
                               << QFile::decodeName("Caf\xe9");
}

void EditorRulesTest::fileNameColumn() {
    QFETCH(QByteArray, path);
    QFETCH(bool, keepExtension);
    QFETCH(QString, column);
    QCOMPARE(FileNameColumn(path, keepExtension), column);
}

// A backslash inside a cell is swapped for a look-alike character. That leaves the two separators
// as the only real backslashes, so splitting gives three cells whatever the tags contain.
void EditorRulesTest::rowCellsNeverHoldTheSeparator() {
    const QString row =
        RowText(QStringLiteral("AC\\DC"), QStringLiteral("T\\1"), QStringLiteral("A"));
    QCOMPARE(row.split(QLatin1Char('\\')).size(), 3);
    QCOMPARE(row, QStringLiteral("AC") + QChar(kShownBackslash) + QStringLiteral("DC\\T") +
                      QChar(kShownBackslash) + QStringLiteral("1\\A"));
    // Empty cells keep their separators, so a cell's position in the row does not depend on which
    // others are filled.
    QCOMPARE(RowText(QString(), QString(), QString()), QStringLiteral("\\\\"));
}

void EditorRulesTest::cutToWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width"); // every UTF-16 unit is 10 wide
    QTest::addColumn<QString>("shown");
    // Three letters take exactly 30, and a text as wide as its column is not cut.
    QTest::newRow("fits") << QStringLiteral("abc") << 30.0 << QStringLiteral("abc");
    // Three letters take 30 and a fourth would need 40, which is more than 35.
    QTest::newRow("cut at the end") << QStringLiteral("abcdef") << 35.0 << QStringLiteral("abc");
    QTest::newRow("nothing fits") << QStringLiteral("abc") << 5.0 << QString();
    // An emoji is a pair of UTF-16 units, so the whole text is 60 wide. A width of 50 has room for
    // five units, but the fifth would be half of the second emoji; the cut goes back to four
    // units.
    QTest::newRow("emoji goes whole")
        << QStringLiteral("ab\U0001F3B5\U0001F3B5") << 50.0 << QStringLiteral("ab\U0001F3B5");
    // There is room for one unit of the pair, and half an emoji must not be shown, so nothing is
    // left.
    QTest::newRow("emoji alone") << QStringLiteral("\U0001F3B5") << 15.0 << QString();
}

void EditorRulesTest::cutToWidth() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QString, shown);
    // The width comes from a function passed in, which makes the result independent of the fonts
    // installed and needs no window.
    QCOMPARE(CutToWidth(text, width, [](const QString& cut) { return 10.0 * cut.size(); }), shown);
}

void EditorRulesTest::playlistNameRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("plain") << QStringLiteral("/p/list") << QStringLiteral("/p/list.m3u");
    QTest::newRow("has it") << QStringLiteral("/p/list.m3u") << QStringLiteral("/p/list.m3u");
    // The extension is recognised in either case, and the name then stays as chosen instead of
    // being put in small letters.
    QTest::newRow("upper case") << QStringLiteral("/p/LIST.M3U") << QStringLiteral("/p/LIST.M3U");
    // A name shorter than the extension must not upset the comparison of its end.
    QTest::newRow("two letters") << QStringLiteral("ab") << QStringLiteral("ab.m3u");
    QTest::newRow("only the extension") << QStringLiteral(".m3u") << QStringLiteral(".m3u");
    // The name contains ".m3u" but does not end in it, so the extension is still added.
    QTest::newRow("other extension") << QStringLiteral("a.m3u8") << QStringLiteral("a.m3u8.m3u");
}

void EditorRulesTest::playlistNameRule() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(PlaylistFileName(chosen), saved);
}

// The title is the second cell of a row, and one row without a title is enough for the answer to
// be true.
void EditorRulesTest::untitledRowsAreFound() {
    QVERIFY(!HasUntitledRow({QStringLiteral("a\\Title\\Artist\\key")}));
    // A title made of spaces counts as missing. The first row has a title, so this also shows that
    // the search goes on past it.
    QVERIFY(HasUntitledRow({QStringLiteral("a\\Title\\x\\k"), QStringLiteral("b\\   \\x\\k")}));
    QVERIFY(HasUntitledRow({QStringLiteral("b\\\\Artist\\k")}));
    // Without a separator there is no title cell at all, and such a row is not reported.
    QVERIFY(!HasUntitledRow({QStringLiteral("only one cell")}));
    QVERIFY(!HasUntitledRow({}));
}

void EditorRulesTest::capitalize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("capitalized");
    // Takes plain literals and decodes them as UTF-8, which the accented row needs.
    const auto row = [](const char* name, const char* text, const char* capitalized) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(capitalized);
    };
    row("small words", "THE LORD OF THE RINGS", "The Lord of the Rings");
    // "the" is a small word, but at the very start it gets its capital; the second "the" does not.
    row("first word always", "the end of the world", "The End of the World");
    // The comma does not hide the small word: "of," is still treated as "of".
    row("small word with comma", "best of, the rest", "Best of, the Rest");
    row("empty", "", "");
    // With a space in front, "the" no longer counts as the first word and stays small.
    row("leading space", " the end", " the End");
    row("double space", "a  b", "A  B");
    // Just the first character of a word is raised. Here that is the bracket, so the "b" behind it
    // stays small.
    row("digits and signs", "99 red (balloons)", "99 Red (balloons)");
    // Words are parted by spaces alone; a letter after a hyphen, an apostrophe or a slash is
    // inside a word.
    row("hyphen slash apostrophe", "rock-n-roll don't a/b", "Rock-n-roll Don't A/b");
    row("accented", "ÉCOLE été", "École Été");
}

void EditorRulesTest::capitalize() {
    QFETCH(QString, text);
    QFETCH(QString, capitalized);
    QCOMPARE(CapitalizeText(text), capitalized);
}

void EditorRulesTest::removeOddChars_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // The odd characters vanish without leaving a gap, while an underscore turns into a space.
    QTest::newRow("braces and plus")
        << QStringLiteral("{Live}+Remix_2") << QStringLiteral("LiveRemix 2");
    QTest::newRow("hyphen stays") << QStringLiteral("A - B") << QStringLiteral("A - B");
    QTest::newRow("all odd") << QStringLiteral("~<>{}+=/\\?") << QString();
    // The ends are trimmed after the underscores have become spaces. The other way round the
    // result would be "a" with two spaces on each side.
    QTest::newRow("underscores at the ends") << QStringLiteral("__a__") << QStringLiteral("a");
    // The trailing space goes and the leading tab stays, so QString::trimmed, which strips both,
    // would not pass here.
    QTest::newRow("tab is not a space") << QStringLiteral("\ta ") << QStringLiteral("\ta");
}

void EditorRulesTest::removeOddChars() {
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(RemoveOddChars(text), cleaned);
}

// A sign divides the name into artist and title when it occurs exactly once. If neither the hyphen
// nor the underscore does, the whole name becomes the title and the artist is "Unknown".
void EditorRulesTest::titleAndArtistFromName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::newRow("hyphen") << QStringLiteral("Artist-Title") << QStringLiteral("Artist")
                            << QStringLiteral("Title");
    QTest::newRow("spaced hyphen") << QStringLiteral("The Band - A Song")
                                   << QStringLiteral("The Band") << QStringLiteral("A Song");
    QTest::newRow("two hyphens") << QStringLiteral("A-B-C") << QStringLiteral("Unknown")
                                 << QStringLiteral("A-B-C");
    // The two hyphens rule the hyphen out, so the single underscore divides the name and the
    // hyphens stay in the artist.
    QTest::newRow("two hyphens, one underscore")
        << QStringLiteral("A-B-C_D") << QStringLiteral("A-B-C") << QStringLiteral("D");
    // With no sign to divide at, the underscores are shown as spaces in the title.
    QTest::newRow("two underscores")
        << QStringLiteral("Some_Band_Song") << QStringLiteral("Unknown")
        << QStringLiteral("Some Band Song");
    QTest::newRow("extension dropped")
        << QStringLiteral("Track.MP3") << QStringLiteral("Unknown") << QStringLiteral("Track");
    // The hyphen does divide this name, so the artist is the empty text before it and not
    // "Unknown".
    QTest::newRow("empty artist part")
        << QStringLiteral("-Title") << QString() << QStringLiteral("Title");
}

void EditorRulesTest::titleAndArtistFromName() {
    QFETCH(QString, name);
    QFETCH(QString, artist);
    QFETCH(QString, title);
    const TitleAndArtist found = TitleAndArtistFromName(name);
    QCOMPARE(found.artist, artist);
    QCOMPARE(found.title, title);
}

void EditorRulesTest::combine_data() {
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name"); // "-" for nothing
    QTest::newRow("both") << QStringLiteral(" A ") << QStringLiteral("T") << QStringLiteral("A-T");
    QTest::newRow("no title") << QStringLiteral("A") << QString() << QStringLiteral("A-");
    QTest::newRow("no artist") << QString() << QStringLiteral("T") << QStringLiteral("-T");
    // Blanks are trimmed before the check, so two spaces count as no artist; with both parts empty
    // there is no name at all.
    QTest::newRow("blank") << QStringLiteral("  ") << QString() << QStringLiteral("-");
}

void EditorRulesTest::combine() {
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, name);
    const std::optional<QString> combined = CombineName(artist, title);
    if (name == QLatin1String("-")) {
        QVERIFY(!combined);
    } else {
        QCOMPARE(combined.value_or(QStringLiteral("<none>")), name);
    }
}

void EditorRulesTest::nameFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("forbidden") << QStringLiteral("a\\/<>:*|?b") << QStringLiteral("ab");
    // Unlike RemoveOddChars, this filter lets braces through.
    QTest::newRow("quote and odd stay")
        << QStringLiteral("\"x\" {y}") << QStringLiteral("\"x\" {y}");
    QTest::newRow("plain") << QStringLiteral("Who Are You") << QStringLiteral("Who Are You");
}

void EditorRulesTest::nameFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(FilterFileName(typed), kept);
}

void EditorRulesTest::nameAfterApply_data() {
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QString>("box"); // as the user left it
    QTest::addColumn<QByteArray>("newName");
    const auto row = [](const char* name, const QByteArray& oldName, const QString& box,
                        const QByteArray& newName) {
        QTest::newRow(name) << oldName << box << newName;
    };
    // Untouched: the name stays byte for byte, whatever the box could show of it.
    row("untouched", "Song.mp3", "Song", "Song.mp3");
    row("untouched, extension in capitals", "Upper.MP3", "Upper", "Upper.MP3");
    row("untouched, no .mp3 extension", "a.wav", "a.wav", "a.wav");
    row("untouched, dots in the name", "My.Song.v2.mp3", "My.Song.v2", "My.Song.v2.mp3");
    row("untouched, question mark shown without", "Who?.MP3", "Who", "Who?.MP3");
    row("untouched, backslash shown without", "a\\b.mp3", "ab", "a\\b.mp3");
    row("untouched, not utf-8", "Caf\xe9.MP3", QFile::decodeName("Caf\xe9"), "Caf\xe9.MP3");
    row("untouched, spaces at the ends", " song .mp3", " song ", " song .mp3");
    // Emptied: the old name, not a hidden file named ".mp3".
    row("emptied", "a.mp3", "", "a.mp3");
    row("emptied, extension in capitals", "Upper.MP3", "", "Upper.MP3");
    row("only spaces left", "a.mp3", "   ", "a.mp3");
    row("only the extension typed", "a.mp3", " .MP3", "a.mp3");
    // Typed: trimmed, and given the file's own extension when it has none.
    row("typed", "a.mp3", "b", "b.mp3");
    row("typed with spaces", "a.mp3", "  b  ", "b.mp3");
    row("typed, the file's extension in capitals", "Upper.MP3", "Lower", "Lower.MP3");
    row("typed with the extension in capitals", "Upper.MP3", "Lower.MP3", "Lower.MP3");
    row("typed with the extension in small letters", "Upper.MP3", "Lower.mp3", "Lower.mp3");
    row("typed with the extension, file in small letters", "a.mp3", "b.MP3", "b.MP3");
    row("typed for a .wav file", "a.wav", "b", "b.wav");
    row("typed for a .flac file", "a.FLAC", "b", "b.FLAC");
    row("typed with the .flac file's extension", "a.flac", "b.Flac", "b.Flac");
    row("typed with dots", "a.mp3", "My.Song.v3", "My.Song.v3.mp3");
    row("typed with another extension", "a.mp3", "x.ogg", "x.ogg.mp3");
    row("typed, ending in mp3 without a dot", "a.mp3", "remp3", "remp3.mp3");
    row("edited, not utf-8 before", "Caf\xe9.mp3", QStringLiteral("Café"), "Caf\xc3\xa9.mp3");
}

void EditorRulesTest::nameAfterApply() {
    QFETCH(QByteArray, oldName);
    QFETCH(QString, box);
    QFETCH(QByteArray, newName);
    QCOMPARE(NewNameBytes(oldName, box), newName);
}

void EditorRulesTest::renameNeverReplacesAFile() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QVERIFY(fixtures::writeBytes(folder + "a.mp3", "A"));
    QVERIFY(fixtures::writeBytes(folder + "B.MP3", "B"));

    // The file system may well tell b.mp3 from B.MP3, but names that differ just in case count as
    // the same name here.
    QCOMPARE(RenameSong(folder, "a.mp3", "b.mp3").result, RenameResult::NameTaken);
    const RenameOutcome taken = RenameSong(folder, "a.mp3", "B.MP3");
    QCOMPARE(taken.result, RenameResult::NameTaken);
    // The message is given "b.mp3" as the wanted name and still ends in "B.MP3": the name in the
    // way comes from the outcome.
    QCOMPARE(
        RenameFailureText("a.mp3", "b.mp3", taken),
        QStringLiteral("a.mp3 could not be renamed to b.mp3: its folder already holds B.MP3."));
    QCOMPARE(fixtures::readBytes(dir.filePath("B.MP3")), QByteArray("B"));
    QCOMPARE(fixtures::readBytes(dir.filePath("a.mp3")), QByteArray("A"));

    QCOMPARE(RenameSong(folder, "a.mp3", "a.mp3").result, RenameResult::Unchanged);
    // The one name that matches "A.mp3" regardless of case is the file being renamed, which must
    // not block itself.
    QCOMPARE(RenameSong(folder, "a.mp3", "A.mp3").result, RenameResult::Renamed); // its own name
    QCOMPARE(fixtures::readBytes(dir.filePath("A.mp3")), QByteArray("A"));
    QCOMPARE(RenameSong(folder, "A.mp3", "c\xe9.mp3").result, RenameResult::Renamed);
    // The new name is checked by its bytes, so the answer does not hang on how Qt decodes E9.
    QVERIFY(QFileInfo::exists(QFile::decodeName(folder)) &&
            ::access(folder + "c\xe9.mp3", R_OK) == 0);
    const RenameOutcome gone = RenameSong(folder, "gone.mp3", "x.mp3");
    QCOMPARE(gone.result, RenameResult::Failed);
    QCOMPARE(gone.reason, QString::fromLocal8Bit(::strerror(ENOENT)));
    QCOMPARE(RenameSong(folder, "B.MP3", "sub/x.mp3").result, RenameResult::Failed);
    QVERIFY(::access(folder + "B.MP3", R_OK) == 0);
    QCOMPARE(RenameSong(folder, "c\xe9.mp3", "A.mp3").result, RenameResult::Renamed);
    QCOMPARE(fixtures::readBytes(dir.filePath("A.mp3")), QByteArray("A"));
    // A.mp3 and B.MP3 are all that is left, so no rename left a second copy or a helper file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void EditorRulesTest::refusedRenameSaysWhy_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("reason");
    const QString denied = QString::fromLocal8Bit(::strerror(EACCES));
    // Mode 0555 lets the folder be listed but not changed, so looking for a clash works and the
    // rename itself is refused.
    QTest::newRow("folder not writable") << 0555 << denied;
    // Mode 0333 would allow the rename but not the listing. Without the listing a clash in other
    // letter case cannot be ruled out, so the rename has to fail with its own reason.
    QTest::newRow("folder not readable")
        << 0333 << QStringLiteral("its folder cannot be read (%1)").arg(denied);
}

// Root may write anywhere: the rename runs in a child that is "nobody" when the test is root.
void EditorRulesTest::refusedRenameSaysWhy() {
    QFETCH(int, folderMode);
    QFETCH(QString, reason);
    // Under /tmp, which "nobody" may pass through (a private TMPDIR might not be).
    QTemporaryDir dir(QStringLiteral("/tmp/quizotune-rename-XXXXXX"));
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // The song is written before the mode changes, since mode 0555 would refuse a new file.
    QVERIFY(fixtures::writeBytes(folder + "a.mp3", "A"));
    QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The groups go first and the user last: once the user id is given up, the process may no
        // longer change its groups. Exit status 2 keeps a failed switch apart from a wrong
        // outcome, which gives 1.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const RenameOutcome outcome = RenameSong(folder, "a.mp3", "b.mp3");
        // A failed check in the child would be recorded in the child's own copy of the test, so
        // the verdict travels as the exit status. Leaving by _exit also keeps the child from
        // running the destructor that removes the parent's folder.
        const bool right = outcome.result == RenameResult::Failed && outcome.reason == reason;
        if (!right) {
            ::fprintf(stderr, "reason: %s\n", qPrintable(outcome.reason));
        }
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The folder gets its rights back before the child's result is checked, so it can be listed
    // below and removed even when a check fails.
    QVERIFY(::chmod(folder.constData(), 0700) == 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(fixtures::listNames(folder), QList<QByteArray>{"a.mp3"});
}

void EditorRulesTest::readOnlyIsCleared() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("r.mp3"));
    QVERIFY(fixtures::writeBytes(path, "R"));
    QVERIFY(::chmod(path.constData(), 0444) == 0);
    QVERIFY(ClearReadOnly(path));
    struct stat info {};
    QVERIFY(::stat(path.constData(), &info) == 0);
    // Write permission returns for the owner alone: 0444 becomes 0644, not 0666.
    QCOMPARE(int(info.st_mode & 0777), 0644);
    QVERIFY(!ClearReadOnly(path + ".missing"));
}

// Start takes the text's width and then the area's, and answers whether the title has to scroll. A
// text that fits is centred instead, here at (241 - 200) / 2 = 20.5.
void EditorRulesTest::titleScroll() {
    TitleScroll scroll;
    QVERIFY(!scroll.Start(200, 241));
    QCOMPARE(TitleScroll::CentredX(200, 241), 20.5);
    QVERIFY(!scroll.Start(241, 241)); // exactly as wide still fits

    QVERIFY(scroll.Start(10, 5));
    QCOMPARE(scroll.x, 0);
    QList<int> xs;
    // The fourth step would take x from -9 to -12, beyond the text's width of 10, so x becomes 5,
    // the width of the area. Seven ticks show one such return and the steps after it.
    for (int tick = 0; tick < 7; ++tick) {
        scroll.Step();
        xs << scroll.x;
    }
    // Left by 3 a tick; below -10 it re-enters at the area's right edge.
    QCOMPARE(xs, (QList<int>{-3, -6, -9, 5, 2, -1, -4}));
}

void EditorRulesTest::marking_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("lastSelected");
    QTest::addColumn<int>("redraws");
    QTest::addColumn<QStringList>("removals"); // "removed lines > selected after", per Remove
    // A list of 10 rows. Steps, as the editor hands them on: "N" the selection moved to line
    // N, "sN" with Shift held, "cN" with Ctrl, "bN" with both; "remove" (the selected line is
    // the last one moved to); "sortN" a sort that took the selected row to line N; "loadN" a
    // new list of N rows; "addN" N rows added.
    const auto row = [](const char* name, const char* steps, QList<int> marked, int last,
                        int redraws, QStringList removals = {}) {
        QTest::newRow(name) << QString::fromLatin1(steps) << marked << last << redraws << removals;
    };
    row("the first selection marks nothing", "s3", {}, 3, 0);
    row("shift marks down to the click", "3 s6", {3, 4, 5, 6}, 6, 1);
    row("shift marks up to the click", "6 s3", {3, 4, 5, 6}, 3, 1);
    row("shift again marks from the last click alone", "1 s3 s5", {3, 4, 5}, 5, 2);
    row("a plain click clears the marks", "3 s6 1", {}, 1, 2);
    row("plain clicks over no marks redraw nothing", "3 5 7", {}, 7, 0);
    row("ctrl adds the line left behind", "2 c5 c7", {2, 5}, 7, 2);
    row("shift, then ctrl twice", "1 s3 c5 c7", {1, 2, 3, 5}, 7, 3);
    row("shift and ctrl add a range to the marks", "1 c3 b6", {1, 3, 4, 5, 6}, 6, 2);
    row("the same line again changes nothing", "3 s6 s6", {3, 4, 5, 6}, 6, 1);
    row("remove takes the marks and the selection", "2 c5 c7 remove", {}, 7, 2, {"7 5 2 > 6"});
    row("a click after a removal marks from the same line number", "3 c6 remove s2",
        {2, 3, 4, 5, 6}, 2, 2, {"6 3 > 6"});
    row("removing the last rows selects the last left", "8 s9 remove", {}, 9, 1, {"9 8 > 7"});
    row("remove without marks takes the selected row", "4 remove", {}, 4, 0, {"4 > 4"});
    row("removing every row", "0 s9 remove", {}, 9, 1, {"9 8 7 6 5 4 3 2 1 0 > 0"});
    row("a sort clears the marks and marks from the moved row", "1 s3 sort7 s8", {7, 8}, 8, 3);
    row("a sort without marks redraws nothing", "1 sort4", {}, 4, 0);
    row("a load forgets the last selection", "1 s3 load5 s2", {}, 2, 1);
    row("added rows keep the marks", "1 s3 add5 b12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12,
        2);
}

void EditorRulesTest::marking() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, marked);
    QFETCH(int, lastSelected);
    QFETCH(int, redraws);
    QFETCH(QStringList, removals);

    RowMarking marking;
    int lineCount = 10;
    int selected = 0;
    int drawn = 0;
    QStringList removed;
    marking.Restart(lineCount);
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const auto number = [&step](qsizetype from) { return step.mid(from).toInt(); };
        if (step == QLatin1String("remove")) {
            const RowMarking::Removal removal = marking.TakeRemoval(selected, lineCount);
            QStringList lines;
            for (const int line : removal.lines) {
                lines << QString::number(line);
            }
            removed << lines.join(QLatin1Char(' ')) + QStringLiteral(" > ") +
                           QString::number(removal.selectedAfter);
            lineCount -= int(removal.lines.size());
            selected = removal.selectedAfter;
            marking.Clear(lineCount);
        } else if (step.startsWith(QLatin1String("sort"))) {
            selected = number(4);
            if (marking.AnyMarked()) {
                marking.Clear(lineCount);
                ++drawn;
            }
            marking.SetLastSelected(selected);
        } else if (step.startsWith(QLatin1String("load"))) {
            lineCount = number(4);
            selected = 0;
            marking.Restart(lineCount);
        } else if (step.startsWith(QLatin1String("add"))) {
            lineCount += number(3);
            marking.Grow(lineCount);
        } else {
            const QChar kind = step.front();
            const HeldKeys keys{kind == u's' || kind == u'b', kind == u'c' || kind == u'b'};
            selected = kind.isDigit() ? number(0) : number(1);
            if (marking.Mark(selected, keys, lineCount)) {
                ++drawn;
            }
            marking.SetLastSelected(selected);
        }
    }

    QList<int> marks;
    for (int line = -1; line <= lineCount; ++line) {
        if (marking.IsMarked(line)) {
            marks << line;
        }
    }
    QCOMPARE(marks, marked);
    QCOMPARE(marking.AnyMarked(), !marked.isEmpty());
    QCOMPARE(marking.LastSelected(), lastSelected);
    QCOMPARE(drawn, redraws);
    QCOMPARE(removed, removals);
}

void EditorRulesTest::sortAlternatesWhicheverColumn() {
    // The list's modes: 0 ascending, 2 descending. The toggle knows no column, so a click on
    // another column takes the next order too.
    SortToggle toggle;
    QList<int> modes;
    for (int click = 0; click < 5; ++click) {
        modes << toggle.Next();
    }
    QCOMPARE(modes, (QList<int>{0, 2, 0, 2, 0}));
}

void EditorRulesTest::altAndALetterPressAButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("button");
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << int(EditorButton::AddFile);
    QTest::newRow("Alt+D") << int(Qt::Key_D) << alt << int(EditorButton::AddDirectory);
    QTest::newRow("Alt+R") << int(Qt::Key_R) << alt << int(EditorButton::Remove);
    QTest::newRow("Alt+E") << int(Qt::Key_E) << alt << int(EditorButton::Edit);
    QTest::newRow("Alt+P") << int(Qt::Key_P) << alt << int(EditorButton::Play);
    QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << int(EditorButton::Save);
    QTest::newRow("Alt+L") << int(Qt::Key_L) << alt << int(EditorButton::Load);
    QTest::newRow("Alt+X") << int(Qt::Key_X) << alt << int(EditorButton::Exit);
    QTest::newRow("Alt+Shift+S") << int(Qt::Key_S) << int(alt | Qt::ShiftModifier)
                                 << int(EditorButton::Save);
    QTest::newRow("S alone, a letter for the list")
        << int(Qt::Key_S) << 0 << int(EditorButton::None);
    QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << int(alt | Qt::ControlModifier)
                                << int(EditorButton::None);
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << alt << int(EditorButton::None);
}

void EditorRulesTest::altAndALetterPressAButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, button);
    QCOMPARE(int(ButtonForKey(key, Qt::KeyboardModifiers(modifiers))), button);
}

// The guiless main creates a QCoreApplication, so a test that needs a widget or a font cannot be
// added here.
QTEST_GUILESS_MAIN(EditorRulesTest)
#include "test_editor_rules.moc"
