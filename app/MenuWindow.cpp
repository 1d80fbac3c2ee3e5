#include "app/MenuWindow.h"

#include "host/ProgramFolder.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"

#include <QEvent>
#include <QKeyEvent>

using ui::RGB;

namespace app {

QString CreditsText() {
    return QStringLiteral("Programming by the Quizotune developers, Graphics by quizotune-artgen");
}

} // namespace app

f_Menu::f_Menu()
    : pSingle(new host::PictureArea(this)), pMulti(new host::PictureArea(this)),
      pEditor(new host::PictureArea(this)), pX(new host::PictureArea(this)),
      pMin(new host::PictureArea(this)), PChoice1(new host::PictureArea(this)),
      pChoice2(new host::PictureArea(this)), pChoice3(new host::PictureArea(this)),
      lPlayers(new host::Label(this, QStringLiteral("Players:"))),
      cPlayers(new host::DropDownList(this)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
    SetFormFont(QStringLiteral("Times New Roman"), 8.25, false, true);
    for (host::PictureArea* choice : {PChoice1, pChoice2, pChoice3}) {
        choice->SetAreaFont(QStringLiteral("Times New Roman"), 14.25);
        choice->hide();
    }
    lPlayers->SetLabelFont(QStringLiteral("Times New Roman"), 18, true);
    lPlayers->SetForeColor(qRgb(255, 255, 255));
    lPlayers->adjustSize();
    lPlayers->hide();
    cPlayers->setFont(host::MakeFont(QStringLiteral("Times New Roman"), 14.25));
    for (int count = 2; count <= 8; ++count) {
        cPlayers->addItem(QString::number(count));
    }
    cPlayers->setCurrentIndex(0);
    cPlayers->adjustSize();
    // Low enough to end at 200, where "Normal Play" begins.
    cPlayers->setFixedHeight(25);
    cPlayers->hide();
    // The count is picked from the list or with the digit keys the menu hears; keys on the box
    // itself (and the wheel) never change it, and it never takes the focus from the menu.
    cPlayers->setFocusPolicy(Qt::NoFocus);
    cPlayers->installEventFilter(this);
    pSingle->SetButtonName(QStringLiteral("Single player"));
    pMulti->SetButtonName(QStringLiteral("Several players"));
    pEditor->SetButtonName(QStringLiteral("Playlist editor"));
}

void f_Menu::DrawBy() {
    const QString credits = app::CreditsText();
    ApiDraw::BeginDraw(HDC(), ApiDraw::PenSolid, RGB(255, 0, 0), 1, ui::kBlack,
                       ApiDraw::Transparent);
    // Lighter than the lavender it began with (4 : 1 in its small italic letters).
    ApiDraw::DrawShadowText(credits, RGB(175, 175, 245), ui::kBlack, 400 - TextWidth(credits) / 2.0,
                            73, 1);
    ApiDraw::EndDraw();
}

bool f_Menu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cPlayers) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            // True stops the event here; mouse clicks are not filtered and still reach the box.
            return true;
        default:
            break;
        }
    }
    return host::Form::eventFilter(watched, event);
}

void f_Menu::keyPressEvent(QKeyEvent* event) {
    emit MenuKey(event->key(), event->modifiers());
    host::Form::keyPressEvent(event);
}

bool f_Menu::focusNextPrevChild(bool) {
    return false;
}
