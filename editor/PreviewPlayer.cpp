#include "editor/PreviewPlayer.h"

#include "editor/PlayerWindow.h"
#include "host/EventPump.h"
#include "media/Id3Tag.h"
#include "media/SharedObjects.h"
#include "ui/Mous.h"

#include <QFile>

c_player::c_player() : mFrm(std::make_unique<f_Player>()) {
    f_Player& f = *mFrm;
    f.SetClientSize(300, 80);
    mFrame.Create(f, *f.pX);
    mFrame.LoadBackground(QStringLiteral("\\Images\\PlayBack.bmp"));
    bPlay.Create(*f.pPlay, QStringLiteral("Images\\bPlay.bmp"), QString());
    bPause.Create(*f.pPause, QStringLiteral("Images\\bPause.bmp"), QString());
    bStop.Create(*f.pStop, QStringLiteral("Images\\bStop.bmp"), QString());
    bFF.Create(*f.pFF, QStringLiteral("Images\\BFF.BMP"), QString());

    f.pTitle->move(10, 10);
    const int trackY = f.pTitle->y() + f.pTitle->height() + 10;
    f.SetTrack(f.pTitle->x(), f.pTitle->x() + f.pTitle->width(), trackY);
    f.pPlay->move(f.pTitle->x(), f.pTitle->y() + f.pTitle->height() + 20);
    f.pPause->move(f.pPlay->x() + f.pPlay->width(), f.pPlay->y());
    f.pStop->move(f.pPause->x() + f.pPause->width(), f.pPlay->y());
    f.pFF->move(f.pStop->x() + f.pStop->width() + 20, f.pPlay->y());

    connect(&bPlay, &c_SurfButton::Clicked, this, &c_player::bPlay_Clicked);
    connect(&bPause, &c_SurfButton::Clicked, this, &c_player::bPause_Clicked);
    connect(&bStop, &c_SurfButton::Clicked, this, &c_player::bStop_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_player::bX_Clicked);
}

c_player::~c_player() {
    // mStarted is set by Play and stays set, so a player that never played leaves gAudio's song
    // alone.
    if (mStarted && media::AudioMade()) {
        gAudio().StopPlay();
    }
}

void c_player::Show() {
    if (mFrm->isVisible()) {
        return;
    }
    mFrm->show();
    Mous::SetTopMost(*mFrm, true);
    for (c_SurfButton* button : {&bPlay, &bPause, &bStop, &bFF}) {
        button->Refresh(c_SurfButton::Repaint);
    }
    mFrame.Refresh();
    host::DoEvents();
}

void c_player::OpenFile(const QByteArray& path) {
    c_ID3 tag;
    tag.GetIdTagNative(path);
    mFrm->SetTitle(tag.Title.isEmpty() ? QFile::decodeName(path) : tag.Title);
    gAudio().OpenFileNative(path);
    // The timer may be stopped, so no tick can be relied on to reset the marker.
    mFrm->SetPos(0);
}

void c_player::bPlay_Clicked() {
    mStarted = true;
    gAudio().Play();
    mFrm->PosTimer->SetInterval(100);
}

// Leaves the timer as it is, so a long title goes on scrolling during a pause.
void c_player::bPause_Clicked() {
    gAudio().PausePlay();
}

// The song is back at its start, and with the timer stopped no tick would move the marker there.
void c_player::bStop_Clicked() {
    gAudio().StopPlay();
    mFrm->PosTimer->SetInterval(0);
    mFrm->SetPos(0);
}

// The timer stops too: a hidden player has nothing to move, and the next preview starts it.
void c_player::bX_Clicked() {
    gAudio().StopPlay();
    mFrm->PosTimer->SetInterval(0);
    mFrm->hide();
}
