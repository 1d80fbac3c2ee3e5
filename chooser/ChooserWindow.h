#pragma once

#include "host/Controls.h"
#include "host/Form.h"
#include "host/PictureArea.h"

class QKeyEvent;

// The window that asks where a game's songs come from: three choices, close and minimise.
class f_Quick : public host::Form {
    Q_OBJECT

public:
    f_Quick();

    host::PictureArea* pUseDir;
    host::PictureArea* pUsePlayList;
    host::PictureArea* pEditor;
    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::Label* lExplain;

signals:
    // A key pressed on the window (not one held down and repeating); the screen decides.
    void ScreenKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
