#include "../support/FileFixtures.h"
#include "../support/ScreenFolder.h"
#include "../support/ScriptedInteraction.h"
#include "../ui/UiFixture.h"
#include "HighScoreLines.h"
#include "games/HighScoreTable.h"
#include "games/HighScores.h"
#include "games/NameDialog.h"
#include "media/SharedObjects.h"

#include <QApplication>
#include <QPainter>
#include <QQueue>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using games::HighScoreTable;
using ui::RGB;

namespace {

// The wording used by Check. MultiCheck names the player by number instead.
const QString OnePlayerPrompt =
    QStringLiteral("You got a High Score! Please Enter your name below.");

constexpr ui::Color NameColor = RGB(250, 250, 0);
constexpr ui::Color NewNameColor = RGB(255, 90, 110);
constexpr ui::Color RowEdge = RGB(0, 100, 250);

// entryLines works out the check line, so no sum has to be written here.
QByteArray blankEntries(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += entryLines("Blank", "0");
    }
    return bytes;
}

// The scores 1000, 900, ..., 100 under the names P0 .. P9.
QByteArray stepFile() {
    QByteArray bytes;
    for (int place = 0; place < 10; ++place) {
        bytes +=
            entryLines("P" + QByteArray::number(place), QByteArray::number(1000 - 100 * place));
    }
    return bytes;
}

// Rows are 36 pixels apart and 35 high, so row 1 starts at 175 + 36 = 211. The cell spans x = 205
// to 494, short of the scores at 500.
QRect nameCell(int row) {
    return {205, 175 + 36 * row, 290, 35};
}

// The person at the end of a game: types the queued names into the name dialog and leaves
// the score window with Continue (or closes it), noting what was shown.
class EndOfGamePlayer : public QObject {
public:
    enum Leave { Continue, CloseButton, WindowManager, ByKey };
    // With ByKey: the keys pressed on the window, in turn, one per showing of it.
    QList<int> keys;

    // Taken from the front, one for each dialog; once the queue is empty, nothing is typed.
    QQueue<QString> names;
    bool pressEnter = false;
    Leave leave = Continue;

    QStringList prompts;
    QList<QImage> screens; // the score window's image each time it was left
    QList<QImage> shots;   // and the window as on screen, buttons included
    QImage dialogShot;

    EndOfGamePlayer() {
        connect(&mTimer, &QTimer::timeout, this, &EndOfGamePlayer::step);
        mTimer.start(0);
        qApp->installEventFilter(this);
    }

protected:
    // Each showing of the dialog is a new question, even when it comes back at once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<f_High*>(watched)) {
            m_answered = false;
        }
        // False lets the event go on to the widget; the filter just watches.
        return false;
    }

private:
    // Does at most one thing per call and then returns, because a click may hide or destroy
    // windows in the list being walked.
    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<f_High*>(window);
                dialog && dialog->isVisible() && !m_answered) {
                answer(*dialog);
                return;
            }
            if (auto* scores = qobject_cast<f_HighMulti*>(window); scores && scores->isVisible()) {
                leaveScores(*scores);
                return;
            }
        }
    }

    void answer(f_High& dialog) {
        m_answered = true; // until it hides: Enter clicks after the pressed look has shown
        prompts << dialog.Label1->text();
        // The box has to be empty at each showing, or a name would run into the one typed before
        // it.
        QVERIFY(dialog.Text1->text().isEmpty());
        type(dialog.Text1, names.isEmpty() ? QString() : names.dequeue());
        dialogShot = dialog.grab().toImage();
        if (pressEnter) {
            QTest::keyClick(dialog.Text1, Qt::Key_Return);
        } else {
            QTest::mouseClick(dialog.cmdContinue, Qt::LeftButton);
        }
    }

    // Key presses typing each character, also those QTest::keyClicks cannot (beyond ASCII).
    static void type(QWidget* box, const QString& text) {
        for (const QChar character : text) {
            // The character travels as the event's text, so no matching key code is needed. What
            // is refused or cut off is still up to the box.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                              QString(character));
            QApplication::sendEvent(box, &release);
        }
    }

    void leaveScores(f_HighMulti& window) {
        screens << window.Image().copy();
        shots << window.grab().toImage();
        if (leave == WindowManager) {
            window.close();
            return;
        }
        if (leave == ByKey) {
            QTest::keyClick(&window, Qt::Key(keys.takeFirst()));
            return;
        }
        host::PictureArea* area = leave == Continue ? window.pCont : window.pX;
        const QPoint middle(area->width() / 2, area->height() / 2 + 4);
        QTest::mouseMove(area, middle);
        QTest::mousePress(area, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(area, Qt::LeftButton, {}, middle);
    }

    QTimer mTimer;
    bool m_answered = false;
};

} // namespace

class HighScoresTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstScoreWithoutFileTakesFirstPlace();
    void nameBoxKeepsWhatTheFileCanHold_data();
    void nameBoxKeepsWhatTheFileCanHold();
    void onlyScoresAboveAnEntryAreAsked_data();
    void onlyScoresAboveAnEntryAreAsked();
    void playersAreAskedInOrderAndAllNewRowsShine();
    void editedFileStartsAfresh();
    void closingTheTableEndsTheProgramButSaves_data();
    void closingTheTableEndsTheProgramButSaves();
    void finalScoresListPlayersBestFirst();
    void returnOrSpaceContinuesFromTheScores_data();
    void returnOrSpaceContinuesFromTheScores();
    void wideNameEndsBeforeTheScore();
    void failedSaveIsShownOnce_data();
    void failedSaveIsShownOnce();

private:
    // The file the scores go to when a test does not call FileName.
    QString highScoreFile() const { return m_folder->file(QStringLiteral("H1.dat")); }

    std::unique_ptr<ScreenFolder> m_folder;
};

void HighScoresTest::init() {
    // The pointer would otherwise stay where the last test left it, so it is put in the lower left
    // corner before a window opens.
    QCursor::setPos(QPoint(10, 590));
    m_folder = std::make_unique<ScreenFolder>(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QVERIFY(m_folder->complete());
}

void HighScoresTest::cleanup() {
    // Otherwise the shared objects would be carried into the next test and outlive the folder they
    // were used with.
    media::ReleaseSharedObjects();
    m_folder.reset();
}

void HighScoresTest::firstScoreWithoutFileTakesFirstPlace() {
    EndOfGamePlayer player;
    player.names << QStringLiteral("  Ann  ");
    c_hMulti scores;
    scores.Check(1);

    QCOMPARE(player.prompts, QStringList{OnePlayerPrompt});
    QCOMPARE(scores.ExitProgram, false);
    QCOMPARE(fixtures::readBytes(highScoreFile()), entryLines("Ann", "1") + blankEntries(9));
    QCOMPARE(player.screens.size(), 1);
    host::OffscreenCanvas shown(800, 600);
    shown.SetImage(player.screens.first());
    QVERIFY(fixture::countColor(shown, nameCell(0), NewNameColor) > 20);
    QCOMPARE(fixture::countColor(shown, nameCell(0), NameColor), 0);
    QVERIFY(fixture::countColor(shown, nameCell(1), NameColor) > 20);
    QCOMPARE(fixture::countColor(shown, nameCell(1), NewNameColor), 0);
}

void HighScoresTest::nameBoxKeepsWhatTheFileCanHold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("nothing") << "" << QByteArray("Blank");
    QTest::newRow("only spaces") << "    " << QByteArray("Blank");
    // Fifteen characters fit, so p to t are dropped.
    QTest::newRow("fifteen of twenty") << "Abcdefghijklmnopqrst" << QByteArray("Abcdefghijklmno");
    QTest::newRow("Windows-1252 letters")
        << QString::fromUtf8("Zoë Müller") << QByteArray("Zo\xEB M\xFCller");
    QTest::newRow("typographic apostrophe and euro")
        << QString::fromUtf8("O’Neil 5€") << QByteArray("O\x92Neil 5\x80");
    // Ł and 李 have no byte in Windows-1252 and are refused; the space typed before 李 is then at
    // the end and gets trimmed.
    QTest::newRow("others refused") << QString::fromUtf8("Łukasz 李") << QByteArray("ukasz");
}

