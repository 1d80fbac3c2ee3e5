#pragma once

#include "host/Form.h"
#include "host/PictureArea.h"

// The editor's window: the picture areas the editor's list and buttons live on, at their
// design sizes. The controller places them.
class f_Editor : public host::Form {
    Q_OBJECT

public:
    f_Editor();

    host::PictureArea* pList;
    host::PictureArea* pAddFile;
    host::PictureArea* pAddDir;
    host::PictureArea* pEdit;
    host::PictureArea* pPlay;
    host::PictureArea* pSave;
    host::PictureArea* pLoad;
    host::PictureArea* pMenu;
    host::PictureArea* pRemove;
    host::PictureArea* pX;
    host::PictureArea* pMin;
};
