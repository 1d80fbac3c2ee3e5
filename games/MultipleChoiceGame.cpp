#include "games/MultipleChoiceGame.h"

#include "games/GameRules.h"

c_gMulti::c_gMulti() : games::QuizGame({/*offersHint=*/true, /*highScoreFile=*/nullptr}) {}

bool c_gMulti::playTurn() {
    if (!prepareSong()) {
        return false;
    }
    prepareQuestion();
    showScreen();
    if (!waitForAnswer()) {
        return false;
    }
    EndAnswer();
    ShowResult(games::answerPoints(AnswerSeconds()));
    return waitForContinue();
}
