#pragma once

#include <functional>

namespace chooser {

// The song source chooser opens the playlist editor, which stands above the song library. The
// start-up (or a test) links it here: the runner makes an editor whose exit button reads
// "Play Game", runs it and answers its ExitProgram.
using EditorRunner = std::function<bool()>;

void SetEditorRunner(EditorRunner runner);
// Runs the linked editor and answers its ExitProgram; false when none is linked.
bool RunEditorToPlay();

} // namespace chooser
