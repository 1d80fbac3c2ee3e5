#pragma once

#include "games/HighScoreTable.h"
#include "games/HighScoresWindow.h"
#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QObject>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class c_High;

// The end of a game: the final scores (SetAndShowScores) and the high-score table of the game's
// file (Check for one player, MultiCheck for several), each shown until Continue or close. A
// controller serves one call; the game reads ExitProgram afterwards.
class c_hMulti : public QObject {
    Q_OBJECT

public:
    c_hMulti();
    ~c_hMulti() override;

    // Set when the window was closed with its close button: the program is to end.
    bool ExitProgram = false;

    // The high-score file; "H1.dat" in the user's folder (host::UserDataFolder) unless set.
    void FileName(const QString& path);

    // One player's score: a place in the table asks for the name; the table is shown, and
    // saved once the window is left.
    void Check(qint32 score);
    // The same for players 1 .. n of Scores (index 0 is not a player), in player order, each
    // compared with the table as the earlier ones left it. A player's name in Names (player 1
    // first) is the name box's first text.
    void MultiCheck(const QList<qint32>& scores, const QStringList& names = {});
    // The game's final scores, best first, each by its name in Names ("Player n" where none);
    // the file is not touched.
    void SetAndShowScores(const QList<qint32>& scores, const QStringList& names = {});

private:
    struct Row {
        QString text;
        QString score;
        bool isNew = false;
    };

    void LoadScores();
    void SaveScores();
    void Place(qint32 score, const QString& prompt, const QString& suggested = QString());
    void ShowScores();
    void DrawTable(const QString& title, const QList<Row>& rows);
    void WaitUntilLeft();

    void bCont_Clicked();
    void mWindow_ScreenKey(int key);
    void bX_Clicked();

    QString mFileName;
    games::HighScoreTable mTable;
    std::unique_ptr<f_HighMulti> mWindow;
    std::unique_ptr<c_High> mNameDialog;
    c_SurfButton bCont;
    ui::ScreenFrame mFrame;
};
