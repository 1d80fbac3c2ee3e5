#include "Contrast.h"
#include "MenuDriver.h"
#include "ScreenFolder.h"
#include "ScriptedInteraction.h"
#include "ScriptedPlayer.h"

#include "app/Menu.h"
#include "app/MenuWindow.h"
#include "chooser/ChooserWindow.h"
#include "chooser/SongSourceChooser.h"
#include "editor/PlayerWindow.h"
#include "games/GameScreen.h"
#include "games/HighScores.h"
#include "games/HighScoresWindow.h"
#include "games/NameDialog.h"
#include "games/PlayerNames.h"
#include "games/PlayerNamesWindow.h"
#include "games/ResultScreens.h"
#include "host/PictureArea.h"
#include "host/Random.h"
#include "host/Units.h"
#include "media/SharedObjects.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// One painted screen and the box of each text on it.
struct Painted {
    QImage shot;
    QHash<QString, QRect> boxes;
};

// Runs Handle on each visible top-level window while a screen waits, until it answers true.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<bool(QWidget&)> handle) : mHandle(std::move(handle)) {
        connect(&mTimer, &QTimer::timeout, this, &WindowWatch::step);
        mTimer.start(0);
    }

private:
    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && mHandle(*window)) {
                return;
            }
        }
    }

    std::function<bool(QWidget&)> mHandle;
    QTimer mTimer;
};

// A text's box on the game window: from Left, Width wide, one line of the window's font at Top.
QRect LineBox(const f_Multi& window, double left, const QString& text, int top) {
    return QRect(int(left) - 4, top - 4, window.TextWidth(text) + 8,
                 window.fontMetrics().height() + 8);
}

QRect CentredBox(const f_Multi& window, const QString& text, int top) {
    return LineBox(window, 400.0 - window.TextWidth(text) / 2.0, text, top);
}

// The game window as a turn shows it, its buttons left out (they are drawn by the buttons).
std::unique_ptr<f_Multi> GameWindow() {
    auto window = std::make_unique<f_Multi>();
    window->SetClientSize(800, 600);
    window->ClearBackground();
    for (host::PictureArea* area : window->findChildren<host::PictureArea*>()) {
        area->hide();
    }
    return window;
}

void AddHeader(f_Multi& window, Painted& painted) {
    const QString round = QStringLiteral("Round 3 of 6");
    const QString label = QStringLiteral("SCORE:");
    const QString score = QStringLiteral("120000");
    window.SetFontSize(24);
    window.DrawRound(QStringLiteral("3"), QStringLiteral("6"));
    window.DrawScore(score);
    window.DrawPlayer(2);
    window.DrawTurnLabel(QStringLiteral("Ann"));
    const int top = window.pTimer->y();
    const QFontMetrics turn(host::MakeFont(QStringLiteral("Times New Roman"), 28, true));
    const int turnWidth = turn.horizontalAdvance(QStringLiteral("Ann"));
    painted.boxes.insert(QStringLiteral("turn"), QRect(4, 111, turnWidth + 12, turn.height() + 8));
    const double scoreLeft = 790.0 - window.TextWidth(label + score);
    painted.boxes.insert(QStringLiteral("round"), LineBox(window, 10, round, top));
    painted.boxes.insert(QStringLiteral("score label"), LineBox(window, scoreLeft, label, top));
    painted.boxes.insert(QStringLiteral("score"),
                         LineBox(window, scoreLeft + window.TextWidth(label), score, top));
    painted.boxes.insert(QStringLiteral("player"),
                         CentredBox(window, QStringLiteral("Player 2"), 560));
}

