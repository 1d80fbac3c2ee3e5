#pragma once

#include "host/Controls.h"

#include <QWidget>

// The tag dialog's window ("ID3 Tag Editor"): the boxes for a song's file name, title and
// artist, and the buttons. Its controller (c_Edit) fills and runs it. Apply and Cancel hide
// it, and it keeps which of them did, as a dialog keeps its result.
class f_Edit : public QWidget {
    Q_OBJECT

public:
    f_Edit();

    // True unless the dialog was closed with Apply; a close by the window manager leaves it
    // true. The controller sets it to true each time it shows the dialog.
    bool Cancelled = true;

    host::Label* Label1;
    host::Label* lPath;
    host::TextBox* tFileName;
    host::Label* Label2;
    host::TextBox* tSongTitle;
    host::Label* Label3;
    host::TextBox* tArtist;
    host::CommandButton* cmdCombine;
    host::CommandButton* cmdGet;
    host::CommandButton* cmdRemove;
    host::CommandButton* cmdCapital;
    host::CommandButton* cmdCancel;
    host::CommandButton* cmdApply;

    void cmdApply_Click();
    void cmdCancel_Click();
};
