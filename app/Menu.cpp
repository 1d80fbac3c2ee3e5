#include "app/Menu.h"

#include "app/MenuKeys.h"
#include "app/MenuWindow.h"
#include "host/EventPump.h"
#include "host/LoadingNotice.h"
#include "host/Rounding.h"
#include "media/SharedObjects.h"
#include "ui/ApiDraw.h"
#include "ui/Surface.h"

#include <QRegularExpression>

#include <algorithm>

namespace app {

qint16 PlayerCount(const QString& text) {
    // The number the text starts with, as a person reads "5" or " 5 players"; none counts 0.
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    const double value = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
    // The clamp works on the wide integer before the cast: 65541 cast first would wrap to 5, but
    // here it gives 8. Text without a number counts 0 and gives 2.
    return qint16(std::clamp<long long>(host::RoundHalfEven(value), 2, 8));
}

} // namespace app

namespace {

constexpr int kSlideTop = 100;
constexpr int kChoicesTop = 200; // "Normal Play"
constexpr int kSlideMilliseconds = 200;

} // namespace

c_Menu::c_Menu() : mFrm(std::make_unique<f_Menu>()) {
    host::LoadNotice().ShowNotice();
    host::DoEvents();

    f_Menu& frm = *mFrm;
    frm.SetClientSize(800, 600);
    mFrame.Create(frm, *frm.pX, frm.pMin);
    mFrame.LoadBackground(QStringLiteral("Images\\Back.bmp"));

    bSingle.Create(*frm.pSingle, QStringLiteral("Images\\bSingle.bmp"), QString());
    bMulti.Create(*frm.pMulti, QStringLiteral("Images\\bMulti.bmp"), QString());
    bEditor.Create(*frm.pEditor, QStringLiteral("Images\\bEditor.bmp"), QString());

    frm.pSingle->move(400 - frm.pSingle->width() / 2, 220);
    frm.pMulti->move(frm.pSingle->x(), 300);
    frm.pEditor->move(400 - frm.pEditor->width() / 2, 600 - frm.pEditor->height() - 10);
    // Measured in the window's own small font, so the label starts a little left of centre.
    const QString players = QStringLiteral("Players:");
    // The label's bottom, below the descenders of "Players:", rests on "Normal Play" at 200;
    // at the count box's top the button would cut them off.
    frm.lPlayers->move(380 - frm.TextWidth(players) / 2, kChoicesTop - frm.lPlayers->height());
    frm.cPlayers->move(frm.lPlayers->x() + frm.lPlayers->width(), 175);

    connect(&bSingle, &c_SurfButton::Clicked, this, &c_Menu::bSingle_Clicked);
    connect(&bMulti, &c_SurfButton::Clicked, this, &c_Menu::bMulti_Clicked);
    connect(&bEditor, &c_SurfButton::Clicked, this, &c_Menu::bEditor_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_Menu::bX_Clicked);
    connect(&bChoice1, &c_PicButton::Clicked, this, &c_Menu::bChoice1_Clicked);
    connect(&bChoice2, &c_PicButton::Clicked, this, &c_Menu::bChoice2_Clicked);
    connect(&bChoice3, &c_PicButton::Clicked, this, &c_Menu::bChoice3_Clicked);
    connect(&frm, &f_Menu::MenuKey, this, &c_Menu::frm_MenuKey);

    host::LoadNotice().hide();
}

c_Menu::~c_Menu() = default;

QString c_Menu::Choose() {
    Players = -1;
    mExit = false;
    f_Menu& frm = *mFrm;
    frm.DrawBy();
    for (c_SurfButton* button : {&bSingle, &bMulti, &bEditor}) {
        button->Refresh(c_SurfButton::Repaint);
    }
    mFrame.Refresh();
    host::DoEvents();
    frm.show();
    host::DoEvents();
    host::WaitUntil([&frm] { return !frm.isVisible(); });
    return mExit ? QStringLiteral("Exit") : mMode;
}

void c_Menu::bSingle_Clicked() {
    Players = 1;
    OfferGames(bSingle, false);
}

void c_Menu::bMulti_Clicked() {
    Players = 2;
    OfferGames(bMulti, true);
}

void c_Menu::frm_MenuKey(int key, Qt::KeyboardModifiers modifiers) {
    if (mSliding || !mFrm->isVisible()) {
        return;
    }
    const app::MenuKeyAction action = app::MenuKey(key, modifiers & Qt::ShiftModifier, mFocus,
                                                   ShownButtonCount(), mFrm->cPlayers->isVisible());
    switch (action.kind) {
    case app::MenuKeyAction::Focus:
        SetFocus(action.value);
        break;
    case app::MenuKeyAction::Press:
        PressShown(action.value);
        break;
    case app::MenuKeyAction::Count:
        mFrm->cPlayers->setCurrentIndex(mFrm->cPlayers->findText(QString::number(action.value)));
        break;
    case app::MenuKeyAction::None:
        break;
    }
}

