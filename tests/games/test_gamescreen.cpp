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
    void tickAsksForTheTimeAndRedrawsOnlyTheDisplay();
    void displayTakesThreeDigitsFromOneHundredSeconds();

private:
    QImage windowImage() const { return m_window->image().copy(); }

    std::unique_ptr<fixture::GameStage> m_stage;
    std::unique_ptr<f_Multi> m_window;
};

void GameScreenTest::init() {
    m_stage = std::make_unique<fixture::GameStage>();
    m_window = std::make_unique<f_Multi>();
    m_window->setClientSize(800, 600);
    m_window->ClearBackground();
}

void GameScreenTest::cleanup() {
    m_window.reset();
    m_stage.reset();
}

void GameScreenTest::fixedTextsOfAQuestion() {
    const QImage before = windowImage();
    m_window->DrawRound(QStringLiteral("2"), QStringLiteral("6"));
    m_window->DrawScore(QStringLiteral("0"));
    m_window->DrawPlayer(3);
    m_window->AskQuestion(QStringLiteral("What is the Title of this Song?"));
    QCOMPARE(m_window->ShownTexts(), QStringList({"Round 2 of 6", "SCORE:", "0", "Player 3",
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
    m_window->DrawSinglePlayer();
    m_window->SetFontSize(32);
    m_window->CentredText(QStringLiteral("You are Correct!"), ui::White, ui::Black, 200, 3);
    QVERIFY(windowImage() != clean);
    m_window->ClearBackground();
    QCOMPARE(windowImage(), clean);
    QVERIFY(m_window->ShownTexts().isEmpty());
}

void GameScreenTest::tickAsksForTheTimeAndRedrawsOnlyTheDisplay() {
    m_window->InitTimer();
    QVERIFY(m_window->pTimer->isVisibleTo(m_window.get()));
    QVERIFY(m_window->Timer1->Enabled());
    QCOMPARE(m_window->Elapsed, 0.0f);
    QCOMPARE(m_window->pTimer->accessibleName(), QStringLiteral("00.00"));
    QCOMPARE(m_window->ShownTexts(), QStringList{"TIME:"});
    const QImage window = windowImage();
    const QImage display = m_window->pTimer->image().copy();
    QSignalSpy asked(m_window.get(), &f_Multi::TimeWanted);
    m_window->Timer1_Timer();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(m_window->pTimer->image(), display); // nothing drawn until the time is given
    m_window->ShowTime(3.456f);
    QCOMPARE(m_window->Elapsed, 3.456f);
    QCOMPARE(m_window->pTimer->accessibleName(),
             QLocale::system().toString(3.46, 'f', 2).rightJustified(5, '0'));
    QCOMPARE(windowImage(), window);
    QVERIFY(m_window->pTimer->image() != display);
}

void GameScreenTest::displayTakesThreeDigitsFromOneHundredSeconds() {
    m_window->InitTimer();
    m_window->ShowTime(100.0f);
    QCOMPARE(m_window->pTimer->accessibleName().size(), 6); // "100.00"
}

QTEST_MAIN(GameScreenTest)
#include "test_gamescreen.moc"
