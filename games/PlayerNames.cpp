#include "games/PlayerNames.h"

#include "games/OutlinedText.h"
#include "games/PlayerName.h"
#include "host/EventPump.h"
#include "media/SharedObjects.h"
#include "ui/ApiDraw.h"

#include <algorithm>

namespace {

constexpr int kBoxLeft = 300;
constexpr int kBoxWidth = 260;
constexpr int kBoxHeight = 34;
constexpr int kFirstBoxTop = 165;
constexpr int kBoxStep = 44;

int BoxTop(int player) {
    return kFirstBoxTop + kBoxStep * (player - 1);
}

} // namespace

c_Names::c_Names() : mWindow(std::make_unique<f_Names>()) {
    f_Names& window = *mWindow;
    window.SetClientSize(800, 600);
    mFrame.Create(window, *window.pX, window.pMin);
    bCont.Create(*window.pCont, QStringLiteral("Images\\BCont.bmp"), QString());
    window.pCont->move((window.width() - window.pCont->width()) / 2,
                       window.height() - window.pCont->height() - 10);
    for (int player = 1; player <= f_Names::kMostPlayers; ++player) {
        window.NameBox(player)->setGeometry(kBoxLeft, BoxTop(player), kBoxWidth, kBoxHeight);
    }
    connect(&bCont, &c_SurfButton::Clicked, this, &c_Names::bCont_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_Names::bX_Clicked);
    connect(&window, &f_Names::ScreenKey, this, &c_Names::mWindow_ScreenKey);
}

c_Names::~c_Names() = default;

QStringList c_Names::GetNames(int players) {
    f_Names& window = *mWindow;
    mPlayers = std::clamp(players, 1, int(f_Names::kMostPlayers));
    Back = false;
    for (int player = 1; player <= f_Names::kMostPlayers; ++player) {
        host::TextBox* box = window.NameBox(player);
        box->setText(games::DefaultPlayerName(player));
        box->setVisible(player <= mPlayers);
    }
    DrawScreen();
    window.show();
    window.raise();
    window.activateWindow();
    FocusBox(1);
    host::WaitUntil([&window] { return !window.isVisible(); });
    if (Back) {
        return {};
    }
    QStringList names;
    for (int player = 1; player <= mPlayers; ++player) {
        names << games::PlayerNameFromEntry(window.NameBox(player)->text(), player);
    }
    return names;
}

void c_Names::DrawScreen() {
    f_Names& window = *mWindow;
    mFrame.CopyBackground(gBackground());
    ApiDraw::BeginDraw(window.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kBlack,
                       ApiDraw::Transparent);
    const QString title = QStringLiteral("Who is playing?");
    window.SetFormFont(QStringLiteral("Times New Roman"), 36, true);
    games::DrawOutlinedText(title, ui::kWhite, 400 - window.TextWidth(title) / 2.0, 95);
    window.SetFormFont(QStringLiteral("Times New Roman"), 20);
    for (int player = 1; player <= mPlayers; ++player) {
        // The player's number before the box, which may hold any name.
        const QString number = QStringLiteral("%1.").arg(player);
        games::DrawOutlinedText(number, ui::RGB(250, 250, 0),
                                kBoxLeft - 12 - window.TextWidth(number), BoxTop(player));
    }
    ApiDraw::EndDraw();
    window.setAccessibleDescription(title);
    window.ShowImage();
    mFrame.Refresh();
    bCont.Refresh(c_SurfButton::Repaint);
}

void c_Names::FocusBox(int player) {
    host::TextBox* box = mWindow->NameBox(player);
    box->setFocus(Qt::TabFocusReason);
    // Typing replaces the name shown; the arrows keep it for a change.
    box->selectAll();
}

void c_Names::GoOn() {
    for (int player = 1; player < mPlayers; ++player) {
        if (mWindow->focusWidget() == mWindow->NameBox(player)) {
            FocusBox(player + 1);
            return;
        }
    }
    bCont.Click();
}

void c_Names::bCont_Clicked() {
    mWindow->hide();
}

void c_Names::bX_Clicked() {
    Back = true;
    mWindow->hide();
}

void c_Names::mWindow_ScreenKey(int key) {
    if (!mWindow->isVisible()) {
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GoOn();
        break;
    case Qt::Key_Escape:
        bX_Clicked();
        break;
    default:
        break;
    }
}
