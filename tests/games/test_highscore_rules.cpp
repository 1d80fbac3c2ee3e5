#include "../support/FileFixtures.h"
#include "HighScoreLines.h"
#include "games/HighScoreFile.h"
#include "games/HighScoreTable.h"
#include "games/PlayerName.h"
#include "games/ScoreRanking.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using games::HighScoreTable;
using games::RankedScore;

namespace {

// The check 536 is written out instead of computed, which keeps the expected file independent of
// the code under test. Ten entries give 30 lines and 150 bytes.
QByteArray blankEntries(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += "Blank\r\n0\r\n536\r\n";
    }
    return bytes;
}

// A table with the scores 1000, 900, ..., 100 from first place down.
HighScoreTable stepTable() {
    HighScoreTable table;
    for (int place = 0; place < HighScoreTable::kSize; ++place) {
        table.Insert(place, QStringLiteral("P%1").arg(place), 1000 - 100 * place);
    }
    return table;
}

} // namespace

class HighScoreRulesTest : public QObject {
    Q_OBJECT

private slots:
    void entryCheckSumsBytesAndWraps_data();
    void entryCheckSumsBytesAndWraps();
    void blankTableWritesThirtyLines();
    void readingKeepsGoodFilesAndRefusesBadOnes_data();
    void readingKeepsGoodFilesAndRefusesBadOnes();
    void writtenTableReadsBackByteForByte();
    void placeGoesBelowEqualScores_data();
    void placeGoesBelowEqualScores();
    void insertMovesEntriesAndMarksDown();
    void rankingIsStableHighestFirst_data();
    void rankingIsStableHighestFirst();
    void typedNameIsTrimmedOrBlank_data();
    void typedNameIsTrimmedOrBlank();
    void playerNameIsTrimmedCutOrTheDefault_data();
    void playerNameIsTrimmedCutOrTheDefault();
    void rankingCallsPlayersByTheirNames();
    void nameBoxTakesWhatTheFileCanKeep_data();
    void nameBoxTakesWhatTheFileCanKeep();
    void badFileIsDeletedEvenReadOnly();
    void failedSaveLeavesOldTableWhole();
    void readerTakesOnlyABoundedRegularFile_data();
    void readerTakesOnlyABoundedRegularFile();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void saveRemovesLeftoversOfKilledSaves();
};

void HighScoreRulesTest::entryCheckSumsBytesAndWraps_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("check");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("blank entry") << QByteArray("Blank0") << 536u; // 66+108+97+110+107+48
    // As a signed char 0xE9 would be -23; the sum has to take it as 233.
    QTest::newRow("byte above 127 counts as itself") << QByteArray("\xE9") << 233u;
    // 256 x 255 = 65280 stays; the 257th byte passes 65521 and takes it down: 65535 - 65521.
    QTest::newRow("passing the threshold") << QByteArray(257, '\xFF') << 14u;
    // 65521 ones reach the threshold without passing it, so nothing is taken off: the rule is
    // greater than, not greater or equal.
    QTest::newRow("exactly the threshold stays") << QByteArray(65521, '\x01') << 65521u;
}

void HighScoreRulesTest::entryCheckSumsBytesAndWraps() {
    QFETCH(QByteArray, text);
    QFETCH(uint, check);
    QCOMPARE(HighScoreTable::EntryCheck(text), check);
}

void HighScoreRulesTest::blankTableWritesThirtyLines() {
    const QByteArray bytes = HighScoreTable().ToBytes();
    QCOMPARE(bytes, blankEntries(10));
    QCOMPARE(bytes.count("\r\n"), 30);
}

