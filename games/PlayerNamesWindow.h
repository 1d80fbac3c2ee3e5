#pragma once

#include "host/Controls.h"
#include "host/Form.h"
#include "host/PictureArea.h"

class QKeyEvent;

// The names screen of a game of several players: a name box for each player (up to eight) on
// the stage, with Continue, close and minimise on its picture areas. Its controller is c_Names.
class f_Names : public host::Form {
    Q_OBJECT

public:
    static constexpr int kMostPlayers = 8;

    f_Names();

    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::PictureArea* pCont;

    // The name box of Player (1 .. kMostPlayers; nullptr otherwise).
    host::TextBox* NameBox(int player) const;

signals:
    // A key pressed on the window or on a name box that did not take it (Return, Escape), not
    // one held down and repeating; the screen decides.
    void ScreenKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    host::TextBox* mNameBoxes[kMostPlayers];
};
