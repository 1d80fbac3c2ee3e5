#include "GameDriver.h"
#include "GameFixture.h"
#include "ScreenReaderCheck.h"

#include "games/BettingGame.h"
#include "games/GameRules.h"
#include "games/HighScoreTable.h"
#include "games/MultipleChoiceGame.h"
#include "host/LoadingNotice.h"
#include "media/Id3Tag.h"
#include "media/SharedObjects.h"
#include "media/SongPath.h"

#include <QUrl>
#include <QtTest>

using Answer = GameDriver::Answer;
// QTest::addColumn and QFETCH carry values through QVariant, so the enum has to be a registered
// metatype before it can be a column of test data.
Q_DECLARE_METATYPE(GameDriver::Wait)

namespace {

// One place in the score file is three CRLF-ended lines: name, score, check. The check is taken
// over the name and the decimal score with nothing between them, so "Ann" with 420000 is checked
// as "Ann420000".
QByteArray entry(const QByteArray& name, qint32 score) {
    const QByteArray text = QByteArray::number(score);
    return name + "\r\n" + text + "\r\n" +
           QByteArray::number(games::HighScoreTable::EntryCheck(name + text)) + "\r\n";
}

// A high-score file: the given entries, then "Blank" entries down to the tenth place.
QByteArray table(const QList<QPair<QByteArray, qint32>>& entries) {
    // Entries are written in the order given, so callers list them best first. Two entries are
    // followed by eight blanks; ten or more get none, and nothing is cut off.
    QByteArray bytes;
    for (const auto& [name, score] : entries) {
        bytes += entry(name, score);
    }
    for (qsizetype i = entries.size(); i < 10; ++i) {
        bytes += entry("Blank", 0);
    }
    return bytes;
}

} // namespace

class GamesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onePlayerWholeGame();
    void everyScreenOfAGameIsToldToScreenReaders();
    void threePlayersTakeTurnsInEveryRound();
    void namedPlayersAreCalledByTheirNames();
    void bettingGameOnePlayer();
    void betThatRanOutAndWasAnsweredLate();
    void theClockStartsWhenTheClipIsHeard_data();
    void theClockStartsWhenTheClipIsHeard();
    void aBetPlaysItsSecondsOfHeardSound_data();
    void aBetPlaysItsSecondsOfHeardSound();
    void noSoundOutputIsSaidOnceAGame_data();
    void noSoundOutputIsSaidOnceAGame();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void closingTheFinalScoresLeavesTheTable();
    void playedFlagsReachTheFileOnceAsTheGameEnds_data();
    void playedFlagsReachTheFileOnceAsTheGameEnds();
    void playlistsThatCannotBePlayed_data();
    void playlistsThatCannotBePlayed();
    void keysPressWhatTheMouseCould();
    void keysBetAndPlayTheBettingGame();
    void untitledSongsAreNamedAfterTheirFilesBytes();
    void anotherProgramsPlaylistStaysAsItWasAfterAGame_data();
    void anotherProgramsPlaylistStaysAsItWasAfterAGame();

private:
    // Plays Game to its end with the driver's steps; the controller is then released.
    template <typename Game> bool runGame(int players, const QStringList& names = {});
    QString titleOf(const QByteArray& path) const;
    int playedOnDisk(const QString& playlist) const;
    // With QUIZOTUNE_SHOT_DIR set, saves a screen there to be looked at.
    static void saveShot(const QImage& shot, const QString& name);

    std::unique_ptr<fixture::GameStage> m_stage;
    // Declared after the stage because it is built on the stage's interaction and player; members
    // are destroyed in reverse order, so the driver goes first here too.
    std::unique_ptr<GameDriver> m_driver;
};

void GamesTest::init() {
    m_stage = std::make_unique<fixture::GameStage>();
    // The driver is given a way to turn a song's path into its title, so that it can tell the
    // right choice from the wrong ones. The lambda calls back into this object, which outlives the
    // driver.
    m_driver =
        std::make_unique<GameDriver>(*m_stage->interaction, *m_stage->player,
                                     [this](const QByteArray& path) { return titleOf(path); });
}

void GamesTest::cleanup() {
    // The driver goes before the stage whose objects it was built on; the other order would leave
    // it referring to destroyed ones.
    m_driver.reset();
    m_stage.reset();
}

// Drops the first four characters of the base name and reads the rest as the song's number: if
// "07" is left, the title is that of song 7. Text that is no number gives 0, so this only suits
// songs named by the fixture.
QString GamesTest::titleOf(const QByteArray& path) const {
    const QString name = QFileInfo(QFile::decodeName(path)).completeBaseName();
    return fixture::GameFolder::title(name.mid(4).toInt());
}

// Reads the playlist afresh from disk and adds up the flags, so it sees what the game saved and
// not what it held in memory. Call it after runGame, because the flags are written when the
// controller is released.
int GamesTest::playedOnDisk(const QString& playlist) const {
    c_M3U list;
    list.ReadFile(playlist);
    list.ForgetFileName();
    int played = 0;
    for (int i = 0; i < list.Count(); ++i) {
        played += list.Played(i);
    }
    return played;
}