void HighScoreRulesTest::readingKeepsGoodFilesAndRefusesBadOnes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("firstName");

    const QByteArray good = entryLines("Ann", "120000") + blankEntries(9);
    QTest::newRow("good") << good << true << "Ann";
    QByteArray lineFeeds = good;
    lineFeeds.replace("\r\n", "\n");
    QTest::newRow("lone line feeds") << lineFeeds << true << "Ann";
    QTest::newRow("last line end missing") << good.chopped(2) << true << "Ann";
    QTest::newRow("lines past thirty ignored") << good + "junk\r\n" << true << "Ann";
    // 0xF6 is ö and 0x92 the typographic apostrophe; a reader taking the bytes as UTF-8 or Latin-1
    // would get another name.
    QTest::newRow("Windows-1252 names") << entryLines("J\xF6rg\x92s", "5") + blankEntries(9) << true
                                        << QString::fromUtf8("J\u00F6rg\u2019s");
    // The bytes of "Ann7" sum to 65+110+110+55 = 340, and the number still counts with spaces
    // around it.
    QTest::newRow("check with spaces")
        << QByteArray("Ann\r\n7\r\n 340 \r\n") + blankEntries(9) << true << "Ann";

    QTest::newRow("empty") << QByteArray() << false << "";
    // Dropping the last check line leaves the tenth entry incomplete, and then the whole table is
    // refused.
    QTest::newRow("29 lines") << good.left(good.lastIndexOf("536\r\n")) << false << "";
    // Turning the 1 into a 9 raises the sum by 8 while the check line stays as it was.
    QTest::newRow("score digit edited")
        << QByteArray(good).replace("120000", "920000") << false << "";
    QTest::newRow("name edited") << QByteArray(good).replace("Ann", "Bob") << false << "";
    // "Blank1" sums to 537, so one wrong entry in the last place refuses the nine good ones as
    // well.
    QTest::newRow("edited last entry")
        << entryLines("Ann", "120000") + blankEntries(8) + "Blank\r\n1\r\n536\r\n"
        << false << "";
    QTest::newRow("check not a number")
        << QByteArray("Ann\r\n7\r\nabc\r\n") + blankEntries(9) << false << "";
    // An empty name and score sum to 0, but an empty check line is not taken for 0.
    QTest::newRow("check empty") << QByteArray("\r\n\r\n\r\n") + blankEntries(9) << false << "";
    QTest::newRow("negative check")
        << QByteArray("Ann\r\n7\r\n-340\r\n") + blankEntries(9) << false << "";
}

void HighScoreRulesTest::readingKeepsGoodFilesAndRefusesBadOnes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QString, firstName);
    const std::optional<HighScoreTable> table = HighScoreTable::FromBytes(bytes);
    QCOMPARE(table.has_value(), accepted);
    if (table) {
        QCOMPARE(table->At(0).name, firstName);
        QCOMPARE(table->At(0).isNew, false);
        QCOMPARE(table->At(9), games::HighScoreEntry());
    }
}

void HighScoreRulesTest::writtenTableReadsBackByteForByte() {
    HighScoreTable table = stepTable();
    // Windows-1252, one byte each: the typographic quotes and the euro sign too.
    const QString name = QString::fromUtf8("\u00C5sa \u201C\u20AC\u201D \u00FF");
    table.Insert(3, name, 850);
    const QByteArray bytes = table.ToBytes();
    QVERIFY(bytes.startsWith(entryLines("P0", "1000")));
    QVERIFY(bytes.contains(entryLines("\xC5sa \x93\x80\x94 \xFF", "850")));
    const std::optional<HighScoreTable> read = HighScoreTable::FromBytes(bytes);
    QVERIFY(read);
    QCOMPARE(read->ToBytes(), bytes);
    QCOMPARE(read->At(3).name, name);
}

void HighScoreRulesTest::placeGoesBelowEqualScores_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("place");
    QTest::newRow("zero") << 0 << -1;
    QTest::newRow("negative") << -5 << -1;
    // The lowest score in stepTable is 100 and a tie goes below it, which would be an eleventh
    // place; -1 means no place.
    QTest::newRow("equal to the tenth") << 100 << -1;
    QTest::newRow("one above the tenth") << 101 << 9;
    QTest::newRow("equal to the third goes below it") << 800 << 3;
    QTest::newRow("between first and second") << 950 << 1;
    QTest::newRow("above all") << 1001 << 0;
    QTest::newRow("largest") << std::numeric_limits<int>::max() << 0;
}

void HighScoreRulesTest::placeGoesBelowEqualScores() {
    QFETCH(int, score);
    QFETCH(int, place);
    QCOMPARE(stepTable().PlaceFor(score), place);
    // Blank entries score 0: anything above takes first place, while 0 ties all ten and finds no
    // room.
    QCOMPARE(HighScoreTable().PlaceFor(score), score > 0 ? 0 : -1);
}

void HighScoreRulesTest::insertMovesEntriesAndMarksDown() {
    HighScoreTable table = stepTable(); // every entry marked new by Insert
    const std::optional<HighScoreTable> loaded = HighScoreTable::FromBytes(table.ToBytes());
    QVERIFY(loaded);
    table = *loaded; // marks cleared, as after loading a file
    table.Insert(2, QStringLiteral("Ann"), 850);
    table.Insert(0, QStringLiteral("Bob"), 2000);
    QStringList names;
    QList<bool> marks;
    for (int i = 0; i < HighScoreTable::kSize; ++i) {
        names << table.At(i).name + '=' + table.At(i).scoreText;
        marks << table.At(i).isNew;
    }
    QCOMPARE(names, QStringList({"Bob=2000", "P0=1000", "P1=900", "Ann=850", "P2=800", "P3=700",
                                 "P4=600", "P5=500", "P6=400", "P7=300"}));
    QCOMPARE(marks,
             QList<bool>({true, false, false, true, false, false, false, false, false, false}));
}

