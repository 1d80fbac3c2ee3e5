#include "games/GameKeys.h"
#include "games/GameRules.h"
#include "host/Random.h"
#include "media/Playlist.h"

#include <QtTest>

#include <cmath>

using games::GameButton;

namespace {

// The caller owns the playlist and must keep the pointer for as long as it uses a reference to the
// list. Songs go in by the order of paths, and tests rely on a path's place here being its index
// in the playlist.
std::unique_ptr<c_M3U> playlistOf(const QStringList& paths) {
    auto playlist = std::make_unique<c_M3U>();
    for (const QString& path : paths) {
        playlist->Add(path);
    }
    return playlist;
}

// Song i stands at place i, so "/music/song5.mp3" is index 5 once playlistOf has added the list.
// The paths differ by more than letter case, which makes the count also the number of distinct
// songs; a count of 0 gives an empty list.
QStringList songs(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QStringLiteral("/music/song%1.mp3").arg(i);
    }
    return paths;
}

} // namespace

class GameRulesTest : public QObject {
    Q_OBJECT

private slots:
    void pointsFallInSteps_data();
    void pointsFallInSteps();
    void betsHaveFixedSecondsAndPoints_data();
    void betsHaveFixedSecondsAndPoints();
    void clipLeavesTwentyFiveSeconds_data();
    void clipLeavesTwentyFiveSeconds();
    void wrongSongsAreFourOthersAndEndsAreHalfAsLikely();
    void wrongSongsSkipTheRightPathInAnyCase();
    void wrongSongsTellNamesThatAreNotUtf8Apart();
    void wrongTitlesDifferFromTheRightOneAndEachOther_data();
    void wrongTitlesDifferFromTheRightOneAndEachOther();
    void correctChoiceEndsAreHalfAsLikely();
    void hintTakesTwoWrongChoices();
    void hintCaptionShowsTheCostGroupedEverywhere();
    void distinctSongsAreCountedWithoutCase_data();
    void distinctSongsAreCountedWithoutCase();
    void scatteredWordsAreDarkAndInRange();
    void outcomeTexts_data();
    void outcomeTexts();
    void answerTimeFormat_data();
    void answerTimeFormat();
    void keysPressOnlyShownButtons_data();
    void keysPressOnlyShownButtons();
};

// The rows sit on and between the places where the rate changes, and the points do not fall all
// the way: 14.5 s gives 125, but 15 s gives 200.
void GameRulesTest::pointsFallInSteps_data() {
    QTest::addColumn<float>("elapsed");
    QTest::addColumn<int>("points");
    QTest::newRow("at once") << 0.0f << 120000;
    QTest::newRow("1.5 s") << 1.5f << 90000;
    // From 1.5 s to 2.5 s the rows drop 20,000 points, which would put 1.9 s at 82,000 on a
    // straight line; this row wants 81,999. The float suffix matters, as a change of type or
    // rounding in the calculation can move the result by a point.
    QTest::newRow("float nearest 1.9 s") << 1.9f << 81999;
    QTest::newRow("2.5 s") << 2.5f << 70000;
    QTest::newRow("4.75 s") << 4.75f << 25000;
    QTest::newRow("float nearest 4.9 s") << 4.9f << 21999;
    QTest::newRow("5.0 s") << 5.0f << 15000;
    QTest::newRow("9.5 s") << 9.5f << 1500;
    QTest::newRow("10.0 s") << 10.0f << 1250;
    QTest::newRow("12 s") << 12.0f << 750;
    QTest::newRow("14.5 s") << 14.5f << 125;
    QTest::newRow("15 s") << 15.0f << 200;
    QTest::newRow("20 s") << 20.0f << 200;
    QTest::newRow("25.9 s") << 25.9f << 200;
    QTest::newRow("26 s") << 26.0f << 100;
    QTest::newRow("30 s") << 30.0f << 100;
    QTest::newRow("an hour") << 3600.0f << 100;
}

void GameRulesTest::pointsFallInSteps() {
    QFETCH(float, elapsed);
    QFETCH(int, points);
    QCOMPARE(games::AnswerPoints(elapsed), points);
}