// The pictures are for people to look at; no test compares them. QVERIFY here returns from this
// function alone: a failed save marks the test as failed, but the caller goes on.
void GamesTest::saveShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        QVERIFY(shot.save(folder + QLatin1Char('/') + name));
    }
}

template <typename Game> bool GamesTest::runGame(int players, const QStringList& names) {
    bool exitProgram = false;
    {
        Game game;
        game.Players = qint16(players);
        game.Names = names;
        game.Run();
        exitProgram = game.ExitProgram;
    }
    if (!m_driver->finished()) {
        qWarning("the game ended before the step \"%s\"", qPrintable(m_driver->pending()));
        return !exitProgram && false;
    }
    return exitProgram;
}

void GamesTest::onePlayerWholeGame() {
    const QString playlist = m_stage->folder.makePlaylist(12);
    m_stage->player->lengths.insert(QFile::encodeName(m_stage->folder.song(3)),
                                    20.0); // starts at 0
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    d.play(), d.answer(Answer::Right, 2500), d.cont();            // 70000
    d.play(), d.answer(Answer::Right, 1500), d.cont();            // 90000
    d.play(), d.answer(Answer::Wrong, 3000), d.cont();            // nothing
    d.play(), d.hint(), d.answer(Answer::Right, 12000), d.cont(); // -10000 + 750
    d.play(), d.answer(Answer::Right, 1900), d.cont();            // 81999
    d.play(), d.answer(Answer::Right, 30000), d.cont();           // 100
    d.scores(), d.name(QStringLiteral("  Ann ")), d.scores();
    QCOMPARE(runGame<c_gMulti>(1), false);

    QCOMPARE(d.results.size(), 6);
    QCOMPARE(d.results[0],
             QStringList({"You are Correct!", "You answered in 2 Seconds", "70000 Points"}));
    QCOMPARE(d.results[1],
             QStringList({"You are Correct!", "Wow, Did it in 1 second", "90000 Points"}));
    QCOMPARE(d.results[2].count(QStringLiteral("Wrong")), 60);
    QCOMPARE(d.results[2].mid(60).mid(0, 2),
             QStringList({"You are Wrong!", "The Correct Answer Is:"}));
    QCOMPARE(d.results[2].last(), d.askedTitles[2]); // the song asked, no other one's
    QCOMPARE(d.results[3].last(), QStringLiteral("750 Points"));
    QCOMPARE(d.results[4].last(), QStringLiteral("81999 Points"));
    QCOMPARE(d.results[5],
             QStringList({"You are Correct!", "You answered in 30 Seconds", "100 Points"}));
    // The question screens: round, score so far, the single-player line and the question.
    QCOMPARE(d.questions[0], QStringList({"Round 1 of 6", "SCORE:", "0", "Single Player Mode",
                                          "What is the Title of this Song?"}));
    QCOMPARE(d.questions[4].mid(0, 3), QStringList({"Round 5 of 6", "SCORE:", "150750"}));
    // The hint left two choices, the right one among them.
    QCOMPARE(d.afterHints.size(), 1);
    QCOMPARE(d.afterHints[0].size(), 2);

    const qint32 total = 70000 + 90000 - 10000 + 750 + 81999 + 100;
    QCOMPARE(d.prompts, QStringList{"You got a High Score! Please Enter your name below."});
    // The last song fades out as the final scores show.
    QCOMPARE(m_stage->player->fadeAways, QList<double>{games::kFinalFadeSeconds});
    saveShot(d.questionShots[0], QStringLiteral("question.png"));
    saveShot(d.resultShots[0], QStringLiteral("right-answer.png"));
    saveShot(d.resultShots[2], QStringLiteral("wrong-answer.png"));
    saveShot(d.scoreScreens[0], QStringLiteral("final-scores.png"));
    saveShot(d.nameDialogs[0], QStringLiteral("name-dialog.png"));
    saveShot(d.scoreScreens[1], QStringLiteral("high-scores.png"));
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H1.dat"))),
             table({{"Ann", total}}));
    QVERIFY(!QFile::exists(m_stage->folder.file(QStringLiteral("H2.dat"))));

    // Six different songs, each from a random point that leaves 25 s, the short one from 0.
    QCOMPARE(m_stage->player->opened.size(), 6);
    QCOMPARE(
        QSet<QByteArray>(m_stage->player->opened.begin(), m_stage->player->opened.end()).size(), 6);
    const bool shortOne =
        m_stage->player->opened.contains(QFile::encodeName(m_stage->folder.song(3)));
    QCOMPARE(m_stage->player->seeks.size(), shortOne ? 5 : 6);
    for (double seek : m_stage->player->seeks) {
        QVERIFY(seek >= 0 && seek <= 180 - 25);
    }
    QCOMPARE(playedOnDisk(playlist), 6);
}