void HighScoreRulesTest::rankingIsStableHighestFirst_data() {
    QTest::addColumn<QList<qint32>>("scores");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("three players")
        << QList<qint32>{0, 100, 300, 200} << QStringList{"Player 2", "Player 3", "Player 1"};
    QTest::newRow("ties keep player order")
        << QList<qint32>{0, 5, 5, 7, 5}
        << QStringList{"Player 3", "Player 1", "Player 2", "Player 4"};
    QTest::newRow("index 0 is not a player") << QList<qint32>{999, 1} << QStringList{"Player 1"};
    QTest::newRow("no players") << QList<qint32>{0} << QStringList{};
    QTest::newRow("reverse order of eight")
        << QList<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8}
        << QStringList{"Player 8", "Player 7", "Player 6", "Player 5",
                       "Player 4", "Player 3", "Player 2", "Player 1"};
}

void HighScoreRulesTest::rankingIsStableHighestFirst() {
    QFETCH(QList<qint32>, scores);
    QFETCH(QStringList, order);
    const QList<qint32> before = scores;
    const QList<RankedScore> ranked = games::RankPlayers(scores);
    QStringList labels;
    for (const RankedScore& entry : ranked) {
        labels << entry.label;
        // "Player " is 7 characters, so the rest of the label is the number, which is also the
        // player's index in scores.
        QCOMPARE(entry.score, scores.at(entry.label.mid(7).toInt()));
    }
    QCOMPARE(labels, order);
    QCOMPARE(scores, before);
}

void HighScoreRulesTest::typedNameIsTrimmedOrBlank_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Ann"
                           << "Ann";
    QTest::newRow("surrounding spaces") << "  Ann Lee  "
                                        << "Ann Lee";
    QTest::newRow("empty") << ""
                           << "Blank";
    QTest::newRow("only spaces") << "     "
                                 << "Blank";
    QTest::newRow("tab and spaces around one letter") << "\t X  "
                                                      << "X";
}

void HighScoreRulesTest::typedNameIsTrimmedOrBlank() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(games::NameFromEntry(typed), name);
}

void HighScoreRulesTest::playerNameIsTrimmedCutOrTheDefault_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Ann" << 1 << "Ann";
    QTest::newRow("surrounding spaces") << "  Ann Lee\t " << 2 << "Ann Lee";
    QTest::newRow("empty: the player's number") << "" << 3 << "Player 3";
    QTest::newRow("only spaces") << "   " << 8 << "Player 8";
    QTest::newRow("the default typed") << "Player 2" << 2 << "Player 2";
    QTest::newRow("15 letters kept") << "ABCDEFGHIJKLMNO" << 1 << "ABCDEFGHIJKLMNO";
    QTest::newRow("longer: cut to 15") << "ABCDEFGHIJKLMNOPQ" << 1 << "ABCDEFGHIJKLMNO";
    QTest::newRow("cut where a space falls: no space at the end")
        << "Maximilian Thomas" << 1 << "Maximilian Thom";
    QTest::newRow("space at the cut") << "Anna Katharina Lee" << 1 << "Anna Katharina";
}

void HighScoreRulesTest::playerNameIsTrimmedCutOrTheDefault() {
    QFETCH(QString, typed);
    QFETCH(int, player);
    QFETCH(QString, name);
    QCOMPARE(games::PlayerNameFromEntry(typed, player), name);
}

void HighScoreRulesTest::rankingCallsPlayersByTheirNames() {
    // Player 3 beyond the names given keeps the default; equal scores keep player order.
    const QList<RankedScore> ranked =
        games::RankPlayers({0, 100, 300, 100}, {QStringLiteral("Ann"), QStringLiteral("Bo")});
    QCOMPARE(ranked, QList<RankedScore>({{"Bo", 300}, {"Ann", 100}, {"Player 3", 100}}));
}

void HighScoreRulesTest::nameBoxTakesWhatTheFileCanKeep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("storable");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("plain letters and spaces") << "Ann Lee 2" << true;
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("Zoë Müller") << true;
    QTest::newRow("the code page's own 0x80-0x9F") << QString::fromUtf8("O’Neil 5€ – “x”") << true;
    QTest::newRow("a letter outside it") << QString::fromUtf8("Łukasz") << false;
    QTest::newRow("CJK") << QString::fromUtf8("李") << false;
    QTest::newRow("carriage return") << "Ann\rLee" << false;
    QTest::newRow("line feed") << "Ann\n" << false;
    QTest::newRow("tab") << "\tAnn" << false;
    QTest::newRow("C1 control") << QString(QChar(0x85)) << false;
}

