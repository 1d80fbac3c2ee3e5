#pragma once

#include "games/QuizGame.h"

// The betting game: the player first bets how many seconds of the song they need (1, 2, 3 or
// 5, worth 140,000 down to 25,000 points), hears that much and then picks the title from four.
// No hint. High scores in "H2.dat".
class c_gBet final : public games::QuizGame {
    Q_OBJECT

public:
    c_gBet();

private:
    bool PlayTurn() override;
    // The bet's button, 1..4, or 0 when the window was closed.
    int GetBet();
};
