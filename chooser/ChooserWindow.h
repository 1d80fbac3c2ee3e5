#pragma once

#include "host/Controls.h"
#include "host/Form.h"
#include "host/PictureArea.h"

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
};
