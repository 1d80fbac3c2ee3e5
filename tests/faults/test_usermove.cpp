#include "FaultStage.h"

#include "FileFixtures.h"
#include "games/HighScoreFile.h"
#include "games/HighScoreTable.h"
#include "host/UserData.h"

#include <QDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

faults::Stage gStage;

games::HighScoreTable tableOf(const QString& name, int score) {
    games::HighScoreTable table;
    table.Insert(0, name, score);
    table.Insert(1, name + QStringLiteral(" again"), score / 2);
    return *games::HighScoreTable::FromBytes(table.ToBytes()); // as a file gives it back
}

// Sets a file's modification time to so many seconds from now.
bool age(const QString& path, int seconds) {
    const struct timespec times[2] = {{std::time(nullptr) + seconds, 0},
                                      {std::time(nullptr) + seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

enum There { Nothing, OlderTable, SameAgeTable, NewerTable, Folder };

} // namespace

Q_DECLARE_METATYPE(There)
Q_DECLARE_METATYPE(host::MoveResult)

// High scores an older version kept in the program folder, moved into the user's folder at a
// first start; run as a user who is not root, so that a read-only folder is one.
class UserMoveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(gStage.refusal.isEmpty(), qPrintable(gStage.refusal.join(QStringLiteral("; "))));
        QVERIFY(!faults::IgnoresPermissions());
    }
    void init() {
        m_old = QString::fromLocal8Bit(gStage.work) + QStringLiteral("/program");
        m_new = QString::fromLocal8Bit(gStage.work) + QStringLiteral("/user");
        QVERIFY(QDir().mkpath(m_old + QStringLiteral("/PlayList")));
        QVERIFY(QDir().mkpath(m_new + QStringLiteral("/PlayList")));
    }
    void cleanup() {
        faults::RemoveTree(QFile::encodeName(m_old));
        faults::RemoveTree(QFile::encodeName(m_new));
    }

    void scoresSurviveTheMove_data();
    void scoresSurviveTheMove();
    void playlistsMoveAndShippedOnesStay();

private:
    QString m_old;
    QString m_new;
};

void UserMoveTest::scoresSurviveTheMove_data() {
    QTest::addColumn<There>("there");
    QTest::addColumn<bool>("oldWritable");
    QTest::addColumn<bool>("newWritable");
    QTest::addColumn<host::MoveResult>("result");
    QTest::addColumn<bool>("oldTableThere"); // the new place then holds the old table
    QTest::addColumn<bool>("oldFileStays");

    using R = host::MoveResult;
    QTest::newRow("nothing there: moved") << Nothing << true << true << R::Moved << true << false;
    QTest::newRow("old folder read-only: copied")
        << Nothing << false << true << R::Copied << true << true;
    QTest::newRow("an older table there: the newer replaces it")
        << OlderTable << true << true << R::Moved << true << false;
    QTest::newRow("an older table there, old folder read-only")
        << OlderTable << false << true << R::Copied << true << true;
    QTest::newRow("a table as new there: kept")
        << SameAgeTable << true << true << R::Kept << false << true;
    QTest::newRow("a newer table there: kept")
        << NewerTable << true << true << R::Kept << false << true;
    QTest::newRow("a folder there: nothing changes")
        << Folder << true << true << R::Failed << false << true;
    QTest::newRow("new folder read-only: nothing changes")
        << Nothing << true << false << R::Failed << false << true;
}

