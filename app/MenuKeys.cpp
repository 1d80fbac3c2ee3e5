#include "app/MenuKeys.h"

#include <Qt>

namespace app {

MenuKeyAction MenuKey(int key, bool shift, int focus, int buttonCount, bool countShown) {
    if (buttonCount <= 0) {
        return {};
    }
    const bool hasFocus = focus >= 0 && focus < buttonCount;
    int step = 0;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        step = -1;
        break;
    case Qt::Key_Tab:
        step = shift ? -1 : 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return hasFocus ? MenuKeyAction{MenuKeyAction::Press, focus} : MenuKeyAction{};
    default:
        if (countShown && key >= Qt::Key_2 && key <= Qt::Key_8) {
            return {MenuKeyAction::Count, key - Qt::Key_0};
        }
        return {};
    }
    if (!hasFocus) {
        return {MenuKeyAction::Focus, step > 0 ? 0 : buttonCount - 1};
    }
    return {MenuKeyAction::Focus, (focus + step + buttonCount) % buttonCount};
}

} // namespace app