Painted QuestionScreen() {
    auto window = GameWindow();
    Painted painted;
    AddHeader(*window, painted);
    const QString question = QStringLiteral("What is the Title of this Song?");
    window->AskQuestion(question);
    painted.boxes.insert(QStringLiteral("question"), CentredBox(*window, question, 160));
    window->InitTimer();
    window->ShowTime(3.46f);
    const QString timeLabel = QStringLiteral("TIME:");
    painted.boxes.insert(QStringLiteral("time label"),
                         LineBox(*window, 400 - window->TextWidth(timeLabel), timeLabel, 85));
    painted.boxes.insert(QStringLiteral("time"), window->pTimer->geometry());
    painted.shot = window->grab().toImage();
    return painted;
}

Painted BetScreen() {
    auto window = GameWindow();
    Painted painted;
    AddHeader(*window, painted);
    const QString question = QStringLiteral("I can name that MP3 in:");
    window->AskQuestion(question);
    painted.boxes.insert(QStringLiteral("question"), CentredBox(*window, question, 160));
    painted.shot = window->grab().toImage();
    return painted;
}

Painted SinglePlayerScreen() {
    auto window = GameWindow();
    Painted painted;
    window->DrawSinglePlayer();
    painted.boxes.insert(QStringLiteral("mode"),
                         CentredBox(*window, QStringLiteral("Single Player Mode"), 560));
    painted.shot = window->grab().toImage();
    return painted;
}

Painted RightScreen() {
    auto window = GameWindow();
    Painted painted;
    games::ShowRightAnswer(*window, 2, 1, 3, 60000);
    painted.boxes.insert(QStringLiteral("outcome"),
                         CentredBox(*window, QStringLiteral("Player 1 is Correct!"), 200));
    painted.boxes.insert(QStringLiteral("answered in"),
                         CentredBox(*window, QStringLiteral("You answered in 3 Seconds"), 280));
    painted.boxes.insert(QStringLiteral("points"),
                         CentredBox(*window, QStringLiteral("60000 Points"), 360));
    painted.shot = window->grab().toImage();
    return painted;
}

Painted WrongScreen() {
    auto window = GameWindow();
    Painted painted;
    host::Random random;
    random.Seed(7);
    const QString title = QStringLiteral("Title 4");
    games::ShowWrongAnswer(*window, random, 2, 1, title);
    painted.boxes.insert(QStringLiteral("right title"), CentredBox(*window, title, 360));
    window->SetFontSize(32);
    painted.boxes.insert(QStringLiteral("outcome"),
                         CentredBox(*window, QStringLiteral("Player 1 is Wrong!"), 200));
    painted.boxes.insert(QStringLiteral("correct answer is"),
                         CentredBox(*window, QStringLiteral("The Correct Answer Is:"), 280));
    painted.shot = window->grab().toImage();
    return painted;
}

// The title and the first rows of the table, each score as wide as its digits.
void AddTableBoxes(Painted& painted, const QStringList& scores) {
    const QFontMetrics metrics(host::MakeFont(QStringLiteral("Times New Roman"), 20));
    painted.boxes.insert(QStringLiteral("title"), QRect(150, 95, 500, 80));
    for (int row = 0; row < scores.size(); ++row) {
        const int y = 175 + 36 * row;
        painted.boxes.insert(QStringLiteral("name %1").arg(row + 1), QRect(203, y + 1, 295, 34));
        painted.boxes.insert(QStringLiteral("score %1").arg(row + 1),
                             QRect(497, y + 1, metrics.horizontalAdvance(scores.at(row)) + 8, 34));
    }
}

Painted FinalScores() {
    Painted painted;
    WindowWatch watch([&painted](QWidget& window) {
        if (auto* scores = qobject_cast<f_HighMulti*>(&window)) {
            painted.shot = scores->grab().toImage();
            scores->hide();
            return true;
        }
        return false;
    });
    c_hMulti scores;
    scores.SetAndShowScores({0, 30000, 120000});
    AddTableBoxes(painted, {QStringLiteral("120000"), QStringLiteral("30000")});
    return painted;
}