void GamesTest::everyScreenOfAGameIsToldToScreenReaders() {
    ScreenReaderWatch watch;
    GameDriver& d = *m_driver;
    d.choosePlaylist(m_stage->folder.makePlaylist(12));
    d.play(), d.hint(), d.answer(Answer::Right, 2500), d.cont();
    d.play(), d.answer(Answer::Wrong, 3000), d.cont();
    for (int round = 3; round <= 6; ++round) {
        d.play(), d.answer(Answer::Right, 1500), d.cont();
    }
    d.scores(), d.name(QStringLiteral("Ann")), d.scores();
    QCOMPARE(runGame<c_gMulti>(1), false);
    for (const char* screen : {"f_Quick", "f_Multi", "f_High", "f_HighMulti"}) {
        QVERIFY2(watch.windows.contains(QLatin1String(screen)), screen);
    }
    QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QLatin1Char('\n'))));
}

void GamesTest::threePlayersTakeTurnsInEveryRound() {
    m_stage->folder.makePlaylist(10);
    // Quick play is given a folder of songs instead of a playlist, so the flags are read from
    // Quick.m3u and not from the list makePlaylist returned.
    const QString playlist = m_stage->folder.file(QStringLiteral("PlayList/Quick.m3u"));
    GameDriver& d = *m_driver;
    d.quickPlay(m_stage->folder.file(QStringLiteral("Songs")));
    for (int round = 1; round <= 6; ++round) {
        d.play(), d.answer(Answer::Right, 2500), d.cont(); // player 1: 70000 each
        d.play(), d.answer(Answer::Wrong, 1000), d.cont(); // player 2: nothing
        // Player 3 has no points when taking this hint, and a score does not go below 0. If it
        // did, the first round would leave 110000 and the final score would be 117500 instead of
        // 127500.
        if (round == 1) {
            d.play(), d.hint(), d.answer(Answer::Right, 0),
                d.cont(); // player 3: 0 - 10000 -> 0, +120000
        } else {
            d.play(), d.answer(Answer::Right, 9500), d.cont(); // player 3: 1500 each
        }
    }
    d.scores(), d.name(QStringLiteral("Ann")), d.name(QStringLiteral("Cy")), d.scores();
    QCOMPARE(runGame<c_gMulti>(3), false);

    QCOMPARE(d.questions.size(), 18);
    // Turns are recorded in playing order, so with three players the index is 3 * (round - 1) +
    // (player - 1): 5 is player 3 in round 2, and 4 is player 2 in round 2.
    QCOMPARE(d.questions[5].mid(0, 4),
             QStringList({"Round 2 of 6", "SCORE:", "120000", "Player 3"}));
    QCOMPARE(d.results[2].first(), QStringLiteral("Player 3 is Correct!"));
    QCOMPARE(d.results[2].last(), QStringLiteral("120000 Points"));
    QCOMPARE(d.results[4].mid(60),
             QStringList({"Player 2 is Wrong!", "The Correct Answer Is:", d.askedTitles[4]}));
    // Player 2 scored nothing and is not asked.
    QCOMPARE(d.prompts, QStringList({"Player 1 got a High Score! Please Enter Their name below.",
                                     "Player 3 got a High Score! Please Enter Their name below."}));
    // Player 1 has 6 * 70000 = 420000, player 3 has 120000 + 5 * 1500 = 127500. The table is
    // ranked by score.
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H1.dat"))),
             table({{"Ann", 420000}, {"Cy", 127500}}));
    saveShot(d.resultShots[2], QStringLiteral("three-players-right.png"));
    saveShot(d.scoreScreens[0], QStringLiteral("three-players-final-scores.png"));
    saveShot(d.scoreScreens[1], QStringLiteral("three-players-high-scores.png"));
    // 18 turns from 10 songs: all 10 were played, then the list started over with 8.
    QCOMPARE(playedOnDisk(playlist), 8);
}

void GamesTest::namedPlayersAreCalledByTheirNames() {
    const QString playlist = m_stage->folder.makePlaylist(12);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    for (int round = 1; round <= 6; ++round) {
        d.bet(1), d.play(), d.answer(Answer::Right, 500), d.cont(); // Ann: 140000 each
        d.bet(4), d.play(), d.answer(Answer::Wrong, 500), d.cont(); // Bo: nothing
    }
    // Ann's name is the name box's first text; Bo scored nothing and is not asked.
    d.scores(), d.keepName(QStringLiteral("Ann")), d.scores();
    QCOMPARE(runGame<c_gBet>(2, {QStringLiteral("Ann"), QStringLiteral("Bo")}), false);

    // The turn's name at the top, after the line at the bottom, on the bet and question screens.
    QCOMPARE(d.questions.size(), 12);
    QCOMPARE(d.questions[0].mid(3, 2), QStringList({"Player 1", "Ann"}));
    QCOMPARE(d.questions[1].mid(3, 2), QStringList({"Player 2", "Bo"}));
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H2.dat"))),
             table({{"Ann", 840000}}));
    saveShot(d.betShots[0], QStringLiteral("named-players-bet.png"));
    saveShot(d.scoreScreens[0], QStringLiteral("named-players-final-scores.png"));
}

