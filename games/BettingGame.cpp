#include "games/BettingGame.h"

#include "games/GameRules.h"
#include "games/GameScreen.h"

c_gBet::c_gBet() : games::QuizGame({/*offersHint=*/false, /*highScoreFile=*/"H2.dat"}) {}

bool c_gBet::playTurn() {
    if (!prepareSong()) {
        return false;
    }
    showScreen();
    drawTurnHeader();
    const int bet = GetBet();
    if (ExitProgram) {
        return false;
    }
    SetAnswerLimit(games::betSeconds(bet));
    f_Multi& screen = window();
    screen.ClearBackground();
    screen.update();
    screen.SetFontSize(24);
    prepareQuestion();
    if (!waitForAnswer()) {
        return false;
    }
    EndAnswer();
    ShowResult(games::betPoints(bet));
    return waitForContinue();
}

int c_gBet::GetBet() {
    for (int k = 1; k <= 4; ++k) {
        SetChoiceCaption(k, games::betCaption(k));
    }
    window().AskQuestion(QStringLiteral("I can name that MP3 in:"));
    window().update();
    ShowChoices();
    const int bet = waitForChoice();
    HideChoices();
    return bet;
}
