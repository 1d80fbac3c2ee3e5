#pragma once

#include "host/Form.h"
#include "host/PictureArea.h"

class QKeyEvent;

// The end-of-game window: the final scores or the high-score table, drawn on its image, with
// Continue, close and minimise on its picture areas.
class f_HighMulti : public host::Form {
    Q_OBJECT

public:
    f_HighMulti();

    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::PictureArea* pCont;

signals:
    // A key pressed on the window (not one held down and repeating); the screen decides.
    void ScreenKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