void GamesTest::bettingGameOnePlayer() {
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    // In this game a right answer pays by the bet and not by the time taken: choice 1 pays 140000
    // at 500 ms and again at 0 ms, choice 2 pays 70000, choice 3 35000 and choice 4 25000. The bet
    // comes before Play, so each turn has one step more than in normal play.
    d.bet(1), d.play(), d.answer(Answer::Right, 500), d.cont();  // 140000
    d.bet(4), d.play(), d.answer(Answer::Right, 4000), d.cont(); // 25000
    d.bet(2), d.play(), d.answer(Answer::Wrong, 1000), d.cont(); // nothing
    d.bet(3), d.play(), d.answer(Answer::Right, 2900), d.cont(); // 35000
    d.bet(1), d.play(), d.answer(Answer::Right, 0), d.cont();    // 140000
    d.bet(2), d.play(), d.answer(Answer::Right, 1999), d.cont(); // 70000
    d.scores(), d.name(QStringLiteral("Bo")), d.scores();
    QCOMPARE(runGame<c_gBet>(1), false);

    QCOMPARE(d.results[0],
             QStringList({"You are Correct!", "Wow, Did it in 1 second", "140000 Points"}));
    QCOMPARE(d.results[1],
             QStringList({"You are Correct!", "You answered in 4 Seconds", "25000 Points"}));
    QCOMPARE(d.results[2].mid(60),
             QStringList({"You are Wrong!", "The Correct Answer Is:", d.askedTitles[2]}));
    QCOMPARE(d.results[3].last(), QStringLiteral("35000 Points"));
    saveShot(d.betShots[0], QStringLiteral("bet.png"));
    saveShot(d.questionShots[1], QStringLiteral("bet-question.png"));
    // 410000; the third turn was answered wrong and adds nothing.
    const qint32 total = 140000 + 25000 + 35000 + 140000 + 70000;
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H2.dat"))),
             table({{"Bo", total}}));
    QVERIFY(!QFile::exists(m_stage->folder.file(QStringLiteral("H1.dat"))));
    QCOMPARE(playedOnDisk(playlist), 6);
}

void GamesTest::betThatRanOutAndWasAnsweredLate() {
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    // Three players bet; the third lets the 3 seconds run out and answers 40 s later.
    d.bet(1), d.play(), d.answer(Answer::Wrong, 200), d.cont();
    d.bet(4), d.play(), d.answer(Answer::Right, 1000), d.cont();
    d.bet(3), d.play(), d.wait(3000);
    d.custom(
        QStringLiteral("exactly at the limit the clip goes on"), [](f_Multi&) { return true; },
        [](f_Multi& w) {
            QVERIFY(w.Timer1->Enabled());
            QCOMPARE(w.Elapsed, 3.0f);
            QCOMPARE(gAudio().State(), 2);
        });
    d.wait(100);
    d.custom(
        QStringLiteral("clip paused at the limit"), [](f_Multi&) { return true; },
        [this](f_Multi& w) {
            QVERIFY(!w.Timer1->Enabled());
            QCOMPARE(w.Elapsed, 3.0f);
            QCOMPARE(w.pTimer->accessibleName(), games::FormatAnswerTime(3.0, QLocale::system()));
            QCOMPARE(gAudio().State(), 1);
            // Paused at the tick that found it run out; the player cut the clip at 3 s heard.
            QCOMPARE(gAudio().Position(), m_stage->player->seeks.last() + 3.0);
            QCOMPARE(m_stage->player->limits.last(), 3.0);
        });
    d.answer(Answer::Right, 40000);
    d.custom(
        QStringLiteral("song plays on under the result"),
        [](f_Multi& w) { return GameDriver::shown(w.pCont); },
        [](f_Multi&) { QCOMPARE(gAudio().State(), 2); });
    d.cont();
    d.closeAt(GameDriver::Wait::Bet, /*windowManager=*/true);
    QCOMPARE(runGame<c_gBet>(3), true);

    QCOMPARE(d.results[0].mid(60),
             QStringList({"Player 1 is Wrong!", "The Correct Answer Is:", d.askedTitles[0]}));
    QCOMPARE(d.results[1],
             QStringList({"Player 2 is Correct!", "Wow, Did it in 1 second", "25000 Points"}));
    QCOMPARE(d.results[2],
             QStringList({"Player 3 is Correct!", "You answered in 3 Seconds", "35000 Points"}));
    QVERIFY(!QFile::exists(m_stage->folder.file(QStringLiteral("H2.dat"))));
}

void GamesTest::theClockStartsWhenTheClipIsHeard_data() {
    QTest::addColumn<int>("latencyMs");
    QTest::newRow("heard at once") << 0;
    QTest::newRow("heard 150 ms after Play") << 150;
    QTest::newRow("heard 1.5 s after Play") << 1500;
}

