/*
 * Runs a temporary editor until it is left and passes on its ExitProgram.
 */
#include "editor/EditorRunner.h"

#include "editor/EditorScreen.h"

namespace editor {

bool RunEditorToPlay() {
    c_Editor editor;
    editor.SetExitToPlay();
    editor.Run();
    return editor.ExitProgram;
}

} // namespace editor
