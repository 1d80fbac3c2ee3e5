#pragma once

#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class f_Player;

// The preview player: a small always-on-top window at the screen's top-left corner in which
// the editor plays a song through gAudio. Play, pause, stop, fast-forward while held, close.
class c_player : public QObject {
    Q_OBJECT

public:
    // Builds the window and its buttons; does not show it.
    c_player();
    // Stops a song it started, so that a preview does not play on after the editor has gone.
    ~c_player() override;

    // Shows the window on top at the screen's top-left corner, unless it is already visible.
    void Show();
    // Shows the song's title (its path when the tag has none), opens it in gAudio, marker at 0.
    void OpenFile(const QByteArray& path);

    void bPlay_Clicked();
    void bPause_Clicked();
    void bStop_Clicked();
    void bX_Clicked();

    f_Player& Frm() { return *mFrm; }

private:
    std::unique_ptr<f_Player> mFrm;
    c_SurfButton bPlay;
    c_SurfButton bPause;
    c_SurfButton bStop;
    c_SurfButton bFF;
    ui::ScreenFrame mFrame;
    bool mStarted = false;
};