void GamesTest::theClockStartsWhenTheClipIsHeard() {
    QFETCH(int, latencyMs);
    m_stage->player->latencyMs = latencyMs;
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    // The timer ticks every 100 ms: the last tick before the first sample is heard.
    const int lastSilentTick = latencyMs / 100 * 100;
    const float heardAtNextTicks = float(lastSilentTick + 300 - latencyMs) / 1000.0f;
    d.play(), d.wait(lastSilentTick);
    d.custom(
        QStringLiteral("nothing heard yet: the time stands at 0"), [](f_Multi&) { return true; },
        [](f_Multi& w) {
            QCOMPARE(w.Elapsed, 0.0f);
            QCOMPARE(w.pTimer->accessibleName(), games::FormatAnswerTime(0.0, QLocale::system()));
        });
    d.wait(300);
    d.custom(
        QStringLiteral("the time runs from the first sample heard"), [](f_Multi&) { return true; },
        [heardAtNextTicks](f_Multi& w) { QCOMPARE(w.Elapsed, heardAtNextTicks); });
    // 2.5 s of the clip heard, however long the output took to start.
    d.answer(Answer::Right, 2200 + latencyMs - lastSilentTick), d.cont();
    d.closeAt(GameDriver::Wait::Play);
    QCOMPARE(runGame<c_gMulti>(1), true);
    QCOMPARE(d.results[0],
             QStringList({"You are Correct!", "You answered in 2 Seconds", "70000 Points"}));
}

void GamesTest::aBetPlaysItsSecondsOfHeardSound_data() {
    QTest::addColumn<int>("latencyMs");
    QTest::newRow("heard at once") << 0;
    QTest::newRow("heard 150 ms after Play") << 150;
    QTest::newRow("heard 1.5 s after Play") << 1500;
}

void GamesTest::aBetPlaysItsSecondsOfHeardSound() {
    QFETCH(int, latencyMs);
    m_stage->player->latencyMs = latencyMs;
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    // The last tick within the second heard, then the one after it.
    const int lastTickWithin = (latencyMs + 1000) / 100 * 100;
    d.bet(1), d.play(), d.wait(lastTickWithin);
    d.custom(
        QStringLiteral("within the second heard the clip goes on"), [](f_Multi&) { return true; },
        [latencyMs, lastTickWithin](f_Multi& w) {
            QVERIFY(w.Timer1->Enabled());
            QCOMPARE(w.Elapsed, float(lastTickWithin - latencyMs) / 1000.0f);
            QCOMPARE(gAudio().State(), 2);
        });
    d.wait(100);
    d.custom(
        QStringLiteral("the clip cut at one second heard"), [](f_Multi&) { return true; },
        [this](f_Multi& w) {
            QVERIFY(!w.Timer1->Enabled());
            QCOMPARE(w.Elapsed, 1.0f);
            QCOMPARE(gAudio().State(), 1);
            QCOMPARE(m_stage->player->limits.last(), 1.0);
            QCOMPARE(gAudio().Position(), m_stage->player->seeks.last() + 1.0);
        });
    d.answer(Answer::Right, 5000), d.cont();
    d.closeAt(GameDriver::Wait::Bet);
    QCOMPARE(runGame<c_gBet>(1), true);
    // A late output costs no points: the bet's full points, as for an answer within it.
    QCOMPARE(d.results[0].last(), QStringLiteral("140000 Points"));
}

void GamesTest::noSoundOutputIsSaidOnceAGame_data() {
    QTest::addColumn<bool>("missing");
    QTest::newRow("no sound output") << true;
    QTest::newRow("sound output found") << false;
}

void GamesTest::noSoundOutputIsSaidOnceAGame() {
    QFETCH(bool, missing);
    m_stage->player->soundMissing = missing;
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    d.play(), d.answer(Answer::Right, 500), d.cont();
    d.play(), d.answer(Answer::Right, 500), d.cont();
    d.closeAt(GameDriver::Wait::Play);
    QCOMPARE(runGame<c_gMulti>(1), true);
    int said = 0;
    for (const auto& shown : m_stage->interaction->messages) {
        said +=
            shown.text == QStringLiteral("No sound output was found; the clips will be silent.");
    }
    QCOMPARE(said, missing ? 1 : 0);
    QVERIFY(m_stage->player->fadeAways.isEmpty()); // closed before the final scores
}

void GamesTest::closingTheWindowEndsTheProgram_data() {
    using Wait = GameDriver::Wait;
    // questionsFirst is the number of questions played to the end before the one at which the
    // window closes; wait names the screen of that next question where it happens. windowManager
    // picks the way of closing, as with Alt+F4.
    QTest::addColumn<bool>("betting");
    QTest::addColumn<int>("questionsFirst");
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("normal play, first Play") << false << 0 << Wait::Play << false;
    QTest::newRow("normal play, fourth question's choices") << false << 3 << Wait::Choices << false;
    QTest::newRow("normal play, a result, Alt+F4") << false << 1 << Wait::Result << true;
    QTest::newRow("betting, second Play") << true << 1 << Wait::Play << false;
    QTest::newRow("betting, first bet") << true << 0 << Wait::Bet << false;
    QTest::newRow("betting, last result") << true << 5 << Wait::Result << false;
}