void GameRulesTest::betsHaveFixedSecondsAndPoints_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1") << 1 << 1 << 140000 << "1 Second, 140,000 Points";
    QTest::newRow("2") << 2 << 2 << 70000 << "2 Seconds, 70,000 Points";
    QTest::newRow("3") << 3 << 3 << 35000 << "3 Seconds, 35,000 Points";
    // Seconds do not follow the button number here: button 4 stands for 5 seconds, so neither may
    // be used in place of the other.
    QTest::newRow("4 bets five seconds") << 4 << 5 << 25000 << "5 Seconds, 25,000 Points";
    // Buttons run from 1 to 4. The numbers just outside, 0 and 5, must give 0 seconds, 0 points
    // and an empty caption.
    QTest::newRow("none") << 0 << 0 << 0 << "";
    QTest::newRow("beyond") << 5 << 0 << 0 << "";
}

void GameRulesTest::betsHaveFixedSecondsAndPoints() {
    QFETCH(int, button);
    QFETCH(int, seconds);
    QFETCH(int, points);
    QFETCH(QString, caption);
    QCOMPARE(games::BetSeconds(button), seconds);
    QCOMPARE(games::BetPoints(button), points);
    QCOMPARE(games::BetCaption(button), caption);
}

void GameRulesTest::clipLeavesTwentyFiveSeconds_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("fromStart");
    QTest::newRow("three minutes") << 180.0 << false;
    QTest::newRow("25.5 s") << 25.5 << false;
    // The boundary belongs to the short songs: at exactly 25 s there is no room to move the start,
    // while 25.5 s leaves half a second to choose from.
    QTest::newRow("exactly 25 s") << 25.0 << true;
    QTest::newRow("short") << 12.0 << true;
    // A negative length must still give a start of 0, never a negative one.
    QTest::newRow("did not open") << -1.0 << true;
}

void GameRulesTest::clipLeavesTwentyFiveSeconds() {
    QFETCH(double, length);
    QFETCH(bool, fromStart);
    host::Random random;
    random.Seed(7);
    double latest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double start = games::ClipStart(length, random);
        QVERIFY(start >= 0);
        QVERIFY(length - start >= games::kClipSeconds || fromStart);
        latest = std::max(latest, start);
    }
    if (fromStart) {
        QCOMPARE(latest, 0.0);
    } else {
        QVERIFY(latest > (length - 25) * 0.9); // the whole range is used
    }
}

void GameRulesTest::wrongSongsAreFourOthersAndEndsAreHalfAsLikely() {
    const auto owned = playlistOf(songs(11));
    const c_M3U& playlist = *owned;
    host::Random random;
    random.Seed(1);
    QList<int> counts(11, 0);
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) {
        const std::array<int, 4> wrong =
            games::DrawWrongSongs(playlist, QByteArrayLiteral("/music/song5.mp3"), random);
        QSet<int> distinct(wrong.begin(), wrong.end());
        QCOMPARE(distinct.size(), 4);
        QVERIFY(!distinct.contains(5));
        for (int index : wrong) {
            QVERIFY(index >= 0 && index <= 10);
            ++counts[index];
        }
    }
    // The first slot alone shows the draw's shape: an end index half as likely as an inner
    // one. Over four slots the ends still come out clearly rarer.
    const double inner =
        (counts[1] + counts[2] + counts[3] + counts[7] + counts[8] + counts[9]) / 6.0;
    QVERIFY2(
        counts[0] < inner * 0.8 && counts[10] < inner * 0.8,
        qPrintable(
            QStringLiteral("ends %1, %2; inner %3").arg(counts[0]).arg(counts[10]).arg(inner)));
}