void HighScoresTest::nameBoxKeepsWhatTheFileCanHold() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    EndOfGamePlayer player;
    player.names << typed;
    c_hMulti scores;
    scores.Check(77);
    QCOMPARE(fixtures::readBytes(highScoreFile()), entryLines(stored, "77") + blankEntries(9));
}

void HighScoresTest::onlyScoresAboveAnEntryAreAsked_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("equal to the tenth") << stepFile() << 100 << false << stepFile();
    QTest::newRow("one more than the tenth")
        << stepFile() << 101 << true
        << stepFile().replace(entryLines("P9", "100"), entryLines("Ann", "101"));
    // An empty "before" means that no file is written first. A score of 0 ties the blanks and wins
    // no place, yet the blank table ends up in a file.
    QTest::newRow("zero on a blank table, saved all the same")
        << QByteArray() << 0 << false << blankEntries(10);
}

void HighScoresTest::onlyScoresAboveAnEntryAreAsked() {
    QFETCH(QByteArray, before);
    QFETCH(int, score);
    QFETCH(bool, asked);
    QFETCH(QByteArray, after);
    if (!before.isEmpty()) {
        QVERIFY(fixtures::writeBytes(highScoreFile(), before));
    }
    EndOfGamePlayer player;
    // Queued in either case; if no dialog comes, the name stays unused.
    player.names << QStringLiteral("Ann");
    c_hMulti scores;
    scores.Check(score);
    QCOMPARE(player.prompts.size(), asked ? 1 : 0);
    // The table is shown whether or not a name was asked for.
    QCOMPARE(player.screens.size(), 1);
    QCOMPARE(fixtures::readBytes(highScoreFile()), after);
}

void HighScoresTest::playersAreAskedInOrderAndAllNewRowsShine() {
    QVERIFY(fixtures::writeBytes(highScoreFile(), stepFile()));
    EndOfGamePlayer player;
    player.names << QStringLiteral("   ") << QStringLiteral("Bartholomew Quincy") << "Cy";
    player.pressEnter = true;
    c_hMulti scores;
    // Player 1 ties P5 and goes below; player 2 ties P3; player 3 scores nothing.
    scores.MultiCheck({12345, 500, 700, 0});

    QCOMPARE(player.prompts,
             QStringList({"Player 1 got a High Score! Please Enter Their name below.",
                          "Player 2 got a High Score! Please Enter Their name below."}));
    const QByteArray expected = entryLines("P0", "1000") + entryLines("P1", "900") +
                                entryLines("P2", "800") + entryLines("P3", "700") +
                                entryLines("Bartholomew Qui", "700") + entryLines("P4", "600") +
                                entryLines("P5", "500") + entryLines("Blank", "500") +
                                entryLines("P6", "400") + entryLines("P7", "300");
    QCOMPARE(fixtures::readBytes(highScoreFile()), expected);

    QCOMPARE(player.screens.size(), 1);
    host::OffscreenCanvas shown(800, 600);
    shown.SetImage(player.screens.first());
    for (int row = 0; row < 10; ++row) {
        const bool isNew = row == 4 || row == 7;
        QVERIFY2(fixture::countColor(shown, nameCell(row), isNew ? NewNameColor : NameColor) > 20,
                 qPrintable(QString::number(row)));
        QCOMPARE(fixture::countColor(shown, nameCell(row), isNew ? NameColor : NewNameColor), 0);
    }

    // The table as shown, with the name dialog as it was over it.
    QImage shot = player.shots.first();
    {
        QPainter painter(&shot);
        painter.drawImage((800 - player.dialogShot.width()) / 2, 220, player.dialogShot);
    }
    QVERIFY(shot.save(m_folder->shotPath(QStringLiteral("highscores_with_name_dialog.png"))));
    QVERIFY(player.shots.first().save(m_folder->shotPath(QStringLiteral("highscores.png"))));
}

