#pragma once

#include "games/PlayerNamesWindow.h"
#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QObject>
#include <QStringList>

#include <memory>

// Asks the players of a game of several for their names on f_Names, which it builds and owns:
// each box starts as "Player n"; Return or Tab goes on to the next box, Return on the last one
// or Continue ends, Escape or close goes back. A controller serves one call.
class c_Names : public QObject {
    Q_OBJECT

public:
    c_Names();
    ~c_Names() override;

    // Set when the players went back (Escape, the close button): the game is not played.
    bool Back = false;

    // Shows a box for each of Players (2 .. 8) and waits; answers their names, player 1 first,
    // each trimmed and cut to length, the default where left empty. Empty when Back.
    QStringList GetNames(int players);

    f_Names& Window() const { return *mWindow; }

private:
    void DrawScreen();
    // The box after the one with the focus, or Continue after the last.
    void GoOn();
    void FocusBox(int player);

    void bCont_Clicked();
    void bX_Clicked();
    void mWindow_ScreenKey(int key);

    std::unique_ptr<f_Names> mWindow;
    ui::ScreenFrame mFrame;
    c_SurfButton bCont;
    int mPlayers = 0;
};
