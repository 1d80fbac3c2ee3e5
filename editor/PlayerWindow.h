#pragma once

#include "editor/TitleScroll.h"
#include "host/Controls.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "host/WindowTimer.h"

#include <QString>

// The preview player's window ("Mp3 Player"): the title area, the position track with its
// marker, the areas of the five buttons and the position timer. It draws the title (scrolling
// when too long) and moves the marker; the song itself is gAudio's.
class f_Player : public host::Form {
    Q_OBJECT

public:
    f_Player();

    host::PictureArea* pTitle;
    host::WindowTimer* PosTimer;
    host::LineControl* sLine;
    host::ShapeControl* sPos;
    host::PictureArea* pPlay;
    host::PictureArea* pPause;
    host::PictureArea* pStop;
    host::PictureArea* pFF;
    host::PictureArea* pX;

    // Shows a title: drawn once, centred, when it fits; otherwise the timer ticks scroll it.
    void SetTitle(const QString& text);
    // Puts the marker's left edge at Percent (0 to 100) of the track.
    void SetPos(float percent);

    // The track's ends, in window pixels; where SetPos puts the marker.
    void SetTrack(int startX, int endX, int y);
    int TrackStartX() const { return mTrackStart; }
    int TrackEndX() const { return mTrackEnd; }
    bool Scrolling() const { return mScroll.scrolling; }
    int ScrollX() const { return mScroll.x; }

    // Handlers: the position timer, a press on the background (drags the window) and the
    // fast-forward area held down and let go.
    void PosTimer_Timer();
    void Form_MouseDown();
    void pFF_MouseDown();
    void pFF_MouseUp();

private:
    void DrawTitle(const QString& text, double x, double y);

    editor::TitleScroll mScroll;
    QString mScrollText;
    int mTextHeight = 0;
    float mTextY = 0;
    float mStepPerPercent = 0;
    int mTrackStart = 0;
    int mTrackEnd = 0;
};
