#pragma once

#include "host/Controls.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

// The tag dialog ("ID3 Tag Editor"): edits one song's title and artist, written into its
// ID3v1 tag, and its file name, applied by renaming the file in its folder. It is shown
// without blocking, so the editor stays usable while it is open. One window, reused.
class f_Edit : public QWidget {
    Q_OBJECT

public:
    f_Edit();

    // True unless the dialog was closed with Apply; set to true each time Run starts.
    bool Cancelled = true;

    // Shows the dialog for the song and returns when it is closed: the row key of the path the
    // file has afterwards, or "" when cancelled. A file that does not open as a song is refused
    // with a message, before the dialog shows and again before the rename, and never renamed.
    // A rename that fails is reported with its reason; the key names the file as it really is.
    QString Run(const QByteArray& path);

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
    void cmdCapital_Click();
    void cmdGet_Click();
    void cmdRemove_Click();
    void cmdCombine_Click();
    void tFileName_Change();
};
