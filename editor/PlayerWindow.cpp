#include "editor/PlayerWindow.h"

#include "host/ProgramFolder.h"
#include "host/Rounding.h"
#include "media/SharedObjects.h"
#include "ui/ApiDraw.h"
#include "ui/Mous.h"

using ui::RGB;

namespace {

host::PictureArea* ButtonArea(f_Player* window) {
    auto* area = new host::PictureArea(window);
    area->resize(36, 25);
    return area;
}

} // namespace

f_Player::f_Player()
    : pTitle(new host::PictureArea(this)), PosTimer(new host::WindowTimer(this)),
      sLine(new host::LineControl(this, qRgb(120, 150, 235))),
      sPos(new host::ShapeControl(this, host::ShapeControl::Rectangle, qRgb(50, 255, 50))),
      pPlay(ButtonArea(this)), pPause(ButtonArea(this)), pStop(ButtonArea(this)),
      pFF(ButtonArea(this)), pX(ButtonArea(this)) {
    setWindowTitle(QStringLiteral("Mp3 Player"));
    setWindowIcon(host::ProgramIcon());
    pTitle->resize(241, 25);
    pTitle->SetAreaFont(QStringLiteral("Times New Roman"), 9.75);
    sPos->resize(5, 15);
    // The close button's area reaches over the track's end, where its picture shows only the
    // panel: at 100 % the marker stands there, so it lies above the button areas.
    sPos->raise();
    connect(PosTimer, &host::WindowTimer::Tick, this, &f_Player::PosTimer_Timer);
    connect(this, &host::Form::MouseDown, this, &f_Player::Form_MouseDown);
    connect(pFF, &host::PictureArea::MouseDown, this, &f_Player::pFF_MouseDown);
    connect(pFF, &host::PictureArea::MouseUp, this, &f_Player::pFF_MouseUp);
    // The keys' pictures carry no words; screen readers hear these.
    pPlay->SetButtonName(QStringLiteral("Play"));
    pPause->SetButtonName(QStringLiteral("Pause"));
    pStop->SetButtonName(QStringLiteral("Stop"));
    pFF->SetButtonName(QStringLiteral("Fast forward"));
    pTitle->SetReaderRole(QAccessible::StaticText, QStringLiteral("Song title"));
}

void f_Player::SetTrack(int startX, int endX, int y) {
    mTrackStart = startX;
    mTrackEnd = endX;
    sLine->SetPoints(QPoint(startX, y), QPoint(endX, y));
    sPos->move(sPos->x(), host::RoundToInt(y - sPos->height() / 2.0));
}

void f_Player::SetPos(float percent) {
    if (mStepPerPercent == 0) {
        mStepPerPercent = float(mTrackEnd - mTrackStart) / 100.0f;
    }
    sPos->move(host::RoundToInt(mTrackStart + double(percent) * double(mStepPerPercent)),
               sPos->y());
}

void f_Player::SetTitle(const QString& text) {
    // Screen readers read the title shown, and what the box is until one is.
    pTitle->SetReaderRole(QAccessible::StaticText,
                          text.isEmpty() ? QStringLiteral("Song title") : text);
    const int width = pTitle->TextWidth(text);
    const int height = pTitle->TextHeight(text);
    if (!mScroll.Start(width, pTitle->width())) {
        DrawTitle(text, editor::TitleScroll::CentredX(width, pTitle->width()),
                  (pTitle->height() - height) / 2.0);
        return;
    }
    mScrollText = text;
    mTextHeight = height;
    mTextY = float((pTitle->height() - height) / 2.0);
}

void f_Player::PosTimer_Timer() {
    const media::Player& audio = gAudio();
    const double position = audio.Position();
    SetPos(position > 0 ? float(position / audio.Length() * 100.0) : 0.0f);
    if (mScroll.scrolling) {
        mScroll.Step();
        DrawTitle(mScrollText, mScroll.x, mTextY);
    }
}

void f_Player::DrawTitle(const QString& text, double x, double y) {
    ApiDraw::BeginDraw(pTitle->HDC(), ApiDraw::PenSolid, RGB(50, 255, 50), 1, ui::kBlack,
                       ApiDraw::Transparent);
    ApiDraw::DrawBevelBox(RGB(50, 50, 200), RGB(0, 0, 100), RGB(20, 20, 20), 0, 0,
                          pTitle->width() - 1, pTitle->height() - 1);
    ApiDraw::DrawShadowText(text, RGB(50, 255, 50), RGB(50, 100, 50), x, y, 3);
    ApiDraw::EndDraw();
    pTitle->update();
}

void f_Player::Form_MouseDown() {
    Mous::DragWindow(*this);
}

// Double speed lasts only while the area is held: pFF_MouseUp sets the rate back to 1.
void f_Player::pFF_MouseDown() {
    gAudio().SetRate(2.0);
}

void f_Player::pFF_MouseUp() {
    gAudio().SetRate(1.0);
}