// The table after a new high score, and the name box that asked for it.
std::pair<Painted, Painted> HighScoreTable() {
    Painted table;
    Painted nameBox;
    WindowWatch watch([&](QWidget& window) {
        if (auto* dialog = qobject_cast<f_High*>(&window)) {
            dialog->Text1->setText(QStringLiteral("Ann"));
            nameBox.shot = dialog->grab().toImage();
            nameBox.boxes.insert(QStringLiteral("prompt"), dialog->Label1->geometry());
            nameBox.boxes.insert(QStringLiteral("name"),
                                 dialog->Text1->geometry().adjusted(2, 2, -2, -2));
            dialog->cmdContinue->click();
            return true;
        }
        if (auto* scores = qobject_cast<f_HighMulti*>(&window)) {
            table.shot = scores->grab().toImage();
            scores->hide();
            return true;
        }
        return false;
    });
    // No table yet in the test's own user folder: the score takes the first place.
    c_hMulti scores;
    scores.Check(50000);
    AddTableBoxes(table, {QStringLiteral("50000"), QStringLiteral("0")});
    return {table, nameBox};
}

Painted MenuScreen(ScriptedInteraction& clock) {
    Painted painted;
    c_Menu menu;
    MenuDriver driver(menu, clock,
                      {[](f_Menu& frm) { clickArea(frm.pMulti); },
                       [&painted](f_Menu& frm) {
                           painted.shot = frm.grab().toImage();
                           painted.boxes.insert(QStringLiteral("players label"),
                                                frm.lPlayers->geometry());
                           const int credits = frm.TextWidth(app::CreditsText());
                           painted.boxes.insert(QStringLiteral("credits"),
                                                QRect(400 - credits / 2 - 4, 69, credits + 8,
                                                      frm.fontMetrics().height() + 8));
                       }});
    menu.Choose();
    return painted;
}

Painted NamesScreen() {
    Painted painted;
    WindowWatch watch([&painted](QWidget& window) {
        if (auto* names = qobject_cast<f_Names*>(&window)) {
            painted.shot = names->grab().toImage();
            painted.boxes.insert(QStringLiteral("title"), QRect(150, 88, 500, 66));
            painted.boxes.insert(QStringLiteral("number"),
                                 QRect(250, names->NameBox(2)->y() - 4, 46, 44));
            painted.boxes.insert(QStringLiteral("name"),
                                 names->NameBox(2)->geometry().adjusted(2, 2, -2, -2));
            names->hide();
            return true;
        }
        return false;
    });
    c_Names names;
    names.GetNames(3);
    return painted;
}

// The editor's preview player: its title, drawn on the title strip's own box.
Painted PreviewPlayer() {
    Painted painted;
    f_Player player;
    player.SetTitle(QStringLiteral("Greensleeves"));
    painted.shot = player.pTitle->Image().copy();
    painted.boxes.insert(QStringLiteral("title"), painted.shot.rect().adjusted(2, 2, -2, -2));
    return painted;
}

Painted ChooserScreen() {
    Painted painted;
    WindowWatch watch([&painted](QWidget& window) {
        if (auto* chooser = qobject_cast<f_Quick*>(&window)) {
            painted.shot = chooser->grab().toImage();
            painted.boxes.insert(QStringLiteral("question"), chooser->lExplain->geometry());
            chooser->close();
            return true;
        }
        return false;
    });
    c_Quick chooser;
    chooser.GetM3U();
    return painted;
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyTextStandsOutFromItsGround_data();
    void everyTextStandsOutFromItsGround();

private:
    std::unique_ptr<ScreenFolder> mFolder;
    std::unique_ptr<ScopedInteraction> mInteraction;
    QHash<QString, Painted> mScreens;
};

