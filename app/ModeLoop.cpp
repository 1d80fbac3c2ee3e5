#include "app/ModeLoop.h"

namespace app {

namespace {

bool is(const QString& mode, const char* name) {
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
    if (is(gMode, "Editor")) {
        gEndProgram = mLaunchers.editor();
    } else if (is(gMode, "MultipleChoice")) {
        gEndProgram = mLaunchers.multipleChoice(gPlayers);
    } else if (is(gMode, "Betting")) {
        gEndProgram = mLaunchers.betting(gPlayers);
    } else if (is(gMode, "Menu")) {
        gEndProgram = false;
    }
}

} // namespace app
