#pragma once

#include "games/AnswerClock.h"
#include "games/SongDraw.h"
#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "ui/ScreenFrame.h"
#include "ui/SurfButton.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class f_Multi;

namespace games {

// What the multiple-choice game and the betting game share: the game window with its buttons,
// the playlist of the game, the run of six rounds in which every player has a turn, the
// question round (Play, the four choices, the answer timer), the result screens, Continue and
// the final scores with the high-score check. Each game plays its own turn.
class QuizGame : public QObject {
    Q_OBJECT

public:
    // True when the user closed a screen of the game: the program is to end.
    bool ExitProgram = false;
    // 1 for a single player, up to 8 taking turns; set before Run.
    qint16 Players = 1;
    // The players' names, player 1 first; one not named here is "Player n". Set before Run.
    QStringList Names;

    ~QuizGame() override;

    // Plays a whole game; returns when it is over or the user asked to end, with the played
    // flags of the songs drawn written back into the playlist file.
    void Run();

protected:
    struct Rules {
        bool offersHint;
        // "H1.dat" or "H2.dat" in the user's folder.
        const char* highScoreFile;
    };
    explicit QuizGame(const Rules& rules);

    // One player's turn; false when the user closed the window during it.
    virtual bool PlayTurn() = 0;

    f_Multi& Window() const { return *mWindow; }

    // The turn's song: the screen cleared, the song mDraw gives opened at a random point that
    // leaves 25 seconds; playback does not start yet. False when the list is out of songs,
    // and PlayTurn returns false.
    bool PrepareSong();
    // The loading notice gives way to the game window.
    void ShowScreen();
    // Round, score and player at the top and bottom of the screen.
    void DrawTurnHeader();
    // Four choices with one right title; the buttons repainted.
    void PrepareQuestion();
    // The answer time from Play on runs out after Seconds (0 or less: never), which pauses the
    // clip; the turn sets it before the question.
    void SetAnswerLimit(int seconds) { mAnswerClock.SetLimit(seconds); }
    // Shows Play and the question, then waits for an answer; false when the window was closed.
    bool WaitForAnswer();
    // Stops the timer and takes the question off the screen. A clip that the time limit paused
    // plays on under the result.
    void EndAnswer();
    // The answer time, as the display last showed it.
    float AnswerSeconds() const { return mAnswerClock.Elapsed(); }
    // The right or wrong result for the answer given; a right one adds Points to the score.
    void ShowResult(qint32 points);
    // Shows Continue and waits for it; false when the window was closed.
    bool WaitForContinue();
    // Waits until a choice button (1..4) is pressed or the window closes; the choice or 0.
    int WaitForChoice();

    void ShowChoice(int k);
    void ShowChoices();
    void HideChoice(int k);
    void HideChoices();
    void SetChoiceCaption(int k, const QString& text);

    c_SurfButton* ChoiceButton(int k);

    QList<qint32> mScores;
    qint16 mPlayer = 1;
    qint16 mRound = 1;
    qint16 mRounds = 6;
    qint16 mClicked = 0;
    qint16 mCorrect = 0;

private:
    void SetupQuestion();
    QString TitleOf(const QByteArray& path);
    void PlaceAreas();
    void RefreshButtons();
    // Reads the playlist; the message that refuses it, or empty when it can be played.
    QString PlaylistRefusal(const QString& path);
    // The rounds and turns; false when the user closed the window or the songs ran out.
    bool PlayRounds();
    // The game ends for want of songs that play: says so, and shows the scores of what was
    // asked (none asked: back to the menu with the list untouched).
    void EndForWantOfSongs();
    void ShowFinalScores();

    void bChoice1_Clicked() { mClicked = 1; }
    void bChoice2_Clicked() { mClicked = 2; }
    void bChoice3_Clicked() { mClicked = 3; }
    void bChoice4_Clicked() { mClicked = 4; }
    void bCont_Clicked() { mClicked = 99; }
    void bPlay_Clicked();
    void bHint_Clicked();
    void bX_Clicked();
    void window_Key(int key);
    void window_TimeWanted();

    Rules mRules;
    std::unique_ptr<f_Multi> mWindow;
    ui::ScreenFrame mFrame;
    c_SurfButton bPlay;
    c_SurfButton bHint;
    c_SurfButton bCont;
    c_SurfButton bChoice1;
    c_SurfButton bChoice2;
    c_SurfButton bChoice3;
    c_SurfButton bChoice4;
    c_ID3 mTag;
    AnswerClock mAnswerClock;
    QByteArray mSong;
    SongDraw mDraw;
    // Bound to the playlist file; Run writes the played flags back at the game's end.
    c_M3U mPlaylist;
};

} // namespace games
