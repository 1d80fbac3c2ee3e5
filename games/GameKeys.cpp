#include "games/GameKeys.h"

#include <Qt>

namespace games {

GameButton ButtonForKey(int key, const ShownButtons& shown) {
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        const int index = key - Qt::Key_1;
        return shown.choices[index] ? GameButton(int(GameButton::Choice1) + index)
                                    : GameButton::None;
    }
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Play and Continue are never shown together.
        if (shown.play) {
            return GameButton::Play;
        }
        return shown.cont ? GameButton::Continue : GameButton::None;
    case Qt::Key_H:
        return shown.hint ? GameButton::Hint : GameButton::None;
    default:
        return GameButton::None;
    }
}

bool ContinuesOnKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace games
