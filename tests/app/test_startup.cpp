#include "ScriptedInteraction.h"
#include "ScriptedPlayer.h"
#include "FileFixtures.h"

#include "app/ModeLoop.h"
#include "app/Startup.h"
#include "app/UserFiles.h"
#include "host/InstanceLock.h"
#include "host/LoadingNotice.h"
#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "host/UserData.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A mode controller that follows the contract and records what the loop did with it.
struct Record {
    int made = 0;
    int released = 0;
    QList<int> playersAtRun;
};

// Tag has no use inside the class; each value makes a separate type with its own static record and
// script.
template <int Tag> struct ScriptedMode {
    static inline Record record;
    static inline QList<bool> exits; // ExitProgram of each run in turn; false when none left

    bool ExitProgram = false;
    // Stays 0 unless the launcher sets it before Run, so a count handed over too late would show
    // up in playersAtRun.
    qint16 Players = 0;

    ScriptedMode() { ++record.made; }
    ~ScriptedMode() { ++record.released; }
    void Run() {
        record.playersAtRun << Players;
        ExitProgram = exits.isEmpty() ? false : exits.takeFirst();
    }
    static void reset() {
        record = {};
        exits.clear();
    }
};
using GameA = ScriptedMode<0>;
using GameB = ScriptedMode<1>;
using Editor = ScriptedMode<2>;

// A menu that answers from a script of (answer, players) pairs, one per pass.
struct ScriptedMenu {
    static inline QList<QPair<QString, int>> answers;
    static inline int made = 0;
    qint16 Players = -1;
    ScriptedMenu() { ++made; }
    QString Choose() {
        // A loop that asks once more than the script foresees gets "Exit" and ends, rather than
        // running for ever; the made count then shows the extra pass.
        if (answers.isEmpty()) {
            return QStringLiteral("Exit");
        }
        const auto [answer, players] = answers.takeFirst();
        Players = qint16(players);
        return answer;
    }
};

// The names screen: each showing takes the next answer of the script, a list of names or, when
// empty, going back.
struct ScriptedNames {
    static inline QList<QStringList> answers;
    static inline QList<int> asked; // the player count of each showing
    bool Back = false;
    QStringList GetNames(int players) {
        asked << players;
        const QStringList names = answers.isEmpty() ? QStringList() : answers.takeFirst();
        Back = names.isEmpty();
        return names;
    }
};

// A game that keeps the names it was given.
struct NamedGame {
    static inline QList<QStringList> namesAtRun;
    bool ExitProgram = false;
    qint16 Players = 0;
    QStringList Names;
    void Run() { namesAtRun << Names; }
};

app::Launchers scriptedLaunchers() {
    app::Launchers launchers;
    launchers.menu = app::ChooseFromMenu<ScriptedMenu>;
    launchers.multipleChoice = app::LaunchGame<GameA>;
    launchers.betting = app::LaunchGame<GameB>;
    launchers.editor = app::LaunchMode<Editor>;
    return launchers;
}

QString appPath() {
    // "unset" comes back when nothing was written, which tells a start-up that stopped early from
    // one that stored a path.
    return host::GetSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"),
                            QStringLiteral("AppPath"), QStringLiteral("unset"));
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loopRunsTheModeNamedWithoutRegardToCase_data();
    void loopRunsTheModeNamedWithoutRegardToCase();
    void everyPassMakesFreshControllersAndPassesPlayers();
    void closingAModeEndsTheProgram();
    void severalPlayersNameThemselvesOrGoBackToTheMenu();

    void secondCopyIsRefusedBeforeAnythingElse();
    void aLockThatCannotBeTakenLetsTheProgramRun();
    void startWritesAppPathRunsTheLoopAndReleasesSharedObjects();
    void missingBackgroundStopsStartUpNamingTheFile();
    void startMovesTheUsersFilesOutOfTheProgramFolder();
    void aUserFolderThatCannotBeMadeIsToldAndTheProgramRuns();
    void theDemoPlaylistKeepsTheUsersFlags();
    void scoresOfTheUsersOwnInstallMoveToo();

private:
    // Runs the start-up to its end and answers its exit code.
    int start(app::Launchers launchers);

    QTemporaryDir m_runtime;
    QTemporaryDir m_program;
    QTemporaryDir m_user;
};

void StartupTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // A lock of its own, apart from any copy of the program running beside the tests.
    qputenv("QUIZOTUNE_LOCK_DIR", m_runtime.path().toLocal8Bit());
    QVERIFY(QDir(m_program.path()).mkpath(QStringLiteral("Images")));
    QVERIFY(QFile::copy(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR "/Images/Back.bmp"),
                        m_program.filePath(QStringLiteral("Images/Back.bmp"))));
    host::SetProgramFolder(m_program.path());
    host::SetUserDataFolder(m_user.path() + QStringLiteral("/Quizotune"));
}

void StartupTest::init() {
    GameA::reset();
    GameB::reset();
    Editor::reset();
    ScriptedMenu::answers.clear();
    ScriptedMenu::made = 0;
    // Without this an AppPath written by an earlier test would still be there, and
    // secondCopyIsRefusedBeforeAnythingElse could not tell that nothing was written.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quizotune"),
              QStringLiteral("Quizotune"))
        .clear();
}

void StartupTest::cleanup() {
    media::ReleaseSharedObjects();
    host::ReleaseLoadNotice();
}

int StartupTest::start(app::Launchers launchers) {
    try {
        // The exception unwinds the stack, so local objects of the start-up are destroyed before
        // the code is returned.
        app::Start(std::move(launchers));
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return -1000; // Start came back
}

void StartupTest::loopRunsTheModeNamedWithoutRegardToCase_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("bets");
    QTest::addColumn<int>("editors");
    QTest::addColumn<bool>("menuAgain");
    QTest::newRow("MultipleChoice") << "MultipleChoice" << 1 << 0 << 0 << true;
    QTest::newRow("lower case") << "multiplechoice" << 1 << 0 << 0 << true;
    QTest::newRow("Betting") << "BETTING" << 0 << 1 << 0 << true;
    QTest::newRow("Editor") << "eDiToR" << 0 << 0 << 1 << true;
    QTest::newRow("Menu") << "menu" << 0 << 0 << 0 << true;
    QTest::newRow("Exit") << "Exit" << 0 << 0 << 0 << false;
    // A name that is no mode ends the program just as "Exit" does, and so does an empty one; only
    // "menu" leads back without running anything.
    QTest::newRow("anything else") << "Quiz" << 0 << 0 << 0 << false;
    QTest::newRow("empty") << "" << 0 << 0 << 0 << false;
}

void StartupTest::loopRunsTheModeNamedWithoutRegardToCase() {
    QFETCH(QString, answer);
    QFETCH(int, games);
    QFETCH(int, bets);
    QFETCH(int, editors);
    QFETCH(bool, menuAgain);
    ScriptedMenu::answers = {{answer, 3}};
    app::ModeLoop loop(scriptedLaunchers());
    // One pass only: the menu is asked once and the mode it names is run. gMode keeps the answer
    // as spelt, although it is matched without regard to case.
    loop.MenuPass();
    QCOMPARE(loop.gMode, answer);
    QCOMPARE(int(loop.gPlayers), 3);
    QCOMPARE(GameA::record.made, games);
    QCOMPARE(GameB::record.made, bets);
    QCOMPARE(Editor::record.made, editors);
    QCOMPARE(loop.gEndProgram, !menuAgain);
}

void StartupTest::severalPlayersNameThemselvesOrGoBackToTheMenu() {
    ScriptedNames::answers = {{}, {"Ann", "Player 2", "Cy"}};
    ScriptedNames::asked.clear();
    NamedGame::namesAtRun.clear();
    ScriptedMenu::answers = {
        {"Betting", 2}, {"MultipleChoice", 3}, {"MultipleChoice", 1}, {"Exit", -1}};
    app::Launchers launchers = scriptedLaunchers();
    launchers.multipleChoice = launchers.betting = app::LaunchNamedGame<ScriptedNames, NamedGame>;
    app::ModeLoop loop(std::move(launchers));
    loop.Run();
    // Back from the names is the menu again, with no game; one player is asked no names.
    QCOMPARE(ScriptedMenu::made, 4);
    QCOMPARE(ScriptedNames::asked, QList<int>({2, 3}));
    QCOMPARE(NamedGame::namesAtRun, QList<QStringList>({{"Ann", "Player 2", "Cy"}, QStringList()}));
    QCOMPARE(loop.gMode, QStringLiteral("Exit"));
}

