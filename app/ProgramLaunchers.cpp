#include "app/Menu.h"
#include "app/Startup.h"

namespace app {

Launchers ProgramLaunchers() {
    Launchers launchers;
    launchers.menu = ChooseFromMenu<c_Menu>;
    return launchers;
}

} // namespace app
