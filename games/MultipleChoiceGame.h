#pragma once

#include "games/QuizGame.h"

// The main game: a clip from a random point of the song, four titles to pick from, points that
// fall with the time taken, and a hint that takes two wrong titles away for 10,000 points.
// High scores in "H1.dat".
class c_gMulti final : public games::QuizGame {
    Q_OBJECT

public:
    c_gMulti();

private:
    bool PlayTurn() override;
};