void StartupTest::everyPassMakesFreshControllersAndPassesPlayers() {
    ScriptedMenu::answers = {
        {"MultipleChoice", 1}, {"Betting", 5}, {"Editor", 99}, {"MultipleChoice", 8}, {"Exit", -1}};
    app::ModeLoop loop(scriptedLaunchers());
    loop.Run();
    // Five answers make five menus, the last one for "Exit". Equal made and released counts show
    // that each controller was destroyed, and the record 1, 8 that each game got the count of its
    // own pass.
    QCOMPARE(ScriptedMenu::made, 5);
    QCOMPARE(GameA::record.made, 2);
    QCOMPARE(GameA::record.released, 2);
    QCOMPARE(GameA::record.playersAtRun, (QList<int>{1, 8}));
    QCOMPARE(GameB::record.playersAtRun, (QList<int>{5}));
    QCOMPARE(Editor::record.made, 1);
    QCOMPARE(Editor::record.released, 1);
    // The last answer's count replaces the 8 of the game before it.
    QCOMPARE(int(loop.gPlayers), -1);
}

void StartupTest::closingAModeEndsTheProgram() {
    ScriptedMenu::answers = {{"Editor", 99}, {"Betting", 2}, {"MultipleChoice", 1}};
    // False leads back to the menu after the editor; true from the betting game ends the loop, so
    // the third answer is never taken.
    Editor::exits = {false};
    GameB::exits = {true};
    app::ModeLoop loop(scriptedLaunchers());
    loop.Run();
    QVERIFY(loop.gEndProgram);
    QCOMPARE(ScriptedMenu::made, 2); // no menu after the closed game
    QCOMPARE(GameA::record.made, 0);
}

void StartupTest::secondCopyIsRefusedBeforeAnythingElse() {
    ScopedInteraction scripted;
    // Holds the lock until the test returns, which makes the start-up below the second copy.
    host::InstanceLock running;
    QVERIFY(!running.PrevInstance());
    ScriptedMenu::answers = {{"MultipleChoice", 1}};

    QCOMPARE(start(scriptedLaunchers()), 1);
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages[0].text, QStringLiteral("Quizotune is already running"));
    QCOMPARE(scripted->messages[0].style, 64);
    QCOMPARE(scripted->messages[0].title, QStringLiteral("Quizotune"));
    QCOMPARE(appPath(), QStringLiteral("unset"));
    QCOMPARE(ScriptedMenu::made, 0);
    // topLevelWidgets lists hidden windows too, so a notice or menu that was built but not shown
    // would fail this, as would one left over from an earlier test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void StartupTest::aLockThatCannotBeTakenLetsTheProgramRun() {
    ScopedInteraction scripted;
    // The folder is never created, so the lock file cannot be made in it.
    const QString missing = m_runtime.filePath(QStringLiteral("gone"));
    qputenv("QUIZOTUNE_LOCK_DIR", missing.toLocal8Bit());
    ScriptedMenu::answers = {{"Exit", -1}};
    // Besides keeping the warning out of the log, this fails the test if the warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Quizotune: .*gone/quizotune.lock.*; "
                                                           "running without the one-copy lock.$")));
    const int code = start(scriptedLaunchers());
    // Put back before the checks, because a failing check returns at once and later tests would
    // keep the missing folder.
    qputenv("QUIZOTUNE_LOCK_DIR", m_runtime.path().toLocal8Bit());

    QCOMPARE(code, 0);
    QVERIFY(scripted->messages.isEmpty()); // no "already running"
    QCOMPARE(ScriptedMenu::made, 1);
    QCOMPARE(appPath(), QDir::toNativeSeparators(m_program.path()));
}

