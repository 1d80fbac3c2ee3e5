/*
 * Checks the host layer's helpers that need no window: rounding, program file lookup, stored
 * settings, random numbers, the single-instance lock, window placement and the fatal file error.
 * Qt Test runs initTestCase first, then the test slots in the order declared, calling a slot once
 * per row where a slot of the same name ending in _data fills a table. The temporary folder and
 * the lock folder variable set up at the start are shared state, so a test that changes the
 * environment puts it back. Lock cases that could block run in a forked child, whose exit status
 * carries the result to the parent.
 */
#include "ScriptedInteraction.h"
#include "host/InstanceLock.h"
#include "host/ProgramFolder.h"
#include "host/Random.h"
#include "host/Rounding.h"
#include "host/ScreenPlace.h"
#include "host/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

class HostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void programFilesMatchAnyLetterCase_data();
    void programFilesMatchAnyLetterCase();
    void settingsKeepEachApplicationApart();
    void seededRandomRepeatsAndStaysBelowOne();
    void clockSeedingRepeatsUnderAFrozenClock();
    void secondInstanceIsRefusedUntilTheFirstEnds();
    void lockFolderIsTheUsersOwn_data();
    void lockFolderIsTheUsersOwn();
    void lockFolderIgnoresTheSession();
    void onlyARunningCopyRefusesTheLock_data();
    void onlyARunningCopyRefusesTheLock();
    void windowKeepsItsCloseButtonOnTheScreen_data();
    void windowKeepsItsCloseButtonOnTheScreen();
    void fatalFileErrorNamesTheFileAndExits();

private:
    // Serves as program folder and holds the lock folder for the whole run; the directory is
    // deleted when the test object is destroyed.
    QTemporaryDir m_folder;
};

void HostTest::initTestCase() {
    // From here on QStandardPaths answers with test locations, so paths taken from it do not lead
    // to the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    // Must be set before a default-constructed InstanceLock is used, so that a copy of the program
    // running on the same desktop cannot disturb the tests.
    qputenv("QUIZOTUNE_LOCK_DIR", m_folder.filePath("run").toLocal8Bit());
    QDir(m_folder.path()).mkpath("run");
    QDir(m_folder.path()).mkpath("Images");
    // Opening for writing creates an empty file, which is enough because only its name is looked
    // up. The upper-case spelling on disk is what the lookup has to find.
    QFile(m_folder.filePath("Images/BFF.BMP")).open(QIODevice::WriteOnly);
    host::SetProgramFolder(m_folder.path());
}

void HostTest::roundsHalvesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<long long>("rounded");
    // 2.5 and 3.5 lie exactly between two integers and are exact in binary, so they are true ties:
    // 2.5 goes down to 2 and 3.5 up to 4.
    QTest::newRow("half down to even") << 2.5 << 2LL;
    QTest::newRow("half up to even") << 3.5 << 4LL;
    QTest::newRow("negative half") << -2.5 << -2LL;
    QTest::newRow("negative odd half") << -1.5 << -2LL;
    // Not a tie, so the nearest integer wins and evenness plays no part; 2.51 likewise goes to the
    // odd 3.
    QTest::newRow("below half") << 2.49 << 2LL;
    QTest::newRow("above half") << 2.51 << 3LL;
    QTest::newRow("zero half") << 0.5 << 0LL;
}

void HostTest::roundsHalvesToEven() {
    QFETCH(double, value);
    QFETCH(long long, rounded);
    QCOMPARE(host::RoundHalfEven(value), rounded);
}

void HostTest::programFilesMatchAnyLetterCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("other case") << "Images\\bff.bmp"
                                << "Images/BFF.BMP";
    QTest::newRow("leading separator") << "\\Images\\BFF.BMP"
                                       << "Images/BFF.BMP";
    QTest::newRow("forward slashes") << "images/Bff.Bmp"
                                     << "Images/BFF.BMP";
    // With no file to match, the backslash still becomes a slash, but the letters stay as the
    // caller wrote them.
    QTest::newRow("missing keeps the name") << "Images\\Nothing.bmp"
                                            << "Images/Nothing.bmp";
}

