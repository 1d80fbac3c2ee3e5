#pragma once

namespace games {

// The game screen's buttons a key can press.
enum class GameButton { None, Choice1, Choice2, Choice3, Choice4, Play, Continue, Hint };

// Which of them are on screen at the moment, and so could be pressed with the mouse.
struct ShownButtons {
    bool choices[4] = {false, false, false, false};
    bool play = false;
    bool cont = false;
    bool hint = false;
};

// The button a key presses: 1 to 4 the answers (or bets), Space or Enter Play or Continue, H the
// hint; only a button that is shown. None for any other key.
GameButton ButtonForKey(int key, const ShownButtons& shown);

// Return, Enter or Space: the keys that press Continue on the screens after a game.
bool ContinuesOnKey(int key);

} // namespace games
