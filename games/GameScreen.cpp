#include "games/GameScreen.h"

#include "games/GameRules.h"
#include "games/OutlinedText.h"
#include "host/PictureArea.h"
#include "host/Units.h"
#include "host/WindowTimer.h"
#include "media/SharedObjects.h"
#include "ui/ApiDraw.h"
#include "ui/ScreenFrame.h"
#include "ui/Surface.h"

#include <QKeyEvent>

namespace {

const QString kFontName = QStringLiteral("Times New Roman");

// Lighter shades of the reds the screen began with: pure red on the night stage reads at 3 to
// 4 : 1, too dim from across a room (docs/ART.md, "Text colours").
constexpr ui::Color kRoundRed = ui::RGB(255, 100, 100);
constexpr ui::Color kScoreRed = ui::RGB(255, 100, 100);
constexpr ui::Color kTimeRed = ui::RGB(255, 100, 100);
// Over the equaliser bars at the bottom, which light the ground.
constexpr ui::Color kPlayerLineRed = ui::RGB(255, 140, 140);
constexpr ui::Color kTurnGold = ui::RGB(255, 215, 80);
constexpr int kTurnLabelLeft = 10;
constexpr int kTurnLabelTop = 115;
constexpr double kTurnLabelPoints = 28;

host::PictureArea* MakeArea(QWidget* window, double points) {
    auto* area = new host::PictureArea(window);
    area->SetAreaFont(kFontName, points);
    return area;
}

} // namespace

f_Multi::f_Multi()
    : pX(MakeArea(this, 12)), pMin(MakeArea(this, 12)), pPlay(MakeArea(this, 12)),
      pHint(MakeArea(this, 12)), PChoice1(MakeArea(this, 14.25)), pChoice2(MakeArea(this, 14.25)),
      pChoice3(MakeArea(this, 14.25)), pChoice4(MakeArea(this, 14.25)), pCont(MakeArea(this, 12)),
      pTimer(MakeArea(this, 24)), Timer1(new host::WindowTimer(this)) {
    SetFormFont(kFontName, 24);
    pTimer->setGeometry(400, 85, 1800 / host::kTwipsPerPixelX, 780 / host::kTwipsPerPixelY);
    pTimer->hide();
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    connect(Timer1, &host::WindowTimer::Tick, this, &f_Multi::Timer1_Timer);
    // Their words are in the pictures; screen readers hear them here.
    pPlay->SetButtonName(QStringLiteral("Play"));
    pCont->SetButtonName(QStringLiteral("Continue"));
}

f_Multi::~f_Multi() = default;

host::PictureArea* f_Multi::ChoiceArea(int k) const {
    switch (k) {
    case 1:
        return PChoice1;
    case 2:
        return pChoice2;
    case 3:
        return pChoice3;
    case 4:
        return pChoice4;
    default:
        return nullptr;
    }
}

void f_Multi::ClearBackground() {
    ui::ScreenFrame::CopyBackground(*this, gBackground());
    mShownTexts.clear();
    setAccessibleDescription(QString());
}

void f_Multi::AskQuestion(const QString& text) {
    CentredText(text, ui::kWhite, ui::kBlack, 160, 3);
}

void f_Multi::DrawRound(const QString& round, const QString& rounds) {
    ShadowText(QStringLiteral("Round ") + round + QStringLiteral(" of ") + rounds, kRoundRed,
               ui::RGB(50, 0, 50), 10, pTimer->y(), 3);
}

void f_Multi::DrawScore(const QString& score) {
    const QString label = QStringLiteral("SCORE:");
    const double whole = TextWidth(label + score);
    const double labelWidth = TextWidth(label);
    const double top = pTimer->y();
    ShadowText(label, kScoreRed, ui::kBlack, 790 - whole, top, 3);
    ShadowText(score, ui::kWhite, ui::kBlack, 790 - whole + labelWidth, top, 3);
}

void f_Multi::DrawSinglePlayer() {
    CentredText(QStringLiteral("Single Player Mode"), kPlayerLineRed, ui::kBlack, 560, 2);
}

