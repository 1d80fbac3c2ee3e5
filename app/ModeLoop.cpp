#include "app/ModeLoop.h"

namespace app {

namespace {

bool Is(const QString& mode, const char* name) {
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ModeLoop::ModeLoop(Launchers launchers) : mLaunchers(std::move(launchers)) {}

void ModeLoop::Run() {
    while (!gEndProgram) {
        MenuPass();
    }
}

void ModeLoop::MenuPass() {
    qint16 players = 0;
    gMode = mLaunchers.menu(players);
    gPlayers = players;
    gEndProgram = true;
    if (Is(gMode, "Editor")) {
        gEndProgram = mLaunchers.editor();
    } else if (Is(gMode, "MultipleChoice")) {
        gEndProgram = mLaunchers.multipleChoice(gPlayers);
    } else if (Is(gMode, "Betting")) {
        gEndProgram = mLaunchers.betting(gPlayers);
    } else if (Is(gMode, "Menu")) {
        gEndProgram = false;
    }
}

} // namespace app
