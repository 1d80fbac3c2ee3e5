#pragma once

#include "host/Controls.h"
#include "host/Form.h"
#include "host/PictureArea.h"

class QEvent;
class QKeyEvent;

// The main menu's window: the background picture, the credits line, the areas of the mode,
// close and minimise buttons, the three choice areas and the player count.
class f_Menu : public host::Form {
    Q_OBJECT

public:
    f_Menu();

    host::PictureArea* pSingle;
    host::PictureArea* pMulti;
    host::PictureArea* pEditor;
    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::PictureArea* PChoice1;
    host::PictureArea* pChoice2;
    host::PictureArea* pChoice3;
    host::Label* lPlayers;
    host::DropDownList* cPlayers;

    // Draws the credits line onto the window's image.
    void DrawBy();

signals:
    // Every key pressed on the menu, Tab included; the menu decides what it does.
    void MenuKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab moves the menu's own focus, not Qt's between controls.
    bool focusNextPrevChild(bool next) override;
};

namespace app {

// The one line of credits at the top of the menu.
QString CreditsText();

} // namespace app