void StartupTest::startWritesAppPathRunsTheLoopAndReleasesSharedObjects() {
    ScopedInteraction scripted;
    ScriptedMenu::answers = {{"MultipleChoice", 1}, {"Betting", 2}, {"Exit", -1}};
    // Every pass sees the one background and the one player.
    QList<const void*> backgrounds;
    QList<const void*> players;
    media::SetAudio(std::make_unique<ScriptedPlayer>());
    app::Launchers launchers = scriptedLaunchers();
    // Both games share this lambda, so the two passes fill the same lists. It captures them by
    // reference, which holds because start returns before they go. Returning false sends the loop
    // back to the menu.
    launchers.multipleChoice = launchers.betting = [&](qint16) {
        backgrounds << &gBackground();
        players << &gAudio();
        return false;
    };

    QCOMPARE(start(std::move(launchers)), 0);
    QCOMPARE(appPath(), QDir::toNativeSeparators(m_program.path()));
    QVERIFY(!appPath().endsWith(QLatin1Char('/')));
    QVERIFY(scripted->messages.isEmpty());
    QCOMPARE(ScriptedMenu::made, 3);
    // Two entries are needed before the indexes below may be used.
    QCOMPARE(backgrounds.size(), 2);
    QCOMPARE(backgrounds[0], backgrounds[1]);
    QCOMPARE(players[0], players[1]);
    QVERIFY(!media::AudioMade()); // released at the end
    // The lock went with the program: the next copy may start.
    QVERIFY(!host::InstanceLock().PrevInstance());
}

void StartupTest::missingBackgroundStopsStartUpNamingTheFile() {
    ScopedInteraction scripted;
    QTemporaryDir empty;
    host::SetProgramFolder(empty.path());
    const int code = start(scriptedLaunchers());
    // Restored before the checks for the same reason as the lock folder: a failing one would skip
    // it.
    host::SetProgramFolder(m_program.path());

    QCOMPARE(code, 1);
    QCOMPARE(scripted->messages.size(), 1);
    QVERIFY2(scripted->messages[0].text.contains(QStringLiteral("Back.bmp")),
             qPrintable(scripted->messages[0].text));
    // The missing picture stops the start-up before the first menu, though after the path was
    // stored.
    QCOMPARE(ScriptedMenu::made, 0);
    QCOMPARE(appPath(), QDir::toNativeSeparators(empty.path())); // written before
}

void StartupTest::startMovesTheUsersFilesOutOfTheProgramFolder() {
    ScopedInteraction scripted;
    const QString song = m_program.filePath(QStringLiteral("Demo Songs/Tune.mp3"));
    const QByteArray demo = "#EXTM3U\r\n#Quizotune:0\r\n" + QFile::encodeName(song) + "\r\n";
    QVERIFY(QDir(m_program.path()).mkpath(QStringLiteral("PlayList")));
    QVERIFY(fixtures::writeBytes(m_program.filePath(QStringLiteral("H1.dat")), "scores"));
    QVERIFY(fixtures::writeBytes(m_program.filePath(QStringLiteral("PlayList/Mine.m3u")), "mine"));
    QVERIFY(fixtures::writeBytes(m_program.filePath(QStringLiteral("PlayList/Demo.m3u")), demo));

    QCOMPARE(start(scriptedLaunchers()), 0);
    QVERIFY(scripted->messages.isEmpty());
    const QDir user(host::UserDataFolder());
    QCOMPARE(fixtures::readBytes(user.filePath(QStringLiteral("H1.dat"))), QByteArray("scores"));
    QCOMPARE(fixtures::readBytes(user.filePath(QStringLiteral("PlayList/Mine.m3u"))),
             QByteArray("mine"));
    QCOMPARE(fixtures::readBytes(user.filePath(QStringLiteral("PlayList/Demo.m3u"))), demo);
    // What ships stays; what was the user's has gone with them.
    QCOMPARE(fixtures::readBytes(m_program.filePath(QStringLiteral("PlayList/Demo.m3u"))), demo);
    QVERIFY(!QFile::exists(m_program.filePath(QStringLiteral("H1.dat"))));
    QVERIFY(!QFile::exists(m_program.filePath(QStringLiteral("PlayList/Mine.m3u"))));
    QVERIFY(QFile::remove(m_program.filePath(QStringLiteral("PlayList/Demo.m3u"))));
    QVERIFY(QDir(host::UserDataFolder()).removeRecursively());
}

void StartupTest::aUserFolderThatCannotBeMadeIsToldAndTheProgramRuns() {
    ScopedInteraction scripted;
    QVERIFY(fixtures::writeBytes(m_user.filePath(QStringLiteral("file")), "not a folder"));
    host::SetUserDataFolder(m_user.filePath(QStringLiteral("file/Quizotune")));
    QStringList warnings;
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { seen->append(text); });
    const int code = start(scriptedLaunchers());
    qInstallMessageHandler(before);
    host::SetUserDataFolder(m_user.path() + QStringLiteral("/Quizotune"));

    QCOMPARE(code, 0);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains(m_user.filePath(QStringLiteral("file"))) &&
                 warnings[0].contains(QStringLiteral("high scores and playlists")),
             qPrintable(warnings[0]));
    QCOMPARE(ScriptedMenu::made, 1);
    QVERIFY(QFile::remove(m_user.filePath(QStringLiteral("file"))));
}

