#include "editor/EditorScreen.h"

#include "editor/EditorKeys.h"
#include "editor/EditorRows.h"
#include "editor/EditorWindow.h"
#include "editor/PreviewPlayer.h"
#include "editor/RowKey.h"
#include "editor/TagDialog.h"
#include "editor/TagEditor.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "host/PictureArea.h"
#include "host/ProgramFolder.h"
#include "host/Rounding.h"
#include "host/Settings.h"
#include "host/UserData.h"
#include "media/FolderScan.h"
#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "media/PlaylistFormat.h"
#include "media/SharedObjects.h"
#include "media/SongFormat.h"
#include "ui/ApiDraw.h"
#include "ui/Colors.h"
#include "ui/Dialog.h"
#include "ui/PicListColors.h"
#include "ui/PicListLayout.h"
#include "ui/SelectFolder.h"
#include "ui/Surface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kEditorTitle = QStringLiteral("Mp3 Editor");
const QString kHeaders = QStringLiteral("File Name\\") + QString(15, QLatin1Char(' ')) +
                         QStringLiteral("Song Title") + QString(15, QLatin1Char(' ')) +
                         QStringLiteral("\\") + QString(10, QLatin1Char(' ')) +
                         QStringLiteral("Artist") + QString(10, QLatin1Char(' '));
// "Music files" with every format's patterns, then one entry per format.
host::FileFilter SongFilter() {
    const QList<media::SongPatterns> kinds = media::SongFileFilters();
    host::FileFilter filter{QString::fromLatin1(kinds.first().label),
                            kinds.first().patterns.join(u';')};
    for (qsizetype i = 1; i < kinds.size(); ++i) {
        filter.more.push_back({QString::fromLatin1(kinds[i].label), kinds[i].patterns.join(u';')});
    }
    return filter;
}
constexpr int kRefreshEvery = 10;

// The folder songs were last taken from; a stored folder that has gone gives the home folder,
// an empty value (a cancelled browser) stays empty.
QString StartFolder() {
    QString folder = host::GetSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"),
                                      QStringLiteral("Mp3Dir"), host::MusicFolder());
    if (!folder.isEmpty() && !QFileInfo::exists(folder)) {
        folder = QDir::homePath();
    }
    return folder;
}

void StoreSongFolder(const QString& folder) {
    host::SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"), QStringLiteral("Mp3Dir"),
                      folder);
}

void EnterPlaylistFolder() {
    SelectFolder::SetCurrentFolder(host::UserPlaylistFolder());
}

void Place(host::PictureArea* area, int left, int top) {
    area->move(left, top);
}

} // namespace

c_Editor::c_Editor() : mFrm(std::make_unique<f_Editor>()) {
    host::f_Load& notice = host::LoadNotice();
    notice.ShowNotice();
    mFrm->SetClientSize(800, 600);
    mFrame.Create(*mFrm, *mFrm->pX, mFrm->pMin);
    mFrame.CopyBackground(gBackground());
    CreateControls();
    PlaceControls();
    notice.hide();
}

c_Editor::~c_Editor() = default;

void c_Editor::CreateControls() {
    const struct {
        c_PicButton& button;
        host::PictureArea* area;
        const char* caption;
        int scheme;
    } captioned[] = {
        {bAddFile, mFrm->pAddFile, "Add File", c_PicButton::Green},
        {bAddDir, mFrm->pAddDir, "Add Directory", c_PicButton::Green},
        {bEdit, mFrm->pEdit, "Edit Title/Artist", c_PicButton::Blue},
        {bPlay, mFrm->pPlay, "Play", c_PicButton::Blue},
        {bSave, mFrm->pSave, "Save PlayList", c_PicButton::Green},
        {bLoad, mFrm->pLoad, "Load PlayList", c_PicButton::Green},
        {bMenu, mFrm->pMenu, "Exit Editor", c_PicButton::Blue},
        {bRemove, mFrm->pRemove, "Remove", c_PicButton::Red},
    };
    for (const auto& entry : captioned) {
        entry.button.Create(*entry.area, QString::fromLatin1(entry.caption));
        entry.button.SetColors(entry.scheme, true);
    }
    mList.Create(*mFrm->pList, kHeaders, 1, true);

    connect(&bAddFile, &c_PicButton::Clicked, this, &c_Editor::bAddFile_Clicked);
    connect(&bAddDir, &c_PicButton::Clicked, this, &c_Editor::bAddDir_Clicked);
    connect(&bRemove, &c_PicButton::Clicked, this, &c_Editor::bRemove_Clicked);
    connect(&bEdit, &c_PicButton::Clicked, this, &c_Editor::bEdit_Clicked);
    connect(&bPlay, &c_PicButton::Clicked, this, &c_Editor::bPlay_Clicked);
    connect(&bSave, &c_PicButton::Clicked, this, &c_Editor::bSave_Clicked);
    connect(&bLoad, &c_PicButton::Clicked, this, &c_Editor::bLoad_Clicked);
    connect(&bMenu, &c_PicButton::Clicked, this, &c_Editor::bMenu_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_Editor::bX_Clicked);
    connect(&mList, &c_PicList::LineDoubleClicked, this, &c_Editor::mList_LineDoubleClicked);
    mFrm->SetKeyPreview(true);
    connect(mFrm.get(), &host::Form::KeyDown, this, &c_Editor::mFrm_KeyDown);
    connect(&mList, &c_PicList::HeaderSelClicked, this, &c_Editor::mList_HeaderSelClicked);
    connect(&mList, &c_PicList::LineSelChanged, this, &c_Editor::mList_LineSelChanged);
    connect(&mList, &c_PicList::LinePrint, this, &c_Editor::mList_LinePrint);
}