void HighScoreRulesTest::nameBoxTakesWhatTheFileCanKeep() {
    QFETCH(QString, text);
    QFETCH(bool, storable);
    QCOMPARE(games::IsStorableName(text), storable);
}

void HighScoreRulesTest::badFileIsDeletedEvenReadOnly() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H1.dat"));
    // One entry and eight blanks make 27 lines, three too few for a table.
    QVERIFY(fixtures::writeBytes(path, entryLines("Ann", "9") + blankEntries(8)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QCOMPARE(games::LoadHighScores(path), HighScoreTable());
    // Being read-only does not keep it: on Unix, removing a file takes write permission on the
    // folder, not on the file.
    QVERIFY(!QFile::exists(path));
    // Missing: blank, and nothing made.
    QCOMPARE(games::LoadHighScores(path), HighScoreTable());
    QVERIFY(!QFile::exists(path));
}

void HighScoreRulesTest::failedSaveLeavesOldTableWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H1.dat"));
    const HighScoreTable old = stepTable();
    QVERIFY(games::SaveHighScores(path, old));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner)); // replaced all the same
    HighScoreTable better = old;
    better.Insert(0, QStringLiteral("Ann"), 5000);
    QVERIFY(games::SaveHighScores(path, better));
    QCOMPARE(fixtures::readBytes(path), better.ToBytes());

    // A disk that fills up part-way: files may grow to 100 bytes only, so the write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    // At its default action SIGXFSZ would end the process; ignored, it lets a write past the limit
    // fail with an error that the save can report.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The table to be written takes 145 bytes. The soft limit alone is lowered, so the process may
    // raise it again up to the untouched hard limit.
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    HighScoreTable best = better;
    best.Insert(0, QStringLiteral("Bob"), 9000);
    // The result is kept until the limit is restored: a failing QVERIFY returns from the slot, and
    // the small limit would then stay in force for later tests.
    const bool saved100 = bool(games::SaveHighScores(path, best));
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(!saved100);
    // A file overwritten in place would now be cut short; one that is replaced at the end still
    // holds the last table saved.
    QCOMPARE(fixtures::readBytes(path), better.ToBytes());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"H1.dat"});
}

namespace {

// What stands at the path when the table is loaded. AtTheBound and TooBig differ by one byte, and
// LinkToBad is a link to a cut-off, read-only table in another folder.
enum class Entry { Regular, AtTheBound, TooBig, Fifo, LinkToZero, Folder, Missing, LinkToBad };

// What LoadHighScores makes of the path, read in a child process so that a read that waits for
// ever or grows without end fails the test instead of stopping it: 1 for the step table, 0
// for a blank one.
int loadedInChild(const QString& path) {
    const pid_t child = ::fork();
    // The child has to leave by _exit, as returning would run the remaining tests a second time in
    // it. It compares bytes for the step table, because stepTable's entries are marked new and
    // loaded ones are not. Exit code 2 means neither of the two tables.
    if (child == 0) {
        const HighScoreTable table = games::LoadHighScores(path);
        ::_exit(table.ToBytes() == stepTable().ToBytes() ? 1 : table == HighScoreTable() ? 0 : 2);
    }
    // Polls up to 1000 times 10 ms, about 10 seconds. WNOHANG makes waitpid return 0 at once while
    // the child is still running.
    for (int waited = 0; waited < 1000; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A child ended by a signal gives -1, which matches no expected value.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        QThread::msleep(10);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -2; // hung
}

// lstat describes a link itself and not what it leads to. 0 means nothing was found, since an
// existing entry has type bits in its mode.
mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

} // namespace

void HighScoreRulesTest::readerTakesOnlyABoundedRegularFile_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("loaded"); // 1 the table, 0 blank
    QTest::addColumn<bool>("deleted");
    QTest::newRow("regular file") << int(Entry::Regular) << 1 << false;
    QTest::newRow("at the bound") << int(Entry::AtTheBound) << 1 << false;
    // A regular file, or a link to one, is deleted when its content is refused; a FIFO, a device
    // or a folder loads as blank but stays.
    QTest::newRow("past the bound") << int(Entry::TooBig) << 0 << true;
    QTest::newRow("FIFO") << int(Entry::Fifo) << 0 << false;
    QTest::newRow("link to /dev/zero") << int(Entry::LinkToZero) << 0 << false;
    QTest::newRow("folder") << int(Entry::Folder) << 0 << false;
    QTest::newRow("missing") << int(Entry::Missing) << 0 << false;
    QTest::newRow("link to a bad read-only table") << int(Entry::LinkToBad) << 0 << true;
}

