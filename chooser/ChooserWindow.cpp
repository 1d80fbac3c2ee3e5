#include "chooser/ChooserWindow.h"
#include <QKeyEvent>

f_Quick::f_Quick()
    : pUseDir(new host::PictureArea(this)), pUsePlayList(new host::PictureArea(this)),
      pEditor(new host::PictureArea(this)), pX(new host::PictureArea(this)),
      pMin(new host::PictureArea(this)),
      lExplain(new host::Label(this, QStringLiteral("What songs would you like to use?"))) {
    setWindowTitle(QStringLiteral("Quizotune"));
    lExplain->SetLabelFont(QStringLiteral("Times New Roman"), 18);
    lExplain->SetForeColor(qRgb(255, 255, 255));
    lExplain->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (host::PictureArea* choice : {pUseDir, pUsePlayList, pEditor}) {
        choice->SetAreaFont(QStringLiteral("Times New Roman"), 13, true);
    }
}

void f_Quick::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        emit ScreenKey(event->key());
    }
    host::Form::keyPressEvent(event);
}