void GameRulesTest::wrongSongsSkipTheRightPathInAnyCase() {
    // Five different songs, the right one listed three times in different letter case.
    const auto owned = playlistOf(
        {"/m/A.mp3", "/m/b.mp3", "/m/a.MP3", "/m/c.mp3", "/m/d.mp3", "/m/a.mp3", "/m/e.mp3"});
    const c_M3U& playlist = *owned;
    host::Random random;
    random.Seed(3);
    for (int i = 0; i < 500; ++i) {
        const std::array<int, 4> wrong =
            games::DrawWrongSongs(playlist, QByteArrayLiteral("/m/a.mp3"), random);
        QStringList titles;
        for (int index : wrong) {
            QVERIFY(
                !playlist.FileName(index).endsWith(QStringLiteral("a.mp3"), Qt::CaseInsensitive));
            titles << playlist.FileName(index);
        }
        titles.sort();
        QCOMPARE(titles, QStringList({"/m/b.mp3", "/m/c.mp3", "/m/d.mp3", "/m/e.mp3"}));
    }
}

void GameRulesTest::wrongTitlesDifferFromTheRightOneAndEachOther_data() {
    // The songs' titles by file name; the right song is "r".
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("offered"); // the wrong titles, sorted; empty: any four
    // The lower-case "same" must be left out as well, so titles are compared without regard to
    // case. Of the seven other songs only a, b, c and d may be offered.
    QTest::newRow("copies of the right song under other names")
        << QStringList{"r=Same", "c1=Same", "c2=same", "a=A", "b=B", "c=C", "d=D", "c3=Same"}
        << QStringList{"A", "B", "C", "D"};
    // There are five other songs but only four other titles. Either a or a2 may be drawn, never
    // both, so the titles shown are the same each time.
    QTest::newRow("two other songs of one title")
        << QStringList{"r=R", "a=A", "a2=A", "b=B", "c=C", "d=D"}
        << QStringList{"A", "B", "C", "D"};
    // Fewer than five titles: the draw still ends, with different songs.
    QTest::newRow("too few titles")
        << QStringList{"r=Same", "a=Same", "b=Same", "c=Other", "d=Other", "e=Other"}
        << QStringList{};
}

void GameRulesTest::wrongTitlesDifferFromTheRightOneAndEachOther() {
    QFETCH(QStringList, titles);
    QFETCH(QStringList, offered);
    QStringList paths;
    QHash<QByteArray, QString> titleOf;
    for (const QString& entry : titles) {
        const QByteArray path = "/m/" + entry.section(u'=', 0, 0).toUtf8() + ".mp3";
        paths << QString::fromUtf8(path);
        titleOf.insert(path, entry.section(u'=', 1));
    }
    const auto owned = playlistOf(paths);
    host::Random random;
    random.Seed(9);
    for (int i = 0; i < 300; ++i) {
        const std::array<int, 4> wrong =
            games::DrawWrongSongs(*owned, "/m/r.mp3", random,
                                  [&](const QByteArray& path) { return titleOf.value(path); });
        QStringList shown;
        for (int index : wrong) {
            QVERIFY(owned->NativeFileName(index) != "/m/r.mp3");
            shown << titleOf.value(owned->NativeFileName(index));
        }
        QCOMPARE(QSet<int>(wrong.begin(), wrong.end()).size(), 4);
        shown.sort();
        if (!offered.isEmpty()) {
            QCOMPARE(shown, offered);
        }
    }
}

void GameRulesTest::correctChoiceEndsAreHalfAsLikely() {
    host::Random random;
    random.Seed(11);
    QList<int> counts(4, 0);
    constexpr int Draws = 60000;
    for (int i = 0; i < Draws; ++i) {
        const int choice = games::DrawCorrectChoice(random);
        QVERIFY(choice >= 0 && choice <= 3);
        ++counts[choice];
    }
    // Expected shares 1/6, 1/3, 1/3, 1/6.
    for (int k = 0; k < 4; ++k) {
        const double expected = (k == 0 || k == 3 ? 1.0 / 6 : 1.0 / 3) * Draws;
        QVERIFY2(std::abs(counts[k] - expected) < expected * 0.05,
                 qPrintable(QStringLiteral("choice %1: %2").arg(k).arg(counts[k])));
    }
}

