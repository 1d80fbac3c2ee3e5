#include "games/MultipleChoiceGame.h"

#include "games/GameRules.h"

// Null leaves the high-score table on its default file.
c_gMulti::c_gMulti() : games::QuizGame({/*offersHint=*/true, /*highScoreFile=*/nullptr}) {}

bool c_gMulti::PlayTurn() {
    if (!PrepareSong()) {
        return false;
    }
    PrepareQuestion();
    ShowScreen();
    if (!WaitForAnswer()) {
        return false;
    }
    EndAnswer();
    ShowResult(games::AnswerPoints(AnswerSeconds()));
    return WaitForContinue();
}