void GamesTest::closingTheWindowEndsTheProgram() {
    QFETCH(bool, betting);
    QFETCH(int, questionsFirst);
    QFETCH(GameDriver::Wait, wait);
    QFETCH(bool, windowManager);
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    for (int i = 0; i < questionsFirst; ++i) {
        if (betting) {
            d.bet(2);
        }
        d.play(), d.answer(Answer::Right, 1000), d.cont();
    }
    // The steps must lead exactly to the screen to be closed. To close at the bet, no bet may be
    // queued; any later screen of the betting game needs one first. Row "betting, second Play"
    // thus queues bet, play, answer, continue, bet, and then the close.
    if (betting && wait != GameDriver::Wait::Bet) {
        d.bet(2);
    }
    // The choices and the result both lie behind Play, and the result also needs an answer.
    if (wait == GameDriver::Wait::Choices || wait == GameDriver::Wait::Result) {
        d.play();
    }
    if (wait == GameDriver::Wait::Result) {
        d.answer(Answer::Wrong, 500);
    }
    d.closeAt(wait, windowManager);
    const bool exitProgram = betting ? runGame<c_gBet>(1) : runGame<c_gMulti>(1);
    QVERIFY(exitProgram);
    QVERIFY(m_driver->scoreScreens.isEmpty());
    QVERIFY(!QFile::exists(m_stage->folder.file(QStringLiteral("H1.dat"))));
    QVERIFY(!QFile::exists(m_stage->folder.file(QStringLiteral("H2.dat"))));
    // The songs asked so far, and the one on screen, stay marked.
    QCOMPARE(playedOnDisk(playlist), questionsFirst + 1);
}

void GamesTest::closingTheFinalScoresLeavesTheTable() {
    const QString playlist = m_stage->folder.makePlaylist(10);
    // The old table holds a single score of 5, which six answers at 120000 each would easily beat.
    // Finding the file unchanged therefore shows that closing the window skipped the entry, not
    // that the score was too low.
    const QByteArray before = table({{"Old", 5}});
    fixtures::writeBytes(m_stage->folder.file(QStringLiteral("H1.dat")), before);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    for (int i = 0; i < 6; ++i) {
        d.play(), d.answer(Answer::Right, 0), d.cont();
    }
    // Closes the first score screen, so the name dialog and the high-score table never come up,
    // and runGame reports that the program should end.
    d.scores(/*close=*/true);
    QVERIFY(runGame<c_gMulti>(1));
    QCOMPARE(d.scoreScreens.size(), 1);
    QVERIFY(d.prompts.isEmpty());
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H1.dat"))), before);
    QCOMPARE(playedOnDisk(playlist), 6);
}

void GamesTest::playedFlagsReachTheFileOnceAsTheGameEnds_data() {
    QTest::addColumn<bool>("betting");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("unplayable"); // of the ten songs
    QTest::addColumn<int>("played");     // on disk afterwards; -1 for any
    QTest::newRow("normal play to its end") << false << 6 << "scores" << 0 << 6;
    QTest::newRow("normal play closed on a question") << false << 2 << "close" << 0 << 3;
    QTest::newRow("betting closed on a question") << true << 1 << "close" << 0 << 2;
    QTest::newRow("final scores closed") << false << 6 << "close scores" << 0 << 6;
    // Three songs play: the fourth question ends the game, with the final scores.
    QTest::newRow("out of songs that play") << false << 3 << "scores" << 7 << -1;
}

void GamesTest::playedFlagsReachTheFileOnceAsTheGameEnds() {
    QFETCH(bool, betting);
    QFETCH(int, answered);
    QFETCH(QString, end);
    QFETCH(int, unplayable);
    QFETCH(int, played);
    const QString playlist = m_stage->folder.makePlaylist(10);
    for (int i = 0; i < unplayable; ++i) {
        m_stage->player->unplayable.append(QFile::encodeName(m_stage->folder.song(i)));
    }
    const QByteArray before = fixtures::readBytes(playlist);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    for (int i = 0; i < answered; ++i) {
        if (betting) {
            d.bet(2);
        }
        d.play(), d.answer(Answer::Wrong, 1000), d.cont(); // no score: no name is asked
    }
    if (end == QLatin1String("close")) {
        if (betting) {
            d.bet(2);
        }
        d.play(), d.closeAt(GameDriver::Wait::Choices);
    } else if (end == QLatin1String("close scores")) {
        d.scores(/*close=*/true);
    } else {
        d.scores(), d.scores();
    }
    std::unique_ptr<games::QuizGame> game;
    if (betting) {
        game = std::make_unique<c_gBet>();
    } else {
        game = std::make_unique<c_gMulti>();
    }
    game->Run();
    QVERIFY2(d.finished(), qPrintable(d.pending()));
    QCOMPARE(game->ExitProgram, end != QLatin1String("scores"));
    // The game wrote the flags itself as it ended, before it is released.
    QVERIFY(fixtures::readBytes(playlist) != before);
    if (played >= 0) {
        QCOMPARE(playedOnDisk(playlist), played);
    }
    QVERIFY(QFile::remove(playlist));
    game.reset();
    QVERIFY2(!QFile::exists(playlist), "releasing the game wrote the list again");
}

void GamesTest::playlistsThatCannotBePlayed_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("message");
    // Five is one right title plus four wrong ones. The rows take the two rules apart: nine
    // different songs fail on the count alone, while ten or twelve entries pass the count and fail
    // because they name only one or four files.
    const QString fewFiles = QStringLiteral(
        "Quizotune requires at least 5 different songs in a playlist, so that every question "
        "can offer four wrong titles.");
    QTest::newRow("nine songs") << 9 << 9 << "Quizotune Requires atleast 10 songs in a playlist.";
    QTest::newRow("one file ten times") << 10 << 1 << fewFiles;
    QTest::newRow("four files, each three times") << 12 << 4 << fewFiles;
}

