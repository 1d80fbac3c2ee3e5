#pragma once

#include "ui/PicButton.h"
#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

class f_Menu;

// The main menu: single player, several players (with their count), the playlist editor, or
// the end. The mode loop makes one for every pass, calls Choose once and reads Players.
class c_Menu : public QObject {
    Q_OBJECT

public:
    // Builds the screen (hidden) behind the loading notice.
    c_Menu();
    ~c_Menu() override;

    // -1 until single (1) or several players (2) is clicked; the picked count once a game is
    // chosen with several players; 99 for the editor.
    qint16 Players = -1;

    // Shows the menu and answers the mode chosen: "MultipleChoice", "Betting", "Editor" or
    // "Exit" (close button).
    QString Choose();

    f_Menu& Frm() { return *mFrm; }

private:
    void bSingle_Clicked();
    void bMulti_Clicked();
    void bEditor_Clicked();
    void bX_Clicked();
    void bChoice1_Clicked();
    void bChoice2_Clicked();
    void bChoice3_Clicked();

    void frm_MenuKey(int key, Qt::KeyboardModifiers modifiers);
    // The focused button shows lit; -1 for none.
    void SetFocus(int focus);
    int ShownButtonCount() const { return 3; }
    void PressShown(int index);

    void OfferGames(c_SurfButton& clicked, bool severalPlayers);
    void ChooseGame(const QString& mode);

    std::unique_ptr<f_Menu> mFrm;
    c_SurfButton bSingle;
    c_SurfButton bMulti;
    c_SurfButton bEditor;
    ui::ScreenFrame mFrame;
    c_PicButton bChoice1;
    c_PicButton bChoice2;
    c_PicButton bChoice3;
    bool mExit = false;
    // The games are offered (Normal Play, Betting, Back) instead of the three modes.
    bool mOffered = false;
    bool mSliding = false;
    int mFocus = -1;
    QString mMode;
};

namespace app {

// The player count the count box's text stands for: its number rounded, at least 2 and at
// most 8 (the games take up to eight players).
qint16 PlayerCount(const QString& text);

} // namespace app
