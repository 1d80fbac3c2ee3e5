#include "chooser/SongSourceChooser.h"

#include "chooser/ChooserKeys.h"
#include "chooser/EditorLink.h"
#include "chooser/QuickPlayTexts.h"
#include "chooser/ScanProgress.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "host/Settings.h"
#include "host/UserData.h"
#include "media/Playlist.h"
#include "media/PlaylistFormat.h"
#include "media/QuickScan.h"
#include "media/SharedObjects.h"
#include "media/SongPath.h"
#include "ui/Dialog.h"
#include "ui/SelectFolder.h"

namespace quickplay = media::quickplay;

c_Quick::c_Quick() : mWindow(std::make_unique<f_Quick>()) {
    f_Quick& window = *mWindow;
    window.SetClientSize(800, 600);
    mFrame.Create(window, *window.pX, window.pMin);
    mFrame.CopyBackground(gBackground());

    window.lExplain->setGeometry(2, 120, window.width() - 2, window.lExplain->sizeHint().height());
    window.pUseDir->setGeometry(200, 200, 400, 60);
    window.pUsePlayList->setGeometry(200, 280, 400, 60);
    window.pEditor->setGeometry(200, 360, 400, 60);
    bUseDir.Create(*window.pUseDir, QStringLiteral("QuickPlay (Select a Directory of songs)"));
    bUsePlaylist.Create(*window.pUsePlayList, QStringLiteral("PlayList (Select a playlist file)"));
    bEditor.Create(*window.pEditor,
                   QStringLiteral("Create Playlist (Use Editor to create a playlist)"));
    for (c_PicButton* choice : {&bUseDir, &bUsePlaylist, &bEditor}) {
        choice->SetColors(c_PicButton::Red, true);
    }

    connect(&bUseDir, &c_PicButton::Clicked, this, &c_Quick::bUseDir_Clicked);
    connect(&bUsePlaylist, &c_PicButton::Clicked, this, &c_Quick::bUsePlaylist_Clicked);
    connect(&bEditor, &c_PicButton::Clicked, this, &c_Quick::bEditor_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_Quick::bX_Clicked);
    connect(&window, &f_Quick::ScreenKey, this, &c_Quick::mWindow_ScreenKey);
}

c_Quick::~c_Quick() = default;

QString c_Quick::GetM3U() {
    host::LoadNotice().hide();
    ExitProgram = false;
    mWindow->show();
    mFrame.Refresh();
    host::WaitUntil([this] { return !mWindow->isVisible() && !mBusy; });
    // The game hides the notice again when its first question is up.
    host::LoadNotice().ShowNotice();
    return mPlaylistFile;
}

void c_Quick::bUseDir_Clicked() {
    mBusy = true;
    mWindow->hide();
    const QString start = quickplay::StartFolder(host::GetSetting(
        QStringLiteral("Quizotune"), QStringLiteral("Dirs"), QStringLiteral("Mp3Dir")));
    const QString folder =
        SelectFolder::BrowseForFolder(nullptr, QStringLiteral("Add Folder"), start);
    if (folder.size() < 2) {
        host::MsgBox(quickplay::NoFolderMessage(), host::vbInformation);
        CancelChoice();
        return;
    }
    host::SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"), QStringLiteral("Mp3Dir"),
                      folder);

    const int songs = ScanInto(folder);
    if (songs < quickplay::kMinimumSongs) {
        host::MsgBox(quickplay::TooFewSongsMessage(songs), host::vbCritical);
        CancelChoice();
        return;
    }
    if (mMissingTitles &&
        host::MsgBox(quickplay::MissingTitlesWarning(), host::vbYesNo) == host::vbNo) {
        CancelChoice();
        return;
    }
    mBusy = false;
}

int c_Quick::ScanInto(const QString& folder) {
    host::f_Load& notice = host::LoadNotice();
    notice.ShowNotice();
    c_M3U quickList;
    const media::QuickScanResult scan =
        media::QuickScan(media::PathBytes(folder), quickList, media::ScanProgress(quickList));
    mPlaylistFile = host::UserPlaylistFolder() + QStringLiteral("/Quick.m3u");
    media::WriteQuickPlaylist(quickList, mPlaylistFile); // songs asked last time stay asked
    notice.hide();
    mMissingTitles = scan.untitled > 0;
    return quickList.Count();
}

void c_Quick::bUsePlaylist_Clicked() {
    mBusy = true;
    mWindow->hide();
    SelectFolder::SetCurrentFolder(host::UserPlaylistFolder());
    mPlaylistFile =
        cDialog().GetOpenName(QStringLiteral("Load Playlist"), media::ReadablePlaylistFilter());
    if (mPlaylistFile.isEmpty()) {
        host::MsgBox(quickplay::NoPlaylistMessage(), host::vbInformation);
        mWindow->show();
    } else if (const QString refusal = c_M3U::RefusalMessage(mPlaylistFile); !refusal.isEmpty()) {
        // Other XML or a binary file chosen by mistake: the game would find no songs in it.
        host::MsgBox(refusal);
        mPlaylistFile.clear();
        mWindow->show();
    }
    mBusy = false;
}

void c_Quick::bEditor_Clicked() {
    mBusy = true;
    mWindow->hide();
    // True means the editor was closed rather than left by its exit button: the window stays
    // hidden and GetM3U returns with ExitProgram set. False brings the chooser back, so that a
    // playlist just saved can be picked.
    ExitProgram = chooser::RunEditorToPlay();
    if (!ExitProgram) {
        mWindow->show();
    }
    mBusy = false;
}

void c_Quick::bX_Clicked() {
    ExitProgram = true;
    mWindow->hide();
}

void c_Quick::mWindow_ScreenKey(int key) {
    // The keys stand for the buttons only while the buttons are there to click.
    if (mBusy || !mWindow->isVisible()) {
        return;
    }
    switch (chooser::ButtonForKey(key)) {
    case chooser::ChooserButton::QuickPlay:
        bUseDir.Click();
        break;
    case chooser::ChooserButton::Playlist:
        bUsePlaylist.Click();
        break;
    case chooser::ChooserButton::Editor:
        bEditor.Click();
        break;
    case chooser::ChooserButton::Close:
        bX_Clicked();
        break;
    case chooser::ChooserButton::None:
        break;
    }
}

void c_Quick::CancelChoice() {
    host::LoadNotice().hide();
    mWindow->show();
    mBusy = false;
}