void GamesTest::playlistsThatCannotBePlayed() {
    QFETCH(int, songs);
    QFETCH(int, files);
    QFETCH(QString, message);
    m_stage->folder.makePlaylist(files);
    const QString playlist = m_stage->folder.file(QStringLiteral("PlayList/Few.m3u"));
    {
        // The list is destroyed before the file's bytes are taken, so nothing it does on its way
        // out can come between that snapshot and the game.
        c_M3U list;
        for (int i = 0; i < songs; ++i) {
            // The remainder repeats the files in turn: with 12 songs and 4 files, entries 0, 4 and
            // 8 are the same song.
            list.Add(m_stage->folder.song(i % files));
        }
        list.WriteFile(playlist);
    }
    const QByteArray before = fixtures::readBytes(playlist);
    m_driver->choosePlaylist(playlist);
    QCOMPARE(runGame<c_gMulti>(1), false);
    QCOMPARE(m_stage->interaction->messages.size(), 1);
    QCOMPARE(m_stage->interaction->messages[0].text, message);
    QCOMPARE(m_stage->interaction->messages[0].style, 64);
    QCOMPARE(m_stage->interaction->messages[0].title, QStringLiteral("Quizotune"));
    QVERIFY(m_stage->player->opened.isEmpty());
    QVERIFY(!host::LoadNotice().isVisible());        // the message does not sit under "Loading..."
    QCOMPARE(fixtures::readBytes(playlist), before); // a refused list is left as it was
}

void GamesTest::anotherProgramsPlaylistStaysAsItWasAfterAGame_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("pls") << "Radio.pls";
    QTest::newRow("xspf") << "Mix.xspf";
}

void GamesTest::anotherProgramsPlaylistStaysAsItWasAfterAGame() {
    QFETCH(QString, name);
    m_stage->folder.makePlaylist(12);
    // The songs named relative to the list, every other one by a file URL.
    QByteArray text = name.endsWith(".pls") ? "[playlist]\r\n" : "<playlist><trackList>\n";
    for (int i = 0; i < 12; ++i) {
        const QByteArray song = i % 2 == 0
                                    ? "../Songs/song" + QByteArray::number(i) + ".mp3"
                                    : QUrl::fromLocalFile(m_stage->folder.song(i)).toEncoded();
        text += name.endsWith(".pls")
                    ? "File" + QByteArray::number(i + 1) + "=" + song + "\r\nTitle" +
                          QByteArray::number(i + 1) + "=Not shown\r\n"
                    : "<track><title>Not shown</title><location>" + song + "</location></track>\n";
    }
    text +=
        name.endsWith(".pls") ? "NumberOfEntries=12\r\nVersion=2\r\n" : "</trackList></playlist>\n";
    const QString playlist = m_stage->folder.file("PlayList/" + name);
    QVERIFY(fixtures::writeBytes(playlist, text));
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    for (int round = 0; round < 6; ++round) {
        d.play(), d.answer(Answer::Right, 2500), d.cont();
    }
    d.scores(), d.name(QStringLiteral("Ann")), d.scores();
    QCOMPARE(runGame<c_gMulti>(1), false);
    QCOMPARE(m_stage->interaction->messages.size(), 0);
    QCOMPARE(m_stage->player->opened.size(), 6);
    for (const QByteArray& opened : std::as_const(m_stage->player->opened)) {
        QVERIFY2(QFile::exists(QFile::decodeName(opened)), opened.constData());
    }
    QCOMPARE(fixtures::readBytes(playlist), text);
    QCOMPARE(playedOnDisk(playlist), 6); // kept beside the user's files instead
}

