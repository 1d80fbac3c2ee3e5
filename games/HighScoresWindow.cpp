#include "games/HighScoresWindow.h"

f_HighMulti::f_HighMulti()
    : pX(new host::PictureArea(this)), pMin(new host::PictureArea(this)),
      pCont(new host::PictureArea(this)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    SetFormFont(QStringLiteral("Times New Roman"), 20);
}
