#pragma once

#include <QString>
#include <QtGlobal>

class f_Multi;

namespace host {
class Random;
}

// The result screens both games show after an answer, drawn on the cleared game window and
// put on screen.
namespace games {

// "You are Correct!" (or "Player N is Correct!"), how long it took and the points won.
void ShowRightAnswer(f_Multi& window, int players, int player, int wholeSeconds, qint32 points);
// "Wrong" scattered 60 times, then "You are Wrong!" (or "Player N is Wrong!") and the right
// title in green.
void ShowWrongAnswer(f_Multi& window, host::Random& random, int players, int player,
                     const QString& rightTitle);

} // namespace games
