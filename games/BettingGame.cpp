#include "games/BettingGame.h"

#include "games/GameRules.h"
#include "games/GameScreen.h"

c_gBet::c_gBet() : games::QuizGame({/*offersHint=*/false, /*highScoreFile=*/"H2.dat"}) {}

bool c_gBet::PlayTurn() {
    if (!PrepareSong()) {
        return false;
    }
    ShowScreen();
    DrawTurnHeader();
    const int bet = GetBet();
    if (ExitProgram) {
        return false;
    }
    SetAnswerLimit(games::BetSeconds(bet));
    f_Multi& screen = Window();
    screen.ClearBackground();
    screen.update();
    screen.SetFontSize(24);
    PrepareQuestion();
    if (!WaitForAnswer()) {
        return false;
    }
    EndAnswer();
    ShowResult(games::BetPoints(bet));
    return WaitForContinue();
}

int c_gBet::GetBet() {
    for (int k = 1; k <= 4; ++k) {
        SetChoiceCaption(k, games::BetCaption(k));
    }
    Window().AskQuestion(QStringLiteral("I can name that MP3 in:"));
    Window().update();
    ShowChoices();
    const int bet = WaitForChoice();
    HideChoices();
    return bet;
}
