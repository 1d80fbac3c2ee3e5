#pragma once

namespace app {

// What a key does on the menu, where the buttons shown are taken in a ring from 0.
struct MenuKeyAction {
    enum Kind { None, Focus, Press, Count };
    Kind kind = None;
    // Focus: the button to focus; Press: the button to press; Count: the player count.
    int value = 0;
};

// Arrows and Tab move the focus round the buttons shown (from none, forward starts at the
// first and back at the last); Return, Enter or Space press the focused one; a digit from 2
// to 8 picks the player count while the count box is shown.
MenuKeyAction MenuKey(int key, bool shift, int focus, int buttonCount, bool countShown);

} // namespace app
