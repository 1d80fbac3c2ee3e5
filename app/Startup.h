#pragma once

#include "app/ModeLoop.h"

namespace app {

// The program from its start to its end: refuses a second copy, records the program folder,
// makes the shared background, runs the mode loop with the launchers given, releases the
// shared objects and ends the process at once. It never returns.
[[noreturn]] void Start(Launchers launchers);

// The "FullScreen" setting of the "Display" section: 1, true, yes or on (in any case) start
// the program full screen; anything else, or none, in a window. F11 toggles it either way.
bool FullScreenSetting(const QString& value);

// The launchers of the program's own screens: the main menu, the two games and the editor.
// Also links the song source chooser to the editor.
Launchers ProgramLaunchers();

} // namespace app