void HighScoresTest::editedFileStartsAfresh() {
    // P4's 600 becomes 690 while its check line stays, so the sum is off by 9 and the whole table
    // is dropped. Had it been kept, 50 would be below the tenth score of 100 and no name would be
    // asked for.
    QVERIFY(
        fixtures::writeBytes(highScoreFile(), stepFile().replace("\r\n600\r\n", "\r\n690\r\n")));
    EndOfGamePlayer player;
    player.names << QStringLiteral("Ann");
    c_hMulti scores;
    scores.Check(50);
    QCOMPARE(player.prompts, QStringList{OnePlayerPrompt});
    QCOMPARE(fixtures::readBytes(highScoreFile()), entryLines("Ann", "50") + blankEntries(9));
}

void HighScoresTest::closingTheTableEndsTheProgramButSaves_data() {
    QTest::addColumn<int>("leave");
    QTest::newRow("close button") << int(EndOfGamePlayer::CloseButton);
    QTest::newRow("window manager") << int(EndOfGamePlayer::WindowManager);
}

void HighScoresTest::closingTheTableEndsTheProgramButSaves() {
    QFETCH(int, leave);
    EndOfGamePlayer player;
    player.names << QStringLiteral("Ann");
    player.leave = EndOfGamePlayer::Leave(leave);
    c_hMulti scores;
    // H2.dat takes the place of the usual file, so H1.dat must not come into being.
    scores.FileName(m_folder->file(QStringLiteral("H2.dat")));
    scores.Check(10);
    // Both ways of leaving set ExitProgram, which Continue leaves false; the score is stored all
    // the same.
    QCOMPARE(scores.ExitProgram, true);
    QCOMPARE(fixtures::readBytes(m_folder->file(QStringLiteral("H2.dat"))),
             entryLines("Ann", "10") + blankEntries(9));
    QVERIFY(!QFile::exists(highScoreFile()));
}

void HighScoresTest::finalScoresListPlayersBestFirst() {
    EndOfGamePlayer player;
    c_hMulti scores;
    const QList<qint32> final = {0, 100, 300, 200};
    scores.SetAndShowScores(final);
    QCOMPARE(scores.ExitProgram, false);
    QVERIFY(player.prompts.isEmpty());
    QVERIFY(!QFile::exists(highScoreFile()));

    QCOMPARE(player.screens.size(), 1);
    host::OffscreenCanvas shown(800, 600);
    shown.SetImage(player.screens.first());
    for (int row = 0; row < 4; ++row) {
        const int y = 175 + 36 * row;
        QCOMPARE(fixture::pixelOf(shown, 300, y) == RowEdge, row < 3);
        QCOMPARE(fixture::countColor(shown, nameCell(row), NameColor) > 20, row < 3);
        QCOMPARE(fixture::countColor(shown, nameCell(row), NewNameColor), 0);
    }
    QVERIFY(player.shots.first().save(m_folder->shotPath(QStringLiteral("final_scores.png"))));
}

void HighScoresTest::returnOrSpaceContinuesFromTheScores_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("showings");
    QTest::newRow("Return") << QList<int>{Qt::Key_Return} << 1;
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << 1;
    QTest::newRow("Space") << QList<int>{Qt::Key_Space} << 1;
    QTest::newRow("Escape and C do nothing")
        << QList<int>{Qt::Key_Escape, Qt::Key_C, Qt::Key_Space} << 3;
}