void GameRulesTest::hintTakesTwoWrongChoices() {
    host::Random random;
    random.Seed(5);
    for (int correct = 0; correct < 4; ++correct) {
        QSet<int> takenAway;
        for (int i = 0; i < 200; ++i) {
            const auto [first, second] = games::DrawHintChoices(correct, random);
            QVERIFY(first != correct && second != correct && first != second);
            QVERIFY(first >= 0 && first <= 3 && second >= 0 && second <= 3);
            takenAway << first << second;
        }
        QCOMPARE(takenAway.size(), 3); // every wrong choice can go
    }
}

void GameRulesTest::hintCaptionShowsTheCostGroupedEverywhere() {
    // A real minus sign and the thousands grouped as the bets' points are, also where the
    // desktop's language groups with dots or not at all.
    for (const QLocale& desktop : {QLocale(QLocale::German), QLocale::c(), QLocale::system()}) {
        QLocale::setDefault(desktop);
        QCOMPARE(games::HintCaption(), QStringLiteral("Hint \u221210,000"));
    }
    QLocale::setDefault(QLocale::system());
    QVERIFY(games::HintCaption().endsWith(
        QLocale(QLocale::English, QLocale::UnitedStates).toString(games::kHintCost)));
}

void GameRulesTest::distinctSongsAreCountedWithoutCase_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("enough");
    QTest::newRow("ten different") << songs(10) << true;
    QTest::newRow("one file ten times") << QStringList(10, "/m/x.mp3") << false;
    QStringList four = songs(4);
    // Nine entries but four songs: the upper-case path is song 0 again. If case counted it would
    // be the fifth song, and the answer would turn to true.
    QTest::newRow("four files, repeated")
        << (four + four + QStringList{"/MUSIC/SONG0.MP3"}) << false;
    // Five different songs are just enough, one right and four wrong, however often one of them is
    // repeated.
    QTest::newRow("five files, repeated")
        << (songs(5) + QStringList(6, "/music/song0.mp3")) << true;
    QTest::newRow("empty") << QStringList() << false;
}

void GameRulesTest::distinctSongsAreCountedWithoutCase() {
    QFETCH(QStringList, paths);
    QFETCH(bool, enough);
    QCOMPARE(games::HasDistinctSongs(*playlistOf(paths)), enough);
}

void GameRulesTest::scatteredWordsAreDarkAndInRange() {
    host::Random random;
    random.Seed(9);
    double smallest = 100;
    double largest = 0;
    for (int i = 0; i < 5000; ++i) {
        const games::ScatteredWord word = games::DrawScatteredWord(random);
        QVERIFY(word.points >= 14 && word.points < 72);
        QVERIFY(ui::RedOf(word.color) <= 100 && ui::GreenOf(word.color) <= 100 &&
                ui::BlueOf(word.color) <= 100);
        QVERIFY(word.left >= -100 && word.left < 700);
        QVERIFY(word.top >= 100 && word.top < 600);
        smallest = std::min(smallest, word.points);
        largest = std::max(largest, word.points);
    }
    QVERIFY(smallest < 15 && largest > 71);
}

void GameRulesTest::outcomeTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one player right")
        << games::PlayerOutcome(1, 1, "Correct") << "You are Correct!";
    QTest::newRow("third player right")
        << games::PlayerOutcome(3, 3, "Correct") << "Player 3 is Correct!";
    QTest::newRow("second player wrong")
        << games::PlayerOutcome(2, 2, "Wrong") << "Player 2 is Wrong!";
    QTest::newRow("0 s") << games::AnsweredIn(0) << "Wow, Did it in 1 second";
    QTest::newRow("1 s") << games::AnsweredIn(1) << "Wow, Did it in 1 second";
    QTest::newRow("2 s") << games::AnsweredIn(2) << "You answered in 2 Seconds";
}

