#pragma once

#include "host/Form.h"
#include "ui/Colors.h"

#include <QStringList>

namespace games {
// The blue of "TIME:" and of the answer time on the result screen: a lighter shade of the blue
// they began with, which read at 3.3 : 1 on the night stage (docs/ART.md, "Text colours").
inline constexpr ui::Color kTimeBlue = ui::RGB(90, 150, 255);
} // namespace games

namespace host {
class PictureArea;
class WindowTimer;
} // namespace host

// The window both games are played on. It holds the picture areas the games put their buttons
// on, the answer timer with its time display, and the drawing of a question screen's fixed
// texts; the games size it, fill it with buttons and drive it. The timer only asks the game for
// the time (TimeWanted) and shows what it is given (ShowTime); the game keeps the clock.
class f_Multi : public host::Form {
    Q_OBJECT

public:
    f_Multi();
    ~f_Multi() override;

    host::PictureArea* pX;
    host::PictureArea* pMin;
    host::PictureArea* pPlay;
    host::PictureArea* pHint;
    host::PictureArea* PChoice1;
    host::PictureArea* pChoice2;
    host::PictureArea* pChoice3;
    host::PictureArea* pChoice4;
    host::PictureArea* pCont;
    // The answer-time display, 120 by 52 pixels; hidden until the timer starts.
    host::PictureArea* pTimer;
    // Ticks every 100 ms while an answer is awaited.
    host::WindowTimer* Timer1;

    // The answer time on the display, in seconds: 0 from InitTimer to the first ShowTime.
    float Elapsed = 0;

    // Choice area 1..4 (nullptr otherwise).
    host::PictureArea* ChoiceArea(int k) const;

    // Copies the shared background over the whole window image: every text drawn is gone.
    void ClearBackground();
    void AskQuestion(const QString& text);
    void DrawRound(const QString& round, const QString& rounds);
    void DrawScore(const QString& score);
    void DrawSinglePlayer();
    void DrawPlayer(int player);
    // Whose turn it is in a game of several players: Name large at the top left, under the
    // round.
    void DrawTurnLabel(const QString& name);
    // Shows the time display at 0 with its label and starts the answer timer.
    void InitTimer();
    // A tick of the answer timer: asks for the time.
    void Timer1_Timer();
    // Puts Seconds on the time display; only the display is repainted.
    void ShowTime(float seconds);

    // The window font's size in points (Times New Roman throughout).
    void SetFontSize(double points);
    // A text over its shadow on the window image, in the window's font; the left edge at Left,
    // or centred on the window.
    void ShadowText(const QString& text, ui::Color color, ui::Color shadow, double left, double top,
                    double offset);
    void CentredText(const QString& text, ui::Color color, ui::Color shadow, double top,
                     double offset);
    // Everything drawn on the window image since the last ClearBackground, in order; the same
    // texts are the window's accessible description, for screen readers.
    const QStringList& ShownTexts() const { return mShownTexts; }

signals:
    // A key went down on the window (not a repeat from holding it).
    void GameKey(int key);
    // The answer timer ticked: the game answers with ShowTime.
    void TimeWanted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawTime();

    int mTimerX = 0;
    int mTimerY = 0;
    int mTimerW = 0;
    int mTimerH = 0;
    QStringList mShownTexts;
};