void ContrastTest::initTestCase() {
    mFolder = std::make_unique<ScreenFolder>(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QVERIFY(mFolder->complete());
    mInteraction = std::make_unique<ScopedInteraction>();
    (*mInteraction)->holdClock();
    media::SetAudio(std::make_unique<ScriptedPlayer>());

    mScreens.insert(QStringLiteral("question"), QuestionScreen());
    mScreens.insert(QStringLiteral("bet"), BetScreen());
    mScreens.insert(QStringLiteral("single player"), SinglePlayerScreen());
    mScreens.insert(QStringLiteral("right"), RightScreen());
    mScreens.insert(QStringLiteral("wrong"), WrongScreen());
    mScreens.insert(QStringLiteral("final scores"), FinalScores());
    const auto [table, nameBox] = HighScoreTable();
    mScreens.insert(QStringLiteral("high scores"), table);
    mScreens.insert(QStringLiteral("name box"), nameBox);
    mScreens.insert(QStringLiteral("menu"), MenuScreen(**mInteraction));
    mScreens.insert(QStringLiteral("chooser"), ChooserScreen());
    mScreens.insert(QStringLiteral("player names"), NamesScreen());
    mScreens.insert(QStringLiteral("preview player"), PreviewPlayer());
    for (auto it = mScreens.cbegin(); it != mScreens.cend(); ++it) {
        QVERIFY2(!it->shot.isNull(), qPrintable(it.key()));
        it->shot.save(
            mFolder->shotPath(QStringLiteral("contrast-%1.png").arg(it.key()).replace(' ', '-')));
    }
}

void ContrastTest::cleanupTestCase() {
    mScreens.clear();
    media::ReleaseSharedObjects();
    mInteraction.reset();
    mFolder.reset();
}

void ContrastTest::everyTextStandsOutFromItsGround_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("darkInk");
    const auto row = [](const char* screen, const char* text, bool darkInk = false) {
        QTest::addRow("%s: %s", screen, text)
            << QString::fromLatin1(screen) << QString::fromLatin1(text) << darkInk;
    };
    for (const char* screen : {"question", "bet"}) {
        for (const char* text : {"round", "score label", "score", "player", "turn", "question"}) {
            row(screen, text);
        }
    }
    row("question", "time label");
    row("question", "time");
    row("single player", "mode");
    row("right", "outcome");
    row("right", "answered in");
    row("right", "points");
    row("wrong", "outcome");
    row("wrong", "correct answer is");
    row("wrong", "right title");
    for (const char* screen : {"final scores", "high scores"}) {
        for (const char* text : {"title", "name 1", "score 1", "name 2", "score 2"}) {
            row(screen, text);
        }
    }
    row("name box", "prompt", true);
    row("name box", "name", true);
    row("menu", "credits");
    row("menu", "players label");
    row("chooser", "question");
    row("player names", "title");
    row("player names", "number");
    row("player names", "name", true);
    row("preview player", "title");
}

void ContrastTest::everyTextStandsOutFromItsGround() {
    QFETCH(QString, screen);
    QFETCH(QString, text);
    QFETCH(bool, darkInk);
    const Painted& painted = mScreens.value(screen);
    QVERIFY2(painted.boxes.contains(text), qPrintable(text));
    const QRect box = painted.boxes.value(text);
    const contrast::Reading reading =
        contrast::Read(painted.shot, box, darkInk ? contrast::Ink::Dark : contrast::Ink::Light);
    const QString told = QStringLiteral("ink #%1 (%2 pixels) on ground luminance %3: %4 : 1")
                             .arg(reading.ink, 6, 16, QLatin1Char('0'))
                             .arg(reading.inkPixels)
                             .arg(reading.ground, 0, 'f', 4)
                             .arg(reading.ratio, 0, 'f', 2);
    qInfo("%s", qPrintable(told));
    // The box holds a text at all: its letters' cores are found.
    QVERIFY2(reading.inkPixels >= 15, qPrintable(told));
    QVERIFY2(reading.ratio >= 4.5, qPrintable(told));
}

QTEST_MAIN(ContrastTest)
#include "test_contrast.moc"
