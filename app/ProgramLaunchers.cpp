#include "app/Menu.h"
#include "app/Startup.h"
#include "games/BettingGame.h"
#include "games/MultipleChoiceGame.h"

namespace app {

Launchers ProgramLaunchers() {
    Launchers launchers;
    launchers.menu = ChooseFromMenu<c_Menu>;
    launchers.multipleChoice = LaunchGame<c_gMulti>;
    launchers.betting = LaunchGame<c_gBet>;
    return launchers;
}

} // namespace app
