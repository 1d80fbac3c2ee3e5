#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace app {

// How the mode loop reaches the screens. Each launcher makes a fresh controller, runs it,
// releases it and answers what the loop needs: the menu its answer and player count, a mode
// its ExitProgram.
struct Launchers {
    std::function<QString(qint16& players)> menu;
    std::function<bool(qint16 players)> multipleChoice;
    std::function<bool(qint16 players)> betting;
    std::function<bool()> editor;
};

// The program's outermost loop: the menu, then the mode it names, until a screen was closed.
class ModeLoop {
public:
    explicit ModeLoop(Launchers launchers);

    // Menu passes until the program is to end.
    void Run();
    // One menu pass and the mode it names.
    void MenuPass();

    bool gEndProgram = false;
    // The menu's Players after the last pass, and its answer.
    qint16 gPlayers = 0;
    QString gMode;

private:
    Launchers mLaunchers;
};

// The mode controller contract: Run shows the screen until it is closed; ExitProgram then
// tells whether the program ends; a game also takes Players before Run.

template <class Menu> QString ChooseFromMenu(qint16& players) {
    auto menu = std::make_unique<Menu>();
    QString mode = menu->Choose();
    players = menu->Players;
    return mode;
}

template <class Game> bool LaunchGame(qint16 players) {
    auto game = std::make_unique<Game>();
    game->Players = players;
    game->Run();
    return game->ExitProgram;
}

// A game of several players asks first for their names on a Names screen (GetNames, Back);
// going back from there is back to the menu, with no game played.
template <class Names, class Game> bool LaunchNamedGame(qint16 players) {
    QStringList names;
    if (players > 1) {
        auto screen = std::make_unique<Names>();
        names = screen->GetNames(players);
        if (screen->Back) {
            return false;
        }
    }
    auto game = std::make_unique<Game>();
    game->Players = players;
    game->Names = names;
    game->Run();
    return game->ExitProgram;
}

template <class Mode> bool LaunchMode() {
    auto mode = std::make_unique<Mode>();
    mode->Run();
    return mode->ExitProgram;
}

} // namespace app
