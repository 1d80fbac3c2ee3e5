#pragma once

namespace editor {

// What the song source chooser runs (through chooser::SetEditorRunner): an editor whose exit
// button reads "Play Game". Answers its ExitProgram.
bool RunEditorToPlay();

} // namespace editor
