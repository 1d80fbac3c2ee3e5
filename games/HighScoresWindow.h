#pragma once

#include "host/Form.h"
#include "host/PictureArea.h"

// The end-of-game window: the final scores or the high-score table, drawn on its image, with
// Continue, close and minimise on its picture areas.
class f_HighMulti : public host::Form {
    Q_OBJECT

public:
    f_HighMulti();

    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::PictureArea* pCont;
};