void f_Multi::DrawPlayer(int player) {
    CentredText(QStringLiteral("Player %1").arg(player), kPlayerLineRed, ui::kBlack, 560, 2);
}

void f_Multi::DrawTurnLabel(const QString& name) {
    // Under the round, between the round line (85, 24 points) and the question (160), and left
    // of the time display, which covers the middle from 85 to 137 once the clock runs: 28
    // points bold, in gold over a dark outline so that it reads from across the room. A name
    // of wide letters is set smaller until it ends before the display.
    const QFont before = font();
    const int room = pTimer->x() - kTurnLabelLeft - 10;
    double points = kTurnLabelPoints;
    SetFormFont(kFontName, points, true);
    while (points > 16 && TextWidth(name) > room) {
        points -= 2;
        SetFormFont(kFontName, points, true);
    }
    ApiDraw::BeginDraw(HDC(), ApiDraw::PenSolid, ui::RGB(255, 0, 0), 1, ui::kBlack,
                       ApiDraw::Transparent);
    games::DrawOutlinedText(name, kTurnGold, kTurnLabelLeft, kTurnLabelTop);
    ApiDraw::EndDraw();
    setFont(before);
    mShownTexts.append(name);
    setAccessibleDescription(mShownTexts.join(QLatin1Char('\n')));
}

void f_Multi::InitTimer() {
    Elapsed = 0;
    const QRect display = pTimer->geometry();
    mTimerX = display.x();
    mTimerY = display.y();
    mTimerW = display.width();
    mTimerH = display.height();
    const QString label = QStringLiteral("TIME:");
    const int labelLeft = mTimerX - TextWidth(label);
    ShadowText(label, games::kTimeBlue, ui::kBlack, labelLeft, mTimerY, 3);
    // Only the label's own strip goes to the screen, so that it shows with the running time.
    update(QRect(labelLeft, mTimerY, mTimerX - labelLeft, mTimerH));
    DrawTime();
    pTimer->show();
    Timer1->SetEnabled(true);
}

void f_Multi::Timer1_Timer() {
    emit TimeWanted();
}

void f_Multi::ShowTime(float seconds) {
    Elapsed = seconds;
    DrawTime();
}

void f_Multi::DrawTime() {
    ApiDraw::BitBlt(pTimer->HDC(), 0, 0, mTimerW, mTimerH, gBackground().HDC(0), mTimerX, mTimerY,
                    ApiDraw::SRCCOPY);
    const QString text = games::FormatAnswerTime(Elapsed, QLocale::system());
    ApiDraw::BeginDraw(pTimer->HDC(), ApiDraw::PenSolid, ui::RGB(255, 0, 0), 1, ui::kBlack,
                       ApiDraw::Transparent);
    ApiDraw::DrawShadowText(text, kTimeRed, ui::RGB(50, 0, 100), 0, 0, 3);
    ApiDraw::EndDraw();
    pTimer->setAccessibleName(text);
    // Only the display goes to the screen; the rest of the window does not flicker.
    pTimer->update();
}

void f_Multi::SetFontSize(double points) {
    SetFormFont(kFontName, points);
}

void f_Multi::ShadowText(const QString& text, ui::Color color, ui::Color shadow, double left,
                         double top, double offset) {
    ApiDraw::BeginDraw(HDC(), ApiDraw::PenSolid, ui::RGB(255, 0, 0), 1, ui::kBlack,
                       ApiDraw::Transparent);
    ApiDraw::DrawShadowText(text, color, shadow, left, top, offset);
    ApiDraw::EndDraw();
    mShownTexts.append(text);
    setAccessibleDescription(mShownTexts.join(QLatin1Char('\n')));
}

void f_Multi::CentredText(const QString& text, ui::Color color, ui::Color shadow, double top,
                          double offset) {
    // The width is measured in the current font, so SetFontSize has to come first. A text 300
    // pixels wide in a window of 800 starts at 400 - 150 = 250.
    ShadowText(text, color, shadow, double(width()) / 2 - double(TextWidth(text)) / 2, top, offset);
}

void f_Multi::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        emit GameKey(event->key());
    }
    host::Form::keyPressEvent(event);
}
