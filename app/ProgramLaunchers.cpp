#include "app/Menu.h"
#include "app/Startup.h"
#include "chooser/EditorLink.h"
#include "editor/EditorRunner.h"
#include "editor/EditorScreen.h"
#include "games/BettingGame.h"
#include "games/MultipleChoiceGame.h"
#include "games/PlayerNames.h"

namespace app {

Launchers ProgramLaunchers() {
    // The chooser's Create Playlist opens the editor, which stands above the song library.
    chooser::SetEditorRunner(editor::RunEditorToPlay);
    Launchers launchers;
    launchers.menu = ChooseFromMenu<c_Menu>;
    launchers.multipleChoice = LaunchNamedGame<c_Names, c_gMulti>;
    launchers.betting = LaunchNamedGame<c_Names, c_gBet>;
    launchers.editor = LaunchMode<c_Editor>;
    return launchers;
}

} // namespace app
