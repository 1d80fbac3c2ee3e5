#pragma once

#include "host/Form.h"
#include "ui/Colors.h"

#include <QStringList>

#include <cstdint>

namespace host {
class PictureArea;
class WindowTimer;
} // namespace host

// The window both games are played on. It holds the picture areas the games put their buttons
// on, the answer timer with its time display, and the drawing of a question screen's fixed
// texts; the games size it, fill it with buttons and drive it.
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

    // Seconds from InitTimer to the timer's last tick; set to the limit when that runs out.
    float Elapsed = 0;
    // Answer-time limit in whole seconds, 0 or less for none; -1 once a limit has run out.
    qint32 TimeLimit = 0;

    // Choice area 1..4 (nullptr otherwise).
    host::PictureArea* choiceArea(int k) const;

    // Copies the shared background over the whole window image: every text drawn is gone.
    void ClearBackground();
    void AskQuestion(const QString& text);
    void DrawRound(const QString& round, const QString& rounds);
    void DrawScore(const QString& score);
    void DrawSinglePlayer();
    void DrawPlayer(int player);
    // Starts the answer timer at 0 and shows the time display.
    void InitTimer();
    void Timer1_Timer();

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
    void gameKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawTime();

    std::int64_t mStartMs = 0;
    int mTimerX = 0;
    int mTimerY = 0;
    int mTimerW = 0;
    int mTimerH = 0;
    QStringList mShownTexts;
};
