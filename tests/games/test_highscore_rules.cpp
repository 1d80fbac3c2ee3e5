#include "../support/FileFixtures.h"
#include "HighScoreLines.h"
#include "games/HighScoreFile.h"
#include "games/HighScoreTable.h"
#include "games/NameDialog.h"
#include "games/ScoreRanking.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using games::HighScoreTable;
using games::RankedScore;

namespace {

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
    for (int place = 0; place < HighScoreTable::Size; ++place) {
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
    void badFileIsDeletedEvenReadOnly();
    void failedSaveLeavesOldTableWhole();
};

void HighScoreRulesTest::entryCheckSumsBytesAndWraps_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("check");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("blank entry") << QByteArray("Blank0") << 536u; // 66+108+97+110+107+48
    QTest::newRow("byte above 127 counts as itself") << QByteArray("\xE9") << 233u;
    // 256 x 255 = 65280 stays; the 257th byte passes 65521 and takes it down: 65535 - 65521.
    QTest::newRow("passing the threshold") << QByteArray(257, '\xFF') << 14u;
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
    QTest::newRow("Windows-1252 names") << entryLines("J\xF6rg\x92s", "5") + blankEntries(9) << true
                                        << QString::fromUtf8("J\u00F6rg\u2019s");
    QTest::newRow("check with spaces")
        << QByteArray("Ann\r\n7\r\n 340 \r\n") + blankEntries(9) << true << "Ann";

    QTest::newRow("empty") << QByteArray() << false << "";
    QTest::newRow("29 lines") << good.left(good.lastIndexOf("536\r\n")) << false << "";
    QTest::newRow("score digit edited")
        << QByteArray(good).replace("120000", "920000") << false << "";
    QTest::newRow("name edited") << QByteArray(good).replace("Ann", "Bob") << false << "";
    QTest::newRow("edited last entry")
        << entryLines("Ann", "120000") + blankEntries(8) + "Blank\r\n1\r\n536\r\n"
        << false << "";
    QTest::newRow("check not a number")
        << QByteArray("Ann\r\n7\r\nabc\r\n") + blankEntries(9) << false << "";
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
        QCOMPARE(table->at(0).name, firstName);
        QCOMPARE(table->at(0).isNew, false);
        QCOMPARE(table->at(9), games::HighScoreEntry());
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
    QCOMPARE(read->at(3).name, name);
}

void HighScoreRulesTest::placeGoesBelowEqualScores_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("place");
    QTest::newRow("zero") << 0 << -1;
    QTest::newRow("negative") << -5 << -1;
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
    for (int i = 0; i < HighScoreTable::Size; ++i) {
        names << table.at(i).name + '=' + table.at(i).scoreText;
        marks << table.at(i).isNew;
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
}

void HighScoreRulesTest::typedNameIsTrimmedOrBlank() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(f_High::NameFromEntry(typed), name);
}

void HighScoreRulesTest::badFileIsDeletedEvenReadOnly() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H1.dat"));
    QVERIFY(fixtures::writeBytes(path, entryLines("Ann", "9") + blankEntries(8)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QCOMPARE(games::LoadHighScores(path), HighScoreTable());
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
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    HighScoreTable best = better;
    best.Insert(0, QStringLiteral("Bob"), 9000);
    const bool saved100 = games::SaveHighScores(path, best);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(!saved100);
    QCOMPARE(fixtures::readBytes(path), better.ToBytes());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"H1.dat"});
}

QTEST_GUILESS_MAIN(HighScoreRulesTest)
#include "test_highscore_rules.moc"
