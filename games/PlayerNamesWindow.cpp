#include "games/PlayerNamesWindow.h"

#include "games/NameValidator.h"
#include "games/PlayerName.h"
#include "host/ProgramFolder.h"
#include "host/Units.h"

#include <QKeyEvent>

f_Names::f_Names()
    : pX(new host::PictureArea(this)), pMin(new host::PictureArea(this)),
      pCont(new host::PictureArea(this)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
    SetFormFont(QStringLiteral("Times New Roman"), 20);
    for (int k = 0; k < kMostPlayers; ++k) {
        auto* box = new host::TextBox(this, games::kMaxNameLength);
        box->setFont(host::MakeFont(QStringLiteral("Times New Roman"), 18));
        box->setValidator(new games::StorableNameValidator(box));
        box->setAccessibleName(QStringLiteral("Name of player %1").arg(k + 1));
        box->hide();
        mNameBoxes[k] = box;
    }
    pCont->SetButtonName(QStringLiteral("Continue"));
}

host::TextBox* f_Names::NameBox(int player) const {
    return player >= 1 && player <= kMostPlayers ? mNameBoxes[player - 1] : nullptr;
}

void f_Names::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        emit ScreenKey(event->key());
    }
    host::Form::keyPressEvent(event);
}