void c_Menu::SetFocus(int focus) {
    if (mOffered) {
        c_PicButton* buttons[] = {&bChoice1, &bChoice2, &bChoice3};
        for (int i = 0; i < 3; ++i) {
            buttons[i]->ShowFocus(i == focus);
        }
    } else {
        c_SurfButton* buttons[] = {&bSingle, &bMulti, &bEditor};
        for (int i = 0; i < 3; ++i) {
            buttons[i]->Refresh(i == focus ? c_SurfButton::Hover : c_SurfButton::Normal);
        }
    }
    mFocus = focus;
}

void c_Menu::PressShown(int index) {
    if (mOffered) {
        c_PicButton* buttons[] = {&bChoice1, &bChoice2, &bChoice3};
        buttons[index]->Click();
    } else {
        c_SurfButton* buttons[] = {&bSingle, &bMulti, &bEditor};
        if (!buttons[index]->Frozen()) {
            buttons[index]->Click();
        }
    }
}

void c_Menu::OfferGames(c_SurfButton& clicked, bool severalPlayers) {
    f_Menu& frm = *mFrm;
    mSliding = true;
    // Played by keys, the focus goes on to the first game.
    const bool byKeys = mFocus >= 0;
    mFocus = -1;
    // Neither button may start a second slide while this one lets events run.
    bSingle.SetFrozen(true);
    bMulti.SetFrozen(true);
    host::DoEvents();
    frm.pSingle->hide();
    frm.pMulti->hide();
    frm.pEditor->hide();

    const host::PictureArea& area = &clicked == &bSingle ? *frm.pSingle : *frm.pMulti;
    const int x = area.x();
    const int y = area.y();
    const int w = area.width();
    const int h = area.height();
    c_Surface& surf = clicked.Surf();
    if (surf.Count() < 3) {
        surf.CreateSurface(frm.HDC(), w, h, QString()); // the slide's save buffer
    }
    ApiDraw::SlideSprite(frm.HDC(), x, y, x, kSlideTop, w, h, surf.HDC(0), 0, h, surf.HDC(1), 0, h,
                         kSlideMilliseconds, surf.HDC(2), 0, 0, true);

    if (severalPlayers) {
        frm.lPlayers->show();
        frm.cPlayers->show();
    }
    frm.PChoice1->setGeometry(200, kChoicesTop, 400, 50);
    frm.pChoice2->setGeometry(frm.PChoice1->x(), frm.PChoice1->y() + frm.PChoice1->height() + 10,
                              400, 50);
    frm.pChoice3->setGeometry(frm.PChoice1->x() + 100,
                              frm.pChoice2->y() + frm.pChoice2->height() + 60, 200, 50);
    bChoice1.Create(*frm.PChoice1, QStringLiteral("Normal Play"));
    bChoice2.Create(*frm.pChoice2, QStringLiteral("Betting"));
    bChoice3.Create(*frm.pChoice3, QStringLiteral("Back"));
    frm.PChoice1->show();
    frm.pChoice2->show();
    frm.pChoice3->show();
    bChoice1.SetColors(c_PicButton::Blue, true);
    bChoice2.SetColors(c_PicButton::Blue, true);
    bChoice3.SetColors(c_PicButton::Red, true);
    mOffered = true;
    mSliding = false;
    SetFocus(byKeys ? 0 : -1);
}

void c_Menu::ChooseGame(const QString& mode) {
    if (Players == 1) {
        mMode = mode;
        mFrm->hide();
    } else if (Players == 2) {
        mMode = mode;
        Players = app::PlayerCount(mFrm->cPlayers->currentText());
        mFrm->hide();
    }
}

void c_Menu::bChoice1_Clicked() {
    ChooseGame(QStringLiteral("MultipleChoice"));
}

void c_Menu::bChoice2_Clicked() {
    ChooseGame(QStringLiteral("Betting"));
}

void c_Menu::bChoice3_Clicked() {
    f_Menu& frm = *mFrm;
    bSingle.SetFrozen(false);
    bMulti.SetFrozen(false);
    bEditor.SetFrozen(false);
    const bool byKeys = mFocus >= 0;
    mOffered = false;
    mFocus = -1;
    for (QWidget* control : std::initializer_list<QWidget*>{
             frm.PChoice1, frm.pChoice2, frm.pChoice3, frm.lPlayers, frm.cPlayers}) {
        control->hide();
    }
    // Wipes the slid picture; the credits line above 90 stays.
    ApiDraw::BitBlt(frm.HDC(), 0, 90, 800, 540, gBackground().HDC(0), 0, 90, ApiDraw::SRCCOPY);
    frm.pSingle->show();
    frm.pMulti->show();
    frm.pEditor->show();
    SetFocus(byKeys ? 0 : -1);
    frm.ShowImage();
}

void c_Menu::bEditor_Clicked() {
    Players = 99;
    mMode = QStringLiteral("Editor");
    mFrm->hide();
}

void c_Menu::bX_Clicked() {
    mExit = true;
    mFrm->hide();
}