void GamesTest::keysPressWhatTheMouseCould() {
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    d.input = GameDriver::Input::Keys;
    const auto pressing = [](Qt::Key key) {
        return [key](f_Multi& w) { QTest::keyClick(&w, key); };
    };
    const auto still = [](const QString& what, std::function<bool(f_Multi&)> holds) {
        return [what, holds](f_Multi& w) { QVERIFY2(holds(w), qPrintable(what)); };
    };
    const auto onPlay = [](f_Multi& w) { return GameDriver::shown(w.pPlay); };
    // On the Play screen an answer key, H and Escape do nothing.
    d.custom("keys on Play", onPlay, [&](f_Multi& w) {
        pressing(Qt::Key_1)(w);
        pressing(Qt::Key_H)(w);
        pressing(Qt::Key_Escape)(w);
        // A held key repeats; only its first press counts.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                           /*autorep=*/true);
        QApplication::sendEvent(&w, &repeated);
        still("Play still waits", [](f_Multi& s) {
            return GameDriver::shown(s.pPlay) && !GameDriver::shown(s.PChoice1);
        })(w);
    });
    d.play();
    // On the question Space and Enter do nothing; H takes the hint, a key of a choice the hint
    // took away does nothing.
    d.custom(
        "keys on the question", [](f_Multi& w) { return GameDriver::shown(w.pHint); },
        [&](f_Multi& w) {
            pressing(Qt::Key_Space)(w);
            pressing(Qt::Key_Return)(w);
            still("the question waits", [](f_Multi& s) {
                return GameDriver::shown(s.pHint) && !GameDriver::shown(s.pCont);
            })(w);
            pressing(Qt::Key_H)(w);
            still("the hint is taken", [](f_Multi& s) { return !GameDriver::shown(s.pHint); })(w);
            for (int k = 1; k <= 4; ++k) {
                if (!GameDriver::shown(w.ChoiceArea(k))) {
                    pressing(Qt::Key(Qt::Key_1 + k - 1))(w);
                }
            }
            still("a hidden choice cannot be pressed",
                  [](f_Multi& s) { return !GameDriver::shown(s.pCont); })(w);
        });
    d.answer(Answer::Right, 1000);
    // On the result, answer keys do nothing; Enter continues.
    d.custom(
        "keys on the result", [](f_Multi& w) { return GameDriver::shown(w.pCont); },
        [&](f_Multi& w) {
            pressing(Qt::Key_2)(w);
            pressing(Qt::Key_H)(w);
            still("Continue waits", [](f_Multi& s) { return GameDriver::shown(s.pCont); })(w);
        });
    d.cont();
    for (int i = 1; i < 6; ++i) {
        d.play(), d.answer(Answer::Right, 2500), d.cont();
    }
    d.scores(), d.name(QStringLiteral("Kay")), d.scores();
    QCOMPARE(runGame<c_gMulti>(1), false);
    QCOMPARE(d.results[0].last(), QStringLiteral("100000 Points"));
    QCOMPARE(fixtures::readBytes(m_stage->folder.file(QStringLiteral("H1.dat"))),
             table({{"Kay", 100000 + 5 * 70000}}));
}

void GamesTest::keysBetAndPlayTheBettingGame() {
    const QString playlist = m_stage->folder.makePlaylist(10);
    GameDriver& d = *m_driver;
    d.input = GameDriver::Input::Keys;
    d.choosePlaylist(playlist);
    // Space on the bet screen plays nothing; 4 bets five seconds.
    d.custom(
        "Space on the bet", [](f_Multi& w) { return GameDriver::shown(w.PChoice1); },
        [](f_Multi& w) {
            QTest::keyClick(&w, Qt::Key_Space);
            QVERIFY(GameDriver::shown(w.pChoice4) && !GameDriver::shown(w.pPlay));
        });
    d.bet(4), d.play();
    // The betting game has no hint: H does nothing.
    d.custom(
        "H without a hint",
        [](f_Multi& w) { return GameDriver::shown(w.PChoice1) && GameDriver::shown(w.pTimer); },
        [](f_Multi& w) {
            QTest::keyClick(&w, Qt::Key_H);
            QVERIFY(!GameDriver::shown(w.pHint));
            for (int k = 1; k <= 4; ++k) {
                QVERIFY(GameDriver::shown(w.ChoiceArea(k)));
            }
        });
    d.answer(Answer::Right, 4200), d.cont();
    d.closeAt(GameDriver::Wait::Bet, /*windowManager=*/true);
    QVERIFY(runGame<c_gBet>(1));
    QCOMPARE(d.results[0],
             QStringList({"You are Correct!", "You answered in 4 Seconds", "25000 Points"}));
}

void GamesTest::untitledSongsAreNamedAfterTheirFilesBytes() {
    // Untitled songs whose names are Latin-1 bytes, no valid UTF-8: each choice reads as the
    // library's text form of its name, as the editor shows it, not as replacement characters.
    const QByteArray folder = QFile::encodeName(m_stage->folder.file(QStringLiteral("Songs")));
    // QTemporaryDir cannot name these files to remove them.
    const auto removeSongs = qScopeGuard([&folder] { fixtures::removeTree(folder); });
    c_M3U list;
    QStringList titles;
    for (int i = 0; i < 10; ++i) {
        const QByteArray song = folder + "/Caf\xE9 " + QByteArray::number(i) + ".mp3";
        QVERIFY(fixtures::writeBytes(song, fixtures::audioBytes(600)));
        list.AddNative(song);
        titles << c_ID3::TitleFromFileName(media::PathText(song));
    }
    const QString playlist = m_stage->folder.file(QStringLiteral("PlayList/Bytes.m3u"));
    QVERIFY(list.WriteFile(playlist));
    GameDriver& d = *m_driver;
    d.choosePlaylist(playlist);
    d.custom(
        "the choices", [](f_Multi& w) { return GameDriver::shown(w.pPlay); },
        [&titles](f_Multi& w) {
            for (int k = 1; k <= 4; ++k) {
                const QString caption = w.ChoiceArea(k)->accessibleName();
                QVERIFY2(titles.contains(caption), qPrintable(caption));
            }
        });
    d.closeAt(GameDriver::Wait::Play);
    QVERIFY(runGame<c_gMulti>(1));
}

// Supplies main with the application object the windows need. The moc file is included below
// because a class with Q_OBJECT defined in a .cpp has its generated code compiled along with that
// file.
QTEST_MAIN(GamesTest)
#include "test_games.moc"