void GameRulesTest::outcomeTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// The format has two decimals and at least two digits before the decimal mark, so 3.456 becomes
// "03.46" and 125.5 keeps its three digits. The locale changes the mark only: 1234.5 gets no
// thousands separator even in en_US.
void GameRulesTest::answerTimeFormat_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "C"
                          << "00.00";
    QTest::newRow("rounded") << 3.456 << "C"
                             << "03.46";
    QTest::newRow("three digits") << 125.5 << "C"
                                  << "125.50";
    QTest::newRow("thousands, no separator") << 1234.5 << "en_US"
                                             << "1234.50";
    QTest::newRow("German comma") << 3.456 << "de_DE"
                                  << "03,46";
    QTest::newRow("German hundred") << 100.0 << "de_DE"
                                    << "100,00";
    QTest::newRow("French") << 7.0 << "fr_FR"
                            << "07,00";
}

void GameRulesTest::answerTimeFormat() {
    QFETCH(double, seconds);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(games::FormatAnswerTime(seconds, QLocale(locale)), text);
}

void GameRulesTest::keysPressOnlyShownButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("pressed");
    // shown: the letters of what is on screen: 1-4 choices, p Play, c Continue, h Hint.
    QTest::newRow("1 on the choices") << int(Qt::Key_1) << "1234h" << int(GameButton::Choice1);
    QTest::newRow("4 on the bets") << int(Qt::Key_4) << "1234" << int(GameButton::Choice4);
    // A digit key follows the choice's own number, not its place among those left: with 1 and 4 on
    // screen, 3 presses nothing.
    QTest::newRow("3 after the hint took it") << int(Qt::Key_3) << "14" << int(GameButton::None);
    QTest::newRow("2 while Play waits") << int(Qt::Key_2) << "p" << int(GameButton::None);
    QTest::newRow("5") << int(Qt::Key_5) << "1234" << int(GameButton::None);
    QTest::newRow("Space on Play") << int(Qt::Key_Space) << "p" << int(GameButton::Play);
    QTest::newRow("Enter on Play") << int(Qt::Key_Return) << "p" << int(GameButton::Play);
    QTest::newRow("keypad Enter on Continue")
        << int(Qt::Key_Enter) << "c" << int(GameButton::Continue);
    QTest::newRow("Space on Continue") << int(Qt::Key_Space) << "c" << int(GameButton::Continue);
    QTest::newRow("Space on the choices") << int(Qt::Key_Space) << "1234h" << int(GameButton::None);
    QTest::newRow("H with the hint") << int(Qt::Key_H) << "1234h" << int(GameButton::Hint);
    QTest::newRow("H after the hint") << int(Qt::Key_H) << "12" << int(GameButton::None);
    QTest::newRow("H before Play") << int(Qt::Key_H) << "p" << int(GameButton::None);
    // Every button is on screen in this row, so the empty result comes from the key alone.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "1234hpc" << int(GameButton::None);
}

void GameRulesTest::keysPressOnlyShownButtons() {
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(int, pressed);
    games::ShownButtons buttons;
    for (int k = 0; k < 4; ++k) {
        buttons.choices[k] = shown.contains(QChar('1' + k));
    }
    buttons.play = shown.contains('p');
    buttons.cont = shown.contains('c');
    buttons.hint = shown.contains('h');
    QCOMPARE(int(games::ButtonForKey(key, buttons)), pressed);
}

void GameRulesTest::wrongSongsTellNamesThatAreNotUtf8Apart() {
    // Latin-1 names: distinct bytes, each of them no valid UTF-8.
    c_M3U playlist;
    for (const char* path :
         {"/m/\xE9.mp3", "/m/\xE8.mp3", "/m/\xEA.mp3", "/m/\xEB.mp3", "/m/\xEC.mp3"}) {
        playlist.AddNative(path);
    }
    QVERIFY(games::HasDistinctSongs(playlist));
    host::Random random;
    random.Seed(5);
    for (int i = 0; i < 200; ++i) {
        const std::array<int, 4> wrong = games::DrawWrongSongs(playlist, "/m/\xE9.mp3", random);
        QVERIFY(std::find(wrong.begin(), wrong.end(), 0) == wrong.end());
    }
}

// The guiless main creates a QCoreApplication, so the tests need no display. The include after it
// brings in moc's output, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(GameRulesTest)
#include "test_gamerules.moc"
