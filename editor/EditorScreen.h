#pragma once

#include "editor/RowMarking.h"
#include "editor/SortToggle.h"
#include "ui/PicButton.h"
#include "ui/PicList.h"
#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class c_Edit;
class c_ID3;
class c_player;
class f_Edit;
class f_Editor;

namespace host {
class PictureArea;
}

// The playlist editor: one list of songs (file name, title, artist) that the user fills from
// files, folder trees or a playlist, sorts, marks and prunes, edits in the tag dialog, previews
// in the small player and saves as a playlist. Rows are keyed by their song's path
// (editor::EncodeRowKey). Each editor starts with an empty list.
class c_Editor : public QObject {
    Q_OBJECT

public:
    // Builds the window, its buttons and the list behind the loading notice.
    c_Editor();
    ~c_Editor() override;

    // True when the user closed the program (close button), false when they left with the
    // exit button; set to true when Run starts.
    bool ExitProgram = true;

    // Shows the editor and returns once its window has been hidden.
    void Run();
    // The exit button reads "Play Game" (for the song source chooser); call it before Run.
    void SetExitToPlay();

    f_Editor& Frm() { return *mFrm; }
    c_PicList& List() { return mList; }
    // A row marked for removal (drawn in red).
    bool IsMarked(int line) const;

    // Button and list handlers.
    void bAddFile_Clicked();
    void bAddDir_Clicked();
    void bRemove_Clicked();
    void bEdit_Clicked();
    void bPlay_Clicked();
    void bSave_Clicked();
    void bLoad_Clicked();
    void bMenu_Clicked();
    void bX_Clicked();
    // Alt and a letter press the button with that letter (editor/EditorKeys.h).
    void mFrm_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void mList_LineDoubleClicked();
    void mList_HeaderSelClicked();
    void mList_LineSelChanged();
    void mList_LinePrint(const QString& text, host::PictureArea* pic, double width, double x,
                         double y, int lineNum);

    // Adds the songs of a folder tree, depth-first, refreshing the list every 10 songs of a
    // folder and letting events run after every entry.
    void RecurseDir(const QByteArray& folder);
    // The tag dialog and the preview player, made on first use.
    f_Edit& TagDialog();
    c_player& Preview();

private:
    void CreateControls();
    void PlaceControls();
    void AddRow(const QByteArray& path, bool keepExtension);
    bool NewRowsShow() const;
    void RefreshList();
    void Leave();
    c_ID3& TagReader();
    c_Edit& TagEditor();

    std::unique_ptr<f_Editor> mFrm;
    ui::ScreenFrame mFrame;
    c_PicButton bAddFile;
    c_PicButton bAddDir;
    c_PicButton bRemove;
    c_PicButton bEdit;
    c_PicButton bPlay;
    c_PicButton bSave;
    c_PicButton bLoad;
    c_PicButton bMenu;
    c_PicList mList;
    editor::RowMarking mMarking;
    std::unique_ptr<c_ID3> mId3;
    std::unique_ptr<c_player> mPreview;
    std::unique_ptr<c_Edit> mEdit;
    int mPaintedLines = 0; // the line count the list was last refreshed with
    editor::SortToggle mSortToggle;
    bool mInSelChange = false;
    bool mLeaving = false; // the exit or close button was pressed: a running scan stops
};