// In the order each position depends on the ones before.
void c_Editor::PlaceControls() {
    f_Editor& f = *mFrm;
    f.pList->setGeometry(10, 96, f.width() - 20, 383);
    const auto right = [](const host::PictureArea* area) { return area->x() + area->width(); };
    const auto bottom = [](const host::PictureArea* area) { return area->y() + area->height(); };
    Place(f.pAddFile, f.pList->x(), bottom(f.pList) + 5);
    Place(f.pAddDir, f.pAddFile->x(), bottom(f.pAddFile) + 6);
    Place(f.pEdit, right(f.pAddFile) + 6, f.pAddFile->y());
    Place(f.pPlay, f.pEdit->x(), bottom(f.pEdit) + 6);
    Place(f.pSave, right(f.pEdit) + 25, f.pAddFile->y());
    Place(f.pLoad, f.pSave->x(), bottom(f.pSave) + 6);
    Place(f.pMenu, right(f.pSave) + 50, f.pAddFile->y());
    Place(f.pRemove, right(f.pList) - f.pRemove->width(), f.pAddFile->y());
}

void c_Editor::Run() {
    ExitProgram = true;
    mLeaving = false;
    mFrm->show();
    RefreshList();
    mFrame.Refresh();
    host::WaitUntil([this] { return !mFrm->isVisible(); });
}

void c_Editor::SetExitToPlay() {
    bMenu.SetCaption(QStringLiteral("Play Game"));
}

bool c_Editor::IsMarked(int line) const {
    return mMarking.IsMarked(line);
}

c_ID3& c_Editor::TagReader() {
    if (!mId3) {
        mId3 = std::make_unique<c_ID3>();
    }
    return *mId3;
}

c_Edit& c_Editor::TagEditor() {
    if (!mEdit) {
        mEdit = std::make_unique<c_Edit>();
    }
    return *mEdit;
}

f_Edit& c_Editor::TagDialog() {
    return TagEditor().Frm();
}

c_player& c_Editor::Preview() {
    if (!mPreview) {
        mPreview = std::make_unique<c_player>();
    }
    return *mPreview;
}

void c_Editor::AddRow(const QByteArray& path, bool keepExtension) {
    if (path.contains('\n')) {
        return; // a playlist line cannot hold it: saving would drop the row unseen
    }
    c_ID3& tag = TagReader();
    tag.GetIdTagNative(path);
    mList.AddItem(
        editor::RowText(editor::FileNameColumn(path, keepExtension), tag.Title, tag.Artist),
        editor::EncodeRowKey(path));
    mMarking.Grow(mList.LineCount());
}

void c_Editor::RefreshList() {
    mPaintedLines = mList.LineCount();
    mList.Refresh();
}

// Whether the rows added since the last refresh change the picture: one of them lies in the
// shown rows, or the scroller's thumb moves or shrinks by a pixel. A scan of a large tree adds
// most of its rows below the view, where a refresh would repaint the same picture.
bool c_Editor::NewRowsShow() const {
    const int shownUpTo = mList.ScrollerValue() - 1 + mList.VisibleRows();
    if (mPaintedLines <= shownUpTo || mList.ScrollerMax() <= 1) {
        return true;
    }
    const double height = mFrm->pList->height();
    const double tile = mList.ScrollerWidth();
    const auto thumbRows = [&](int lines) {
        const ui::piclist::Thumb thumb = ui::piclist::ThumbAt(
            height, tile, std::max(1, lines - mList.VisibleRows()), mList.ScrollerValue());
        return std::pair(host::RoundHalfEven(thumb.top),
                         host::RoundHalfEven(thumb.top + thumb.height));
    };
    return thumbRows(mPaintedLines) != thumbRows(mList.LineCount());
}

