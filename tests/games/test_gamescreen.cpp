#include "GameFixture.h"

#include "../support/ScriptedInteraction.h"
#include "../support/ScriptedPlayer.h"
#include "../ui/UiFixture.h"
#include "games/GameScreen.h"
#include "host/PictureArea.h"
#include "host/WindowTimer.h"
#include "media/SharedObjects.h"
#include "ui/Surface.h"

#include <QtTest>

class GameScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixedTextsOfAQuestion();
    void clearBackgroundRemovesEveryText();
    void turnLabelEndsLeftOfTheTimeDisplay_data();
    void turnLabelEndsLeftOfTheTimeDisplay();
    void tickAsksForTheTimeAndRedrawsOnlyTheDisplay();
    void displayTakesThreeDigitsFromOneHundredSeconds();

private:
    QImage windowImage() const { return mWindow->Image().copy(); }

    std::unique_ptr<fixture::GameStage> m_stage;
    std::unique_ptr<f_Multi> mWindow;
};

void GameScreenTest::init() {
    m_stage = std::make_unique<fixture::GameStage>();
    mWindow = std::make_unique<f_Multi>();
    mWindow->SetClientSize(800, 600);
    mWindow->ClearBackground();
}

void GameScreenTest::cleanup() {
    mWindow.reset();
    m_stage.reset();
}

void GameScreenTest::fixedTextsOfAQuestion() {
    const QImage before = windowImage();
    mWindow->DrawRound(QStringLiteral("2"), QStringLiteral("6"));
    mWindow->DrawScore(QStringLiteral("0"));
    mWindow->DrawPlayer(3);
    mWindow->AskQuestion(QStringLiteral("What is the Title of this Song?"));
    QCOMPARE(mWindow->ShownTexts(), QStringList({"Round 2 of 6", "SCORE:", "0", "Player 3",
                                                 "What is the Title of this Song?"}));
    const QImage after = windowImage();
    // The score row ends at x = 790 (its shadow 3 pixels further), the round begins at 10.
    const QRect topRow =
        fixture::changedArea(before.copy(0, 80, 800, 60), after.copy(0, 80, 800, 60));
    QVERIFY2(topRow.left() >= 10 && topRow.left() <= 12,
             qPrintable(QString::number(topRow.left())));
    QVERIFY2(topRow.right() >= 784 && topRow.right() <= 793,
             qPrintable(QString::number(topRow.right())));
    // The player line is centred at the bottom, the question at 160.
    const QRect bottom =
        fixture::changedArea(before.copy(0, 555, 800, 45), after.copy(0, 555, 800, 45));
    QVERIFY(std::abs((bottom.left() + bottom.right()) / 2 - 400) <= 3);
    QVERIFY(
        !fixture::changedArea(before.copy(0, 160, 800, 30), after.copy(0, 160, 800, 30)).isEmpty());
}

void GameScreenTest::clearBackgroundRemovesEveryText() {
    const QImage clean = windowImage();
    mWindow->DrawSinglePlayer();
    mWindow->SetFontSize(32);
    mWindow->CentredText(QStringLiteral("You are Correct!"), ui::kWhite, ui::kBlack, 200, 3);
    QVERIFY(windowImage() != clean);
    mWindow->ClearBackground();
    QCOMPARE(windowImage(), clean);
    QVERIFY(mWindow->ShownTexts().isEmpty());
}

void GameScreenTest::turnLabelEndsLeftOfTheTimeDisplay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("leastHeight");
    QTest::newRow("short name, full size") << "Ann" << 26;
    QTest::newRow("default name, full size") << "Player 8" << 26;
    QTest::newRow("15 wide letters, set smaller") << "WWWWWWWWWWWWWWW" << 16;
}

void GameScreenTest::turnLabelEndsLeftOfTheTimeDisplay() {
    QFETCH(QString, name);
    QFETCH(int, leastHeight);
    const QImage before = windowImage();
    mWindow->DrawTurnLabel(name);
    QCOMPARE(mWindow->ShownTexts(), QStringList({name}));
    // Under the round line and above the question; the display at 400 covers the middle.
    const QRect label = fixture::changedArea(before, windowImage());
    QVERIFY2(label.top() >= 112 && label.bottom() < 165, qPrintable(QString::number(label.top())));
    QVERIFY2(label.left() >= 6 && label.right() < mWindow->pTimer->x(),
             qPrintable(QString::number(label.right())));
    QVERIFY2(label.height() >= leastHeight, qPrintable(QString::number(label.height())));
}

void GameScreenTest::tickAsksForTheTimeAndRedrawsOnlyTheDisplay() {
    mWindow->InitTimer();
    QVERIFY(mWindow->pTimer->isVisibleTo(mWindow.get()));
    QVERIFY(mWindow->Timer1->Enabled());
    QCOMPARE(mWindow->Elapsed, 0.0f);
    QCOMPARE(mWindow->pTimer->accessibleName(), QStringLiteral("00.00"));
    QCOMPARE(mWindow->ShownTexts(), QStringList{"TIME:"});
    const QImage window = windowImage();
    const QImage display = mWindow->pTimer->Image().copy();
    QSignalSpy asked(mWindow.get(), &f_Multi::TimeWanted);
    mWindow->Timer1_Timer();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(mWindow->pTimer->Image(), display); // nothing drawn until the time is given
    mWindow->ShowTime(3.456f);
    QCOMPARE(mWindow->Elapsed, 3.456f);
    QCOMPARE(mWindow->pTimer->accessibleName(),
             QLocale::system().toString(3.46, 'f', 2).rightJustified(5, '0'));
    QCOMPARE(windowImage(), window);
    QVERIFY(mWindow->pTimer->Image() != display);
}

void GameScreenTest::displayTakesThreeDigitsFromOneHundredSeconds() {
    mWindow->InitTimer();
    mWindow->ShowTime(100.0f);
    QCOMPARE(mWindow->pTimer->accessibleName().size(), 6); // "100.00"
}

QTEST_MAIN(GameScreenTest)
#include "test_gamescreen.moc"
