#include "editor/EditorKeys.h"

namespace editor {

EditorButton ButtonForKey(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) {
        return EditorButton::None;
    }
    switch (key) {
    case Qt::Key_F:
        return EditorButton::AddFile;
    case Qt::Key_D:
        return EditorButton::AddDirectory;
    case Qt::Key_R:
        return EditorButton::Remove;
    case Qt::Key_E:
        return EditorButton::Edit;
    case Qt::Key_P:
        return EditorButton::Play;
    case Qt::Key_S:
        return EditorButton::Save;
    case Qt::Key_L:
        return EditorButton::Load;
    case Qt::Key_X:
        return EditorButton::Exit;
    default:
        return EditorButton::None;
    }
}

} // namespace editor