void StartupTest::theDemoPlaylistKeepsTheUsersFlags() {
    ScopedInteraction scripted;
    QTemporaryDir folder;
    const QString shipped = folder.filePath(QStringLiteral("shipped.m3u"));
    const QString mine = folder.filePath(QStringLiteral("mine.m3u"));
    auto list = [](const QList<QPair<const char*, int>>& songs) {
        QByteArray text = "#EXTM3U\r\n";
        for (const auto& [song, played] : songs) {
            text += "#Quizotune:" + QByteArray::number(played) + "\r\n/demo/" + song + "\r\n";
        }
        return text;
    };
    QVERIFY(fixtures::writeBytes(shipped, list({{"a.mp3", 0}, {"b.mp3", 0}, {"c.mp3", 0}})));

    // None yet: the shipped one.
    QVERIFY(app::RefreshDemoPlaylist(shipped, mine));
    QCOMPARE(fixtures::readBytes(mine), fixtures::readBytes(shipped));
    // The user's flags stay as long as the songs are the same.
    const QByteArray played = list({{"a.mp3", 1}, {"b.mp3", 0}, {"c.mp3", 1}});
    QVERIFY(fixtures::writeBytes(mine, played));
    QVERIFY(app::RefreshDemoPlaylist(shipped, mine));
    QCOMPARE(fixtures::readBytes(mine), played);
    // A new version's songs: its list, with the flags of the songs the user's list held.
    QVERIFY(fixtures::writeBytes(shipped, list({{"a.mp3", 0}, {"c.mp3", 0}, {"d.mp3", 0}})));
    QVERIFY(app::RefreshDemoPlaylist(shipped, mine));
    QCOMPARE(fixtures::readBytes(mine), list({{"a.mp3", 1}, {"c.mp3", 1}, {"d.mp3", 0}}));
    // The shipped list is never written, and nothing shipped leaves the user's alone.
    QCOMPARE(fixtures::readBytes(shipped), list({{"a.mp3", 0}, {"c.mp3", 0}, {"d.mp3", 0}}));
    QVERIFY(QFile::remove(shipped));
    QVERIFY(app::RefreshDemoPlaylist(shipped, mine));
    QCOMPARE(fixtures::readBytes(mine), list({{"a.mp3", 1}, {"c.mp3", 1}, {"d.mp3", 0}}));
    QVERIFY(scripted->messages.isEmpty());
}

// A user who installed with play.sh and then runs a program from elsewhere (the package's)
// finds their scores.
void StartupTest::scoresOfTheUsersOwnInstallMoveToo() {
    ScopedInteraction scripted;
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    host::SetUserDataFolder(QString());
    const QString install = home.filePath(QStringLiteral(".local/lib/quizotune"));
    QVERIFY(QDir().mkpath(install + QStringLiteral("/PlayList")));
    QVERIFY(fixtures::writeBytes(install + QStringLiteral("/H2.dat"), "bets"));
    QVERIFY(fixtures::writeBytes(install + QStringLiteral("/PlayList/Mine.m3u"), "mine"));

    QCOMPARE(app::OldPlaces(), (QStringList{m_program.path(), install}));
    const int code = start(scriptedLaunchers());
    const QString user = host::UserDataFolder();
    host::SetUserDataFolder(m_user.path() + QStringLiteral("/Quizotune"));
    QCOMPARE(app::OldPlaces(), QStringList{m_program.path()}); // a test's folder: none other
    qputenv("HOME", realHome);

    QCOMPARE(code, 0);
    QVERIFY(user.startsWith(home.path()));
    QCOMPARE(fixtures::readBytes(user + QStringLiteral("/H2.dat")), QByteArray("bets"));
    QCOMPARE(fixtures::readBytes(user + QStringLiteral("/PlayList/Mine.m3u")), QByteArray("mine"));
    QVERIFY(!QFile::exists(install + QStringLiteral("/H2.dat")));
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
