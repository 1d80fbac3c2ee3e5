#include "games/HighScoresWindow.h"
#include <QKeyEvent>

f_HighMulti::f_HighMulti()
    : pX(new host::PictureArea(this)), pMin(new host::PictureArea(this)),
      pCont(new host::PictureArea(this)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    SetFormFont(QStringLiteral("Times New Roman"), 20);
    // Its words are in the picture; screen readers hear them here.
    pCont->SetButtonName(QStringLiteral("Continue"));
}

void f_HighMulti::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        emit ScreenKey(event->key());
    }
    host::Form::keyPressEvent(event);
}
