#pragma once

#include "chooser/ChooserWindow.h"
#include "ui/PicButton.h"
#include "ui/ScreenFrame.h"

#include <QObject>

#include <QString>

#include <memory>

// Asks before a game where its songs come from: a folder tree scanned into the QuickPlay
// playlist, a playlist file, or the editor to make one first. A game makes one, calls GetM3U
// once and releases it.
class c_Quick : public QObject {
    Q_OBJECT

public:
    c_Quick();
    ~c_Quick() override;

    // Set when the chooser, or the editor opened from it, was closed: the program is to end.
    bool ExitProgram = false;

    // Shows the chooser and waits until a choice is made or the window closed; answers the
    // playlist path (empty when none was chosen). The path is not checked here: the game
    // counts the songs itself.
    QString GetM3U();

private:
    void bUseDir_Clicked();
    void bUsePlaylist_Clicked();
    void bEditor_Clicked();
    void bX_Clicked();
    void mWindow_ScreenKey(int key);

    // Back to choosing after a choice that did not give a playlist.
    void CancelChoice();
    // Scans the folder tree into the QuickPlay playlist and writes it, showing on the
    // loading notice how many songs have been found; answers that number.
    int ScanInto(const QString& folder);

    QString mPlaylistFile;
    bool mBusy = false;
    bool mMissingTitles = false;
    std::unique_ptr<f_Quick> mWindow;
    c_PicButton bUseDir;
    c_PicButton bUsePlaylist;
    c_PicButton bEditor;
    ui::ScreenFrame mFrame;
};