void HighScoreRulesTest::readerTakesOnlyABoundedRegularFile() {
    QFETCH(int, entry);
    QFETCH(int, loaded);
    QFETCH(bool, deleted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H1.dat"));
    const QString target = dir.filePath(QStringLiteral("kept/scores"));
    const QByteArray table = stepTable().ToBytes();
    switch (Entry(entry)) {
    case Entry::Regular:
        QVERIFY(fixtures::writeBytes(path, table));
        break;
    case Entry::AtTheBound:
    case Entry::TooBig: {
        // Lines past the thirtieth do not count; the size alone decides.
        const qint64 size = games::kMaxHighScoreFileBytes + (Entry(entry) == Entry::TooBig);
        QVERIFY(fixtures::writeBytes(path, table + QByteArray(size - table.size(), '\n')));
        break;
    }
    case Entry::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Entry::LinkToZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Entry::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case Entry::Missing:
        break;
    case Entry::LinkToBad:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept")));
        QVERIFY(fixtures::writeBytes(target, table.left(100)));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        QVERIFY(QFile::link(target, path));
        break;
    }
    const mode_t before = modeOf(path);
    QCOMPARE(loadedInChild(path), loaded);
    QCOMPARE(modeOf(path), deleted ? 0 : before);
    if (Entry(entry) == Entry::LinkToBad) {
        // Only the link went: what it led to keeps its bytes and its permissions.
        QCOMPARE(modeOf(target) & 07777, mode_t(0444));
        QCOMPARE(fixtures::readBytes(target), table.left(100));
    }
}

void HighScoreRulesTest::saveRefusesWhatIsNotAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("link to a device") << "device"
                                      << "it is not a regular file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
    QTest::newRow("broken link") << "broken"
                                 << "it is a link to nothing";
}

void HighScoreRulesTest::saveRefusesWhatIsNotAFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H1.dat"));
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
        // A write to /dev/null would succeed and keep nothing, so the refusal cannot come from a
        // write error.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), path));
    }
    const mode_t before = modeOf(path);
    const host::FileOutcome saved = games::SaveHighScores(path, stepTable());
    QVERIFY(!saved);
    QCOMPARE(saved.reason, reason);
    QCOMPARE(modeOf(path), before);
    // Hidden brings in dot files, and System brings in FIFOs and broken links, so a temporary file
    // left by the refused save would show up here.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"H1.dat"});
}

void HighScoreRulesTest::saveRemovesLeftoversOfKilledSaves() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath(QStringLiteral("H1.dat"));
    QVERIFY(fixtures::writeBytes(path, HighScoreTable().ToBytes()));
    // What killed saves leave: QSaveFile's "H1.dat.XXXXXX" (six random letters of both cases)
    // and our own.
    const QStringList leftovers{"H1.dat.AbcDef", "H1.dat.qWERTY", ".H1.dat.quizotune-a1B2c3"};
    // Look-alikes that are not: other lengths, a digit, another table, a word of one case (a
    // copy the user made), a folder, a link.
    const QStringList kept{"H1.dat.aBcdE",  "H1.dat.aBcdefg", "H1.dat.aBc1ef",
                           "H2.dat.aBcdef", "H1.dat.backup",  "H1.dat.BACKUP"};
    for (const QString& name : leftovers + kept) {
        QVERIFY(fixtures::writeBytes(folder.filePath(name), "partial"));
    }
    // This name and the link's end in six letters of mixed case, as a leftover's does; being a
    // folder and a link is what keeps them.
    QVERIFY(folder.mkdir(QStringLiteral("H1.dat.FolDer")));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("H1.dat.backup")),
                        folder.filePath(QStringLiteral("H1.dat.LinKed"))));

    QVERIFY(games::SaveHighScores(path, stepTable()));
    QCOMPARE(fixtures::readBytes(path), stepTable().ToBytes());
    QStringList expected = kept + QStringList{"H1.dat", "H1.dat.FolDer", "H1.dat.LinKed"};
    expected.sort();
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDir::Name),
             expected);
    // LinKed leads to this file, so its content also shows that nothing was written through the
    // link.
    QCOMPARE(fixtures::readBytes(folder.filePath(QStringLiteral("H1.dat.backup"))),
             QByteArray("partial"));
}

// Runs without a GUI application: f_High is used for its static name rule alone, and no window is
// made.
QTEST_GUILESS_MAIN(HighScoreRulesTest)
#include "test_highscore_rules.moc"