void HighScoresTest::returnOrSpaceContinuesFromTheScores() {
    QFETCH(QList<int>, keys);
    QFETCH(int, showings);
    // The final scores, then the table with the player's new entry, both left by keys.
    for (const bool table : {false, true}) {
        EndOfGamePlayer player;
        player.names << QStringLiteral("Ann");
        player.leave = EndOfGamePlayer::ByKey;
        player.keys = keys;
        c_hMulti scores;
        scores.FileName(m_folder->file(QStringLiteral("H1.dat")));
        if (table) {
            scores.Check(10);
        } else {
            scores.SetAndShowScores({0, 100});
        }
        QCOMPARE(scores.ExitProgram, false);
        QCOMPARE(player.screens.size(), showings);
        QVERIFY(player.keys.isEmpty());
    }
}

void HighScoresTest::wideNameEndsBeforeTheScore() {
    const QByteArray file = entryLines("WWWWWWWWWWWWWWW", "1000") + blankEntries(9);
    QVERIFY(fixtures::writeBytes(highScoreFile(), file));
    EndOfGamePlayer player;
    c_hMulti scores;
    scores.Check(0); // no place: the table as the file holds it

    QVERIFY(player.prompts.isEmpty());
    QCOMPARE(fixtures::readBytes(highScoreFile()), file); // the name is kept whole
    QCOMPARE(player.screens.size(), 1);
    host::OffscreenCanvas shown(800, 600);
    shown.SetImage(player.screens.first());
    // The name's letters stop clear of the score, and the score is still there to read.
    const QRect name(205, 175, 500 - 205, 35);
    const QRect score(500, 175, 100, 35);
    QVERIFY(fixture::countColor(shown, name, NameColor) > 200);
    QCOMPARE(fixture::countColor(shown, score, NameColor), 0);
    QVERIFY(fixture::countColor(shown, score, RGB(100, 200, 250)) > 20);
    // Cut with an ellipsis: its three dots stand at the end of the yellow, on one line.
    int right = 0;
    for (int x = name.left(); x <= name.right(); ++x) {
        for (int y = name.top(); y <= name.bottom(); ++y) {
            if (fixture::pixelOf(shown, x, y) == NameColor) {
                right = x;
            }
        }
    }
    QVERIFY2(right > 400 && right < 500 - 3, qPrintable(QString::number(right)));
    QVERIFY(player.shots.first().save(m_folder->shotPath(QStringLiteral("highscores_wide.png"))));
}

void HighScoresTest::failedSaveIsShownOnce_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "H1.dat"
                          << "it is not a regular file";
    QTest::newRow("missing folder") << "gone/H1.dat"
                                    << "no such file or folder";
}

void HighScoresTest::failedSaveIsShownOnce() {
    QFETCH(QString, place);
    QFETCH(QString, reason);
    const QString path = m_folder->file(place);
    if (place == "H1.dat") {
        // A FIFO at the path loads as a blank table, so the score still wins a place and the name
        // is asked for; it is the save that is refused.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // In place before the scores run, so that the message about the failed save is recorded in
    // user->messages.
    ScopedInteraction user;
    EndOfGamePlayer player;
    player.names << QStringLiteral("Ann");
    c_hMulti scores;
    scores.FileName(path);
    scores.Check(10);

    QCOMPARE(player.prompts, QStringList{OnePlayerPrompt}); // shown and asked as always
    QCOMPARE(player.screens.size(), 1);
    QCOMPARE(user->messages.size(), 1);
    QCOMPARE(user->messages[0].text,
             QStringLiteral("Could not save the high scores to %1: %2.").arg(path, reason));
    QCOMPARE(user->messages[0].style, int(host::vbExclamation));
    QFileInfo left(path);
    // The FIFO is still there, and for the missing folder no file has been made.
    QCOMPARE(left.exists(), place == "H1.dat");
    struct stat status {};
    // exists() says nothing about the kind of entry; lstat shows that the FIFO was not replaced by
    // a regular file.
    QVERIFY(place != "H1.dat" || (::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
                                  S_ISFIFO(status.st_mode)));
}

QTEST_MAIN(HighScoresTest)
#include "test_highscores.moc"