void UserMoveTest::scoresSurviveTheMove() {
    QFETCH(There, there);
    QFETCH(bool, oldWritable);
    QFETCH(bool, newWritable);
    QFETCH(host::MoveResult, result);
    QFETCH(bool, oldTableThere);
    QFETCH(bool, oldFileStays);

    const QString from = m_old + QStringLiteral("/H1.dat");
    const QString to = m_new + QStringLiteral("/H1.dat");
    const games::HighScoreTable old = tableOf(QStringLiteral("Ann"), 240000);
    const games::HighScoreTable mine = tableOf(QStringLiteral("Bob"), 120000);
    QVERIFY(games::SaveHighScores(from, old));
    QVERIFY(age(from, -60));
    if (there == Folder) {
        QVERIFY(QDir().mkdir(to));
    } else if (there != Nothing) {
        QVERIFY(games::SaveHighScores(to, mine));
        QVERIFY(age(to, there == OlderTable ? -3600 : there == SameAgeTable ? -60 : 0));
    }
    const QByteArray oldBytes = fixtures::readBytes(from);
    QVERIFY(::chmod(QFile::encodeName(m_old).constData(), oldWritable ? 0755 : 0555) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_new).constData(), newWritable ? 0755 : 0555) == 0);

    const host::MoveOutcome outcome =
        host::MoveUserFile(QFile::encodeName(from), QFile::encodeName(to));
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.reason.isEmpty(), result != host::MoveResult::Failed);
    QCOMPARE(QFile::exists(from), oldFileStays);
    if (oldFileStays) {
        QCOMPARE(fixtures::readBytes(from), oldBytes);
    }
    if (there != Folder && (oldTableThere || there != Nothing)) {
        QCOMPARE(games::LoadHighScores(to), oldTableThere ? old : mine);
    } else {
        QVERIFY(there == Folder ? QFileInfo(to).isDir() : !QFile::exists(to));
    }

    // The next start changes nothing: a copy is as new as what it was copied from.
    if (result != host::MoveResult::Failed) {
        const QByteArray before = fixtures::readBytes(to);
        const QStringList problems = host::MoveUserFiles(m_old, m_new, {});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(fixtures::readBytes(to), before);
        QCOMPARE(QFile::exists(from), oldFileStays);
    } else {
        const QStringList problems = host::MoveUserFiles(m_old, m_new, {});
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(from) && problems[0].contains(outcome.reason),
                 qPrintable(problems[0]));
    }
}

void UserMoveTest::playlistsMoveAndShippedOnesStay() {
    const QString oldLists = m_old + QStringLiteral("/PlayList/");
    const QString newLists = m_new + QStringLiteral("/PlayList/");
    QVERIFY(fixtures::writeBytes(oldLists + "Quick.m3u", "#EXTM3U\r\nquick\r\n"));
    QVERIFY(fixtures::writeBytes(oldLists + "Mine.m3u", "#EXTM3U\r\nmine\r\n"));
    QVERIFY(fixtures::writeBytes(oldLists + "Demo.m3u", "#EXTM3U\r\ndemo\r\n"));
    QVERIFY(fixtures::writeBytes(oldLists + ".Mine.m3u.quizotune-a1B2c3", "killed"));
    QVERIFY(games::SaveHighScores(m_old + QStringLiteral("/H2.dat"), tableOf("Cy", 35000)));

    QCOMPARE(host::MoveUserFiles(m_old, m_new, {QStringLiteral("Demo.m3u")}), QStringList());
    QCOMPARE(fixtures::listNames(QFile::encodeName(newLists)),
             (QList<QByteArray>{"Mine.m3u", "Quick.m3u"}));
    QCOMPARE(fixtures::readBytes(newLists + "Mine.m3u"), QByteArray("#EXTM3U\r\nmine\r\n"));
    QCOMPARE(fixtures::listNames(QFile::encodeName(oldLists)),
             (QList<QByteArray>{".Mine.m3u.quizotune-a1B2c3", "Demo.m3u"}));
    QCOMPARE(games::LoadHighScores(m_new + QStringLiteral("/H2.dat")), tableOf("Cy", 35000));
    QVERIFY(!QFile::exists(m_old + QStringLiteral("/H2.dat")));
}

int main(int argc, char** argv) {
    gStage = faults::PrepareStage("usermove", 0);
    QCoreApplication app(argc, argv);
    UserMoveTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    if (failures == 0) {
        faults::RemoveTree(gStage.work);
    }
    return failures;
}

#include "test_usermove.moc"