void HostTest::programFilesMatchAnyLetterCase() {
    QFETCH(QString, name);
    QFETCH(QString, resolved);
    QCOMPARE(host::ProgramFile(name), m_folder.filePath(resolved));
}

void HostTest::settingsKeepEachApplicationApart() {
    // The same section and key are written under two application names; the second write must not
    // replace the first. The value with a space must come back whole.
    host::SaveSetting("Quizotune", "Dirs", "Mp3Dir", "/music/a b");
    host::SaveSetting("Temp", "Dirs", "Mp3Dir", "other");
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Mp3Dir", "x"), QString("/music/a b"));
    QCOMPARE(host::GetSetting("Temp", "Dirs", "Mp3Dir", "x"), QString("other"));
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Missing", "fallback"), QString("fallback"));
}

void HostTest::seededRandomRepeatsAndStaysBelowOne() {
    host::Random first;
    host::Random second;
    first.Seed(42);
    second.Seed(42);
    for (int i = 0; i < 1000; ++i) {
        // Each call moves a generator on, so the value is drawn once and kept; the two generators
        // then stay in step through all 1000 rounds.
        const double value = first.Rnd();
        QCOMPARE(second.Rnd(), value);
        QVERIFY(value >= 0.0 && value < 1.0);
    }
    // Index(3) includes its upper bound, so four values are possible. With 2000 draws from a fixed
    // seed each must turn up, and a 4 would make the sets differ.
    QSet<int> indices;
    for (int i = 0; i < 2000; ++i) {
        indices.insert(first.Index(3));
    }
    QCOMPARE(indices, (QSet<int>{0, 1, 2, 3}));
}

void HostTest::clockSeedingRepeatsUnderAFrozenClock() {
    ScopedInteraction user;
    user->frozenSecondsSinceMidnight = 3600.25;
    // Each call starts a new generator and seeds it twice from the clock, with two draws after
    // each seeding. The list holds four values: 0 and 1 follow the first seeding, 2 and 3 the
    // second.
    auto draws = [] {
        host::Random generator;
        QList<double> values;
        for (int seeding = 0; seeding < 2; ++seeding) {
            generator.Randomize();
            values << generator.Rnd() << generator.Rnd();
        }
        return values;
    };
    const QList<double> first = draws();
    QCOMPARE(draws(), first);
    QVERIFY(first[0] != first[2]); // a second seeding in the same tick still draws anew
    // A hundredth of a second is enough to change the sequence.
    user->frozenSecondsSinceMidnight = 3600.26;
    QVERIFY(draws() != first);
}

void HostTest::secondInstanceIsRefusedUntilTheFirstEnds() {
    // Held by pointer so that the first lock can be released in the middle of the test.
    auto first = std::make_unique<host::InstanceLock>();
    QVERIFY(!first->PrevInstance());
    // The temporary is destroyed at the end of the statement, and its going must leave the first
    // lock in place.
    QVERIFY(host::InstanceLock().PrevInstance());
    first.reset();
    QVERIFY(!host::InstanceLock().PrevInstance());
}

void HostTest::lockFolderIsTheUsersOwn_data() {
    QTest::addColumn<QString>("runtime"); // the user's folder under the runtime root
    QTest::addColumn<QString>("temp");    // "quizotune-UID" under the temporary root
    QTest::addColumn<bool>("otherUser");  // the folders were made by another user
    QTest::addColumn<QString>("chosen");  // "runtime", "temp" or "" for none
    QTest::newRow("the user's runtime folder") << "0700"
                                               << "" << false << "runtime";
    QTest::newRow("no runtime folder: one made") << ""
                                                 << "" << false << "temp";
    QTest::newRow("the one made before") << ""
                                         << "0700" << false << "temp";
    // A folder with mode 0777 is passed over although it belongs to the user, and the search goes
    // on to the temporary root.
    QTest::newRow("runtime folder others write in") << "0777"
                                                    << "" << false << "temp";
    // An unsuitable folder under the temporary root is refused, not repaired, and there is no
    // further place to try.
    QTest::newRow("temp folder others may read") << ""
                                                 << "0755" << false << "";
    QTest::newRow("temp folder is a link") << ""
                                           << "link" << false << "";
    QTest::newRow("temp folder is a file") << ""
                                           << "file" << false << "";
    QTest::newRow("another user's folders") << "0700"
                                            << "0700" << true << "";
}