void c_Editor::RecurseDir(const QByteArray& folder) {
    media::FolderScan scan([this](const media::ScannedFile& file) {
        AddRow(file.nativePath, false);
        if (file.numberInFolder % kRefreshEvery == 0) {
            if (NewRowsShow()) {
                RefreshList();
            }
            host::DoEvents();
        }
        return media::ScanStep::Continue;
    });
    scan.SetPump([this] {
        host::DoEvents();
        return mLeaving ? media::ScanStep::Stop : media::ScanStep::Continue;
    });
    scan.ScanNative(folder);
}

void c_Editor::bAddDir_Clicked() {
    const QString chosen =
        SelectFolder::BrowseForFolder(mFrm.get(), QStringLiteral("Add Folder"), StartFolder());
    StoreSongFolder(chosen);
    if (chosen.size() >= 2) {
        RecurseDir(QFile::encodeName(chosen));
        RefreshList();
    }
}

void c_Editor::bAddFile_Clicked() {
    mFrm->hide();
    SelectFolder::SetCurrentFolder(StartFolder());
    const host::FileSelection chosen =
        cDialog().GetOpenNames(QStringLiteral("Select an Mp3"), SongFilter());
    mFrm->show();
    host::DoEvents();
    if (chosen.IsEmpty()) {
        return;
    }
    StoreSongFolder(QDir::currentPath());
    if (chosen.names.size() == 1) {
        AddRow(QFile::encodeName(chosen.Path(0)), false);
    } else {
        // Linux names may begin or end with spaces, so the chosen names are taken as they are.
        for (int i = 0; i < chosen.names.size(); ++i) {
            AddRow(QFile::encodeName(chosen.Path(i)), true);
        }
    }
    RefreshList();
}

void c_Editor::bLoad_Clicked() {
    EnterPlaylistFolder();
    const QString name =
        cDialog().GetOpenName(QStringLiteral("Load Playlist"), media::ReadablePlaylistFilter());
    if (name.isEmpty()) {
        return;
    }
    c_M3U playlist;
    if (!playlist.ReadFile(name)) {
        // A list that is no playlist was refused with its message already.
        if (const QString error = c_M3U::ReadErrorMessage(name); !error.isEmpty()) {
            host::MsgBox(error);
        }
    }
    // The editor only looks: releasing the list must not write the file back.
    playlist.ForgetFileName();
    if (playlist.Count() < 1) {
        return;
    }
    // A new list: its first line is selected, as in a new editor, not the old list's line.
    mList.ClearLines();
    mList.SetLineSelectedNum(0);
    mMarking.Restart(mList.LineCount());
    for (int i = 0; i < playlist.Count(); ++i) {
        AddRow(playlist.NativeFileName(i), false);
    }
    mId3.reset();
    RefreshList();
}

void c_Editor::bSave_Clicked() {
    if (mList.LineCount() < 1) {
        host::MsgBox(QStringLiteral("Nothing to save."), host::vbInformation, kEditorTitle);
        return;
    }
    EnterPlaylistFolder();
    QString name =
        cDialog().GetSaveName(QStringLiteral("Save Playlist"),
                              {QStringLiteral("PlayList Files"), QStringLiteral("*.m3u")});
    if (name.isEmpty()) {
        return;
    }
    const QString chosen = name;
    name = editor::PlaylistFileName(chosen);
    // The dialog asked before replacing the name it was given, not the one with ".m3u" added.
    if (name != chosen && QFileInfo::exists(name) &&
        host::MsgBox(QFileInfo(name).fileName() +
                         QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                     host::vbYesNo + host::vbExclamation, kEditorTitle) != host::vbYes) {
        return;
    }
    QStringList rows;
    rows.reserve(mList.LineCount());
    for (int i = 0; i < mList.LineCount(); ++i) {
        rows.append(mList.LineText(i));
    }
    if (editor::HasUntitledRow(rows)) {
        host::MsgBox(QStringLiteral("Warning, This playlist contains MP3s that do not have song "
                                    "titles set.\r\nIf used for a game, the filename will be used "
                                    "for the song title."),
                     host::vbExclamation, QStringLiteral("Quizotune"));
    }
    c_M3U playlist;
    for (int i = 0; i < mList.LineCount(); ++i) {
        playlist.AddNative(editor::DecodeRowKey(mList.LineKey(i)));
    }
    playlist.WriteFile(name);
    host::DoEvents();
}

void c_Editor::bRemove_Clicked() {
    if (mList.LineCount() == 0) {
        return;
    }
    const editor::RowMarking::Removal removal =
        mMarking.TakeRemoval(mList.LineSelectedNum(), mList.LineCount());
    for (const int line : removal.lines) {
        mList.RemoveItemByNum(line);
    }
    // The selection stays on a row, so that the list shows the row that Edit and Play take.
    mList.SetLineSelectedNum(removal.selectedAfter);
    RefreshList();
    host::DoEvents();
    RefreshList();
    host::DoEvents();
    mMarking.Clear(mList.LineCount());
}

void c_Editor::bEdit_Clicked() {
    if (mEdit && mEdit->Frm().isVisible()) {
        return;
    }
    if (mList.LineCount() == 0) {
        host::MsgBox(QStringLiteral("No songs in list"), host::vbInformation, kEditorTitle);
        return;
    }
    const QString oldKey = mList.LineSelectedKey();
    c_Edit& edit = TagEditor();
    const QString newKey = edit.Run(editor::DecodeRowKey(oldKey));
    const f_Edit& dialog = edit.Frm();
    if (dialog.Cancelled) {
        return;
    }
    // Every row of the song takes the edit: the list may have changed while the dialog was
    // open, and a song listed twice must not keep a name it no longer has. The name column
    // follows the name the file really has, also when the rename failed.
    const QString text =
        editor::RowText(editor::FileNameColumn(editor::DecodeRowKey(newKey), false),
                        dialog.tSongTitle->text(), dialog.tArtist->text());
    bool changed = false;
    for (int i = 0; i < mList.LineCount(); ++i) {
        if (mList.LineKey(i) == oldKey) {
            mList.SetLineText(i, text);
            mList.SetLineKey(i, newKey);
            changed = true;
        }
    }
    if (changed) {
        RefreshList();
    }
}

void c_Editor::mList_LineDoubleClicked() {
    bEdit_Clicked();
}

void c_Editor::bPlay_Clicked() {
    if (mList.LineCount() == 0) {
        host::MsgBox(QStringLiteral("No songs in list"), host::vbInformation, kEditorTitle);
        return;
    }
    // The path comes from the key, because the row text lacks the folder and often the extension.
    const QByteArray path = editor::DecodeRowKey(mList.LineSelectedKey());
    c_player& player = Preview();
    player.Show();
    player.OpenFile(path);
    player.bPlay_Clicked();
}

// Leaving also ends what would keep Run from returning: a folder scan stops and an open tag
// dialog is cancelled.
void c_Editor::Leave() {
    mLeaving = true;
    if (mEdit && mEdit->Frm().isVisible()) {
        mEdit->Frm().cmdCancel_Click();
    }
    mFrm->hide();
}

void c_Editor::bMenu_Clicked() {
    ExitProgram = false;
    Leave();
}

void c_Editor::mFrm_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!mFrm->isVisible()) {
        return;
    }
    c_PicButton* const buttons[] = {nullptr, &bAddFile, &bAddDir, &bRemove, &bEdit,
                                    &bPlay,  &bSave,    &bLoad,   &bMenu};
    // In the order of EditorButton.
    if (c_PicButton* pressed = buttons[int(editor::ButtonForKey(key, modifiers))]) {
        pressed->Click();
    }
}

void c_Editor::bX_Clicked() {
    Leave();
}

void c_Editor::mList_HeaderSelClicked() {
    QApplication::beep();
    mList.SortByHeader(mSortToggle.Next());
    // Marks are kept by line number, which a sort reshuffles: they would stand on other rows.
    if (mMarking.AnyMarked()) {
        mMarking.Clear(mList.LineCount());
        RefreshList();
    }
    mMarking.SetLastSelected(mList.LineSelectedNum());
}

void c_Editor::mList_LineSelChanged() {
    if (mInSelChange) {
        return;
    }
    mInSelChange = true;
    const int selected = mList.LineSelectedNum();
    if (mMarking.Mark(selected, {mList.ShiftDown, mList.CtrlDown}, mList.LineCount())) {
        RefreshList();
    }
    mMarking.SetLastSelected(selected);
    mInSelChange = false;
}

void c_Editor::mList_LinePrint(const QString& text, host::PictureArea* pic, double width, double x,
                               double y, int lineNum) {
    const QString shown = editor::CutToWidth(
        text, width, [pic](const QString& cut) { return double(pic->TextWidth(cut)); });
    if (IsMarked(lineNum)) {
        ApiDraw::SetDrawTextColor(ui::piclist::kMarkedText);
    }
    ApiDraw::PrintText(shown, x, y);
}