void HostTest::lockFolderIsTheUsersOwn() {
    QFETCH(QString, runtime);
    QFETCH(QString, temp);
    QFETCH(bool, otherUser);
    QFETCH(QString, chosen);
    QTemporaryDir roots;
    QDir(roots.path()).mkpath("run/user");
    QDir(roots.path()).mkpath("tmp");
    QDir(roots.path()).mkpath("elsewhere");
    // Another user's folders are ours as seen by a user of another id.
    const uid_t uid = ::getuid() + (otherUser ? 1 : 0);
    // The folder names end in the id passed to ChooseLockFolder, so for the other-user row both
    // folders exist under the expected names and only their owner is wrong.
    const QString runtimePath = roots.filePath("run/user/" + QString::number(uid));
    const QString tempPath = roots.filePath("tmp/quizotune-" + QString::number(uid));
    const auto make = [](const QString& path, const QString& how) {
        if (how == "link") {
            // For a path in tmp the target resolves to the existing "elsewhere" folder, so
            // following the link would find a real directory; the row turns on the link itself.
            QVERIFY(QFile::link(QFileInfo(path).path() + "/../elsewhere", path));
        } else if (how == "file") {
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        } else if (!how.isEmpty()) {
            QVERIFY(QDir().mkdir(path));
            // The text is read as octal. The mode is set separately because mkdir is subject to
            // the umask, which would commonly turn 0777 into 0755.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), how.toUInt(nullptr, 8)), 0);
        }
    };
    make(runtimePath, runtime);
    make(tempPath, temp);

    const host::LockFolder folder =
        host::ChooseLockFolder(roots.filePath("run/user"), roots.filePath("tmp"), uid);
    const QString expected = chosen == "runtime" ? runtimePath : chosen == "temp" ? tempPath : "";
    QCOMPARE(folder.path, expected);
    if (chosen.isEmpty()) {
        // When no folder is chosen, the problem text has to name the folder that was turned down.
        QVERIFY2(folder.problem.contains(tempPath), qPrintable(folder.problem));
    } else if (chosen == "temp") {
        struct stat info {};
        // lstat does not follow links, so a link in place of the folder would fail the directory
        // check below.
        QCOMPARE(::lstat(QFile::encodeName(tempPath).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
    }
}

void HostTest::lockFolderIgnoresTheSession() {
    const QByteArray chosen = qgetenv("QUIZOTUNE_LOCK_DIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    // Without this override InstanceLockFolder has to choose for itself, which is what the two
    // calls below compare.
    qunsetenv("QUIZOTUNE_LOCK_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const host::LockFolder without = host::InstanceLockFolder();
    qputenv("XDG_RUNTIME_DIR", m_folder.path().toLocal8Bit());
    qputenv("TMPDIR", m_folder.path().toLocal8Bit());
    const host::LockFolder with = host::InstanceLockFolder();
    // The environment is restored before the checks, because a failing check returns at once and
    // would leave the later tests with the changed values.
    qputenv("QUIZOTUNE_LOCK_DIR", chosen);
    qputenv("XDG_RUNTIME_DIR", runtime);
    temp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temp);

    QVERIFY2(!without.path.isEmpty(), qPrintable(without.problem));
    QCOMPARE(with.path, without.path);
    QVERIFY(!with.path.startsWith(m_folder.path()));
}

namespace {

// The state in which a starting copy finds the lock file or its folder; the test below builds it
// on disk before the child looks.
enum class LockSetup {
    Free,
    HeldByRunningCopy,
    LeftByKilledCopy,
    LeftInReadOnlyFolder,
    CutOff,
    MissingFolder,
    ReadOnlyFolder,
    LockIsFolder,
    LockIsFifo,
    LockLinksToZero,
    OtherMachine,
};

// The outcome a new copy finds, taken in a child process so that a lock that hangs fails the
// test instead of stopping it; as root the read-only folder is tried as "nobody".
int outcomeInChild(const QString& folder, bool asNobody) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, since a process that has given up root may no longer change
        // it. Exit status 100 reports that the switch failed.
        if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(100);
        }
        ::_exit(int(host::InstanceLock(host::LockFolder{folder, {}}).State()));
    }
    // WNOHANG makes waitpid return at once while the child still runs, so this polls for about ten
    // seconds, 1000 times 10 ms, before giving up.
    for (int waited = 0; waited < 1000; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // An exit status lies between 0 and 255, so -1 for a child ended by a signal cannot be
            // confused with one.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        QThread::msleep(10);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -2; // hung
}

} // namespace

void HostTest::onlyARunningCopyRefusesTheLock_data() {
    using Outcome = host::InstanceLock::Outcome;
    QTest::addColumn<LockSetup>("setup");
    QTest::addColumn<int>("outcome");
    QTest::newRow("free") << LockSetup::Free << int(Outcome::Held);
    QTest::newRow("held by a running copy")
        << LockSetup::HeldByRunningCopy << int(Outcome::Running);
    QTest::newRow("left by a killed copy") << LockSetup::LeftByKilledCopy << int(Outcome::Held);
    QTest::newRow("left by a killed copy where it cannot be removed")
        << LockSetup::LeftInReadOnlyFolder << int(Outcome::Unavailable);
    QTest::newRow("cut off by a full disk") << LockSetup::CutOff << int(Outcome::Held);
    QTest::newRow("missing folder") << LockSetup::MissingFolder << int(Outcome::Unavailable);
    QTest::newRow("read-only folder") << LockSetup::ReadOnlyFolder << int(Outcome::Unavailable);
    QTest::newRow("lock is a folder") << LockSetup::LockIsFolder << int(Outcome::Unavailable);
    QTest::newRow("lock is a FIFO") << LockSetup::LockIsFifo << int(Outcome::Unavailable);
    QTest::newRow("lock links to /dev/zero")
        << LockSetup::LockLinksToZero << int(Outcome::Unavailable);
    QTest::newRow("another machine's lock") << LockSetup::OtherMachine << int(Outcome::Unavailable);
}

void HostTest::onlyARunningCopyRefusesTheLock() {
    QFETCH(LockSetup, setup);
    QFETCH(int, outcome);
    QTemporaryDir root;
    // Open to "nobody" down to the lock's folder, which alone is read-only for it.
    QCOMPARE(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString folder = root.filePath("lock");
    const QString lock = folder + "/quizotune.lock";
    if (setup != LockSetup::MissingFolder) {
        QVERIFY(QDir().mkdir(folder));
    }
    // Declared outside the switch so that the lock is still held while the child tries to take it.
    std::unique_ptr<host::InstanceLock> running;
    switch (setup) {
    case LockSetup::HeldByRunningCopy:
        running = std::make_unique<host::InstanceLock>(host::LockFolder{folder, {}});
        QCOMPARE(running->State(), host::InstanceLock::Outcome::Held);
        break;
    case LockSetup::LeftByKilledCopy:
    case LockSetup::LeftInReadOnlyFolder:
        // _exit skips the QLockFile destructor, which would remove the file. The parent's waitpid
        // also reaps the child; until then its process id would still count as existing, and the
        // lock would not look abandoned.
        if (const pid_t killed = ::fork(); killed == 0) {
            QLockFile left(lock);
            ::_exit(left.tryLock(0) ? 0 : 1); // ends without letting go
        } else {
            int status = 0;
            ::waitpid(killed, &status, 0);
            QCOMPARE(WEXITSTATUS(status), 0);
            QVERIFY(QFile::exists(lock));
        }
        // Done only after the lock file exists. Removing a file needs write permission on its
        // folder, so the stale lock cannot be cleared.
        if (setup == LockSetup::LeftInReadOnlyFolder) {
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        break;
    case LockSetup::CutOff:
        QVERIFY(QFile(lock).open(QIODevice::WriteOnly));
        break;
    case LockSetup::ReadOnlyFolder:
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        break;
    case LockSetup::LockIsFolder:
        QVERIFY(QDir().mkdir(lock));
        break;
    case LockSetup::LockIsFifo:
        // Opening a FIFO for reading normally blocks until a writer appears, one reason the
        // attempt runs in a child with a time limit.
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        break;
    case LockSetup::LockLinksToZero:
        QVERIFY(QFile::link("/dev/zero", lock));
        break;
    case LockSetup::OtherMachine: {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The lines follow QLockFile's layout: process id, application name, host name. The id is
        // that of this running test, so it is the host name that marks the lock as foreign.
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                   QCoreApplication::applicationName().toUtf8() + "\nelsewhere.example\n");
        break;
    }
    // The free and missing-folder cases need nothing beyond the folder step above.
    default:
        break;
    }
    // Root ignores permission bits, so the two read-only cases need the child to run as an
    // ordinary user.
    QCOMPARE(outcomeInChild(folder, setup == LockSetup::ReadOnlyFolder ||
                                        setup == LockSetup::LeftInReadOnlyFolder),
             outcome);
    // The attempt must leave the link to /dev/zero in place, neither removed nor replaced by a
    // lock file.
    QCOMPARE(QFileInfo(lock).isSymLink(), setup == LockSetup::LockLinksToZero);
}

void HostTest::windowKeepsItsCloseButtonOnTheScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("place");
    const QRect small(0, 0, 640, 480);
    // Half the spare room goes on each side: (640 - 500) / 2 = 70 and (480 - 300) / 2 = 90.
    QTest::newRow("fits: centred") << small << QSize(500, 300) << QPoint(70, 90);
    // The spare 139 and 179 pixels halve to 69 and 89, leaving 70 on the right and 90 below.
    QTest::newRow("odd room: the extra pixel right and below")
        << small << QSize(501, 301) << QPoint(69, 89);
    QTest::newRow("exactly the screen") << small << QSize(640, 480) << QPoint(0, 0);
    // Too wide, so the right edges are aligned: 640 - 800 = -160. Too tall, so the top stays at 0
    // and the bottom runs off the screen.
    QTest::newRow("800 x 600 on 640 x 480: right edge and top on the screen")
        << small << QSize(800, 600) << QPoint(-160, 0);
    // The directions are handled apart: x is 640 - 700 = -60, while y is still centred at (480 -
    // 400) / 2 = 40.
    QTest::newRow("only wider") << small << QSize(700, 400) << QPoint(-60, 40);
    QTest::newRow("only taller") << small << QSize(600, 500) << QPoint(20, 0);
    QTest::newRow("beside a panel on the left and at the top")
        << QRect(48, 24, 592, 456) << QSize(800, 600) << QPoint(48 + 592 - 800, 24);
}

void HostTest::windowKeepsItsCloseButtonOnTheScreen() {
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    const QPoint placed = host::PlaceInArea(area, size);
    QCOMPARE(placed, place);
    const QRect window(placed, size);
    // QRect counts its right edge as the last pixel inside: at -160 with width 800 that is 639,
    // still within a 640-pixel area.
    QVERIFY(area.contains(window.topRight())); // the close button's corner
    QCOMPARE(window.top() >= area.top(), true);
}

void HostTest::fatalFileErrorNamesTheFileAndExits() {
    // Has to be in place before the error is raised, since the message is read back from it
    // afterwards.
    ScopedInteraction user;
    try {
        host::FatalFileError("/prog/Images/Back.bmp", "no such file");
        // Reached only if the call returns; the program's end is expected to arrive here as a
        // ProgramExit exception carrying the exit code.
        QFAIL("FatalFileError came back");
    } catch (const ProgramExit& exit) {
        QCOMPARE(exit.code, 1);
    }
    QCOMPARE(user->messages.size(), 1);
    QVERIFY(user->messages[0].text.contains("/prog/Images/Back.bmp"));
    QCOMPARE(user->messages[0].style, int(host::vbCritical));
}

// Supplies a main with a QCoreApplication and no GUI, so these tests need no display.
QTEST_GUILESS_MAIN(HostTest)
#include "test_host.moc"
