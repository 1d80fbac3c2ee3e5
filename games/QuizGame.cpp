#include "games/QuizGame.h"

#include "chooser/SongSourceChooser.h"
#include "games/GameKeys.h"
#include "games/GameRules.h"
#include "games/GameScreen.h"
#include "games/HighScores.h"
#include "games/PlayerName.h"
#include "games/ResultScreens.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "host/PictureArea.h"
#include "host/Random.h"
#include "host/Rounding.h"
#include "host/UserData.h"
#include "host/WindowTimer.h"
#include "media/SharedObjects.h"
#include "media/SongPath.h"

#include <QHash>

#include <cmath>

namespace games {

QuizGame::QuizGame(const Rules& rules) : mRules(rules), mWindow(std::make_unique<f_Multi>()) {
    host::LoadNotice().ShowNotice();
    f_Multi& screen = Window();
    mRounds = kRoundsPerGame;
    mRound = 1;
    screen.SetClientSize(800, 600);
    screen.ClearBackground();
    host::DoEvents();

    mFrame.Create(screen, *screen.pX, screen.pMin);
    bPlay.Create(*screen.pPlay, QStringLiteral("\\Images\\bPlayBig.bmp"), QString());
    bHint.Create(*screen.pHint, QStringLiteral("\\Images\\bHint.bmp"), HintCaption());
    bChoice1.Create(*screen.PChoice1, QStringLiteral("Images\\BGeneric.bmp"),
                    QStringLiteral("Choice1"));
    bChoice2.Clone(*screen.pChoice2, bChoice1, QStringLiteral("Choice2"));
    bChoice3.Clone(*screen.pChoice3, bChoice1, QStringLiteral("Choice3"));
    bChoice4.Clone(*screen.pChoice4, bChoice1, QStringLiteral("Choice4"));
    bCont.Create(*screen.pCont, QStringLiteral("Images\\BCont.bmp"), QString());
    PlaceAreas();
    screen.pCont->hide();
    screen.pHint->hide();
    screen.pPlay->hide();

    // The close button, Alt+F4 and the window manager's close.
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &QuizGame::bX_Clicked);
    connect(&bPlay, &c_SurfButton::Clicked, this, &QuizGame::bPlay_Clicked);
    connect(&bHint, &c_SurfButton::Clicked, this, &QuizGame::bHint_Clicked);
    connect(&bCont, &c_SurfButton::Clicked, this, &QuizGame::bCont_Clicked);
    connect(&bChoice1, &c_SurfButton::Clicked, this, &QuizGame::bChoice1_Clicked);
    connect(&bChoice2, &c_SurfButton::Clicked, this, &QuizGame::bChoice2_Clicked);
    connect(&bChoice3, &c_SurfButton::Clicked, this, &QuizGame::bChoice3_Clicked);
    connect(&bChoice4, &c_SurfButton::Clicked, this, &QuizGame::bChoice4_Clicked);
    connect(&screen, &f_Multi::GameKey, this, &QuizGame::window_Key);
    connect(&screen, &f_Multi::TimeWanted, this, &QuizGame::window_TimeWanted);
}

QuizGame::~QuizGame() = default;

void QuizGame::PlaceAreas() {
    f_Multi& screen = Window();
    const int width = screen.width();
    const int height = screen.height();
    const auto centred = [](int whole, int part) {
        return host::RoundToInt(whole / 2.0 - part / 2.0);
    };
    screen.pPlay->move(centred(width, screen.pPlay->width()),
                       centred(height, screen.pPlay->height()));
    screen.pHint->move(width - 10 - screen.pHint->width(), height - screen.pHint->height() - 10);
    screen.PChoice1->move(centred(width, screen.PChoice1->width()), 220);
    for (int k = 2; k <= 4; ++k) {
        const host::PictureArea* above = screen.ChoiceArea(k - 1);
        screen.ChoiceArea(k)->move(screen.PChoice1->x(), above->y() + above->height() + 4);
    }
    screen.pTimer->move(400, 85);
    screen.pCont->move(centred(width, screen.pCont->width()), height - screen.pCont->height() - 10);
}

void QuizGame::Run() {
    mScores = QList<qint32>(Players + 1, 0);
    QString path;
    {
        c_Quick chooser;
        path = chooser.GetM3U();
        ExitProgram = chooser.ExitProgram;
    }
    if (ExitProgram) {
        return;
    }
    const QString refusal = PlaylistRefusal(path);
    if (!refusal.isEmpty()) {
        // Nothing was played: the list is not written back.
        mPlaylist.ForgetFileName();
        host::LoadNotice().hide();
        host::MsgBox(refusal, host::vbInformation);
        return;
    }
    if (gAudio().SoundMissing()) {
        // Rounds the player cannot hear are no game; said once, and then played as asked.
        host::LoadNotice().hide();
        host::MsgBox(QStringLiteral("No sound output was found; the clips will be silent."),
                     host::vbInformation);
    }
    mPlaylist.RandomizeList();
    if (PlayRounds()) {
        ShowFinalScores();
    } else if (mDraw.OutOfSongs()) {
        EndForWantOfSongs();
    }
    if (mDraw.Questions() > 0) {
        // Finished or closed: the songs drawn stay marked for the next game.
        mPlaylist.WriteBack();
    } else {
        // Nothing was asked: the list is not written back, as a refused one is not.
        mPlaylist.ForgetFileName();
    }
}

bool QuizGame::PlayRounds() {
    for (mRound = 1; mRound <= mRounds; ++mRound) {
        for (mPlayer = 1; mPlayer <= Players; ++mPlayer) {
            if (!PlayTurn()) {
                return false;
            }
        }
    }
    return true;
}

void QuizGame::EndForWantOfSongs() {
    host::LoadNotice().hide();
    const int playable = mDraw.Asked();
    const QString found =
        playable == 0   ? QStringLiteral("none of this playlist's songs plays")
        : playable == 1 ? QStringLiteral("only 1 of this playlist's songs plays")
                        : QStringLiteral("only %1 of this playlist's songs play").arg(playable);
    host::MsgBox(QStringLiteral("Quizotune requires at least %1 songs that play in a playlist; %2.")
                     .arg(kMinimumSongs)
                     .arg(found),
                 host::vbInformation);
    if (mDraw.Questions() == 0) {
        Window().hide();
        return;
    }
    ShowFinalScores();
}

QString QuizGame::PlaylistRefusal(const QString& path) {
    if (path.isEmpty()) {
        return QStringLiteral("Quizotune requires a playlist to play.");
    }
    if (!mPlaylist.ReadFile(path) || mPlaylist.Count() < kMinimumSongs) {
        return QStringLiteral("Quizotune Requires atleast 10 songs in a playlist.");
    }
    if (!HasDistinctSongs(mPlaylist)) {
        // The wrong titles of a question come from other songs; a list of the same few files
        // cannot give four, so it is refused rather than drawing forever.
        return QStringLiteral("Quizotune requires at least 5 different songs in a playlist, so "
                              "that every question can offer four wrong titles.");
    }
    return QString();
}

void QuizGame::ShowFinalScores() {
    Window().hide();
    // The last song plays on under the scores, fading out so that the room can talk.
    gAudio().FadeAway(kFinalFadeSeconds);
    {
        c_hMulti scores;
        scores.SetAndShowScores(mScores, Names);
        if (scores.ExitProgram) {
            // Closed on the final scores: the high-score table is left as it was.
            ExitProgram = true;
            return;
        }
    }
    c_hMulti table;
    if (mRules.highScoreFile) {
        table.FileName(host::UserDataFile(QLatin1String(mRules.highScoreFile)));
    }
    if (Players == 1) {
        table.Check(mScores[1]);
    } else {
        table.MultiCheck(mScores, Names);
    }
    ExitProgram = table.ExitProgram;
}

bool QuizGame::PrepareSong() {
    Window().ClearBackground();
    Window().SetFontSize(24);
    const QByteArray song = mDraw.Next(
        mPlaylist, [](const QByteArray& drawn) { return gAudio().OpenFileNative(drawn) != 0; });
    if (song.isEmpty()) {
        return false;
    }
    mSong = song;
    if (gAudio().Length() > kClipSeconds) {
        gAudio().SeekToClip(ClipStart(gAudio().Length(), host::SharedRandom()), kClipSeconds);
    }
    return true;
}

void QuizGame::ShowScreen() {
    // The bet comes before the question's buttons are drawn; close and minimise must show.
    mFrame.Refresh();
    host::LoadNotice().hide();
    Window().show();
    Window().activateWindow();
}

void QuizGame::DrawTurnHeader() {
    f_Multi& screen = Window();
    screen.DrawRound(QString::number(mRound), QString::number(mRounds));
    screen.DrawScore(QString::number(mScores[mPlayer]));
    if (Players == 1) {
        screen.DrawSinglePlayer();
    } else {
        screen.DrawPlayer(mPlayer);
        // The line at the bottom is small for a room: the name shows large at the top too.
        screen.DrawTurnLabel(PlayerNameOf(Names, mPlayer));
    }
}

void QuizGame::PrepareQuestion() {
    HideChoices();
    SetupQuestion();
    mFrame.Refresh();
    bPlay.Refresh(c_SurfButton::Repaint);
    bHint.Refresh(c_SurfButton::Repaint);
    host::DoEvents();
}

void QuizGame::SetupQuestion() {
    host::Randomize();
    // The draw reads the titles it compares; the captions take them from there, so each tag is
    // read once a question.
    QHash<QByteArray, QString> titles;
    const auto titleRead = [this, &titles](const QByteArray& path) {
        auto known = titles.constFind(path);
        return known != titles.constEnd() ? *known : *titles.insert(path, TitleOf(path));
    };
    const std::array<int, 4> wrong =
        DrawWrongSongs(mPlaylist, mSong, host::SharedRandom(), titleRead);
    for (int k = 1; k <= 4; ++k) {
        SetChoiceCaption(k, titleRead(mPlaylist.NativeFileName(wrong[std::size_t(k - 1)])));
    }
    mCorrect = qint16(DrawCorrectChoice(host::SharedRandom()));
    // Read last, so that mTag holds the right title for the result screen.
    SetChoiceCaption(mCorrect + 1, TitleOf(mSong));
    for (int k = 1; k <= 4; ++k) {
        ChoiceButton(k)->Refresh(c_SurfButton::Repaint);
    }
}

QString QuizGame::TitleOf(const QByteArray& path) {
    mTag.GetIdTagNative(path);
    if (mTag.Title.isEmpty()) {
        mTag.Title = c_ID3::TitleFromFileName(media::PathText(path));
    }
    return mTag.Title;
}

bool QuizGame::WaitForAnswer() {
    f_Multi& screen = Window();
    DrawTurnHeader();
    screen.pPlay->show();
    screen.AskQuestion(QStringLiteral("What is the Title of this Song?"));
    screen.update();
    mClicked = 0;
    host::WaitUntil([this] { return !Window().isVisible() || mClicked != 0; });
    return !ExitProgram;
}

int QuizGame::WaitForChoice() {
    mClicked = 0;
    host::WaitUntil([this] { return !Window().isVisible() || (mClicked >= 1 && mClicked <= 4); });
    return mClicked;
}

void QuizGame::EndAnswer() {
    f_Multi& screen = Window();
    if (mAnswerClock.RanOut()) {
        // The time ran out and paused the clip: the song plays on under the result.
        gAudio().PausePlay();
    }
    mAnswerClock.Stop();
    screen.Timer1->SetEnabled(false);
    screen.pHint->hide();
    HideChoices();
    screen.pTimer->hide();
    screen.ClearBackground();
}

void QuizGame::ShowResult(qint32 points) {
    if (mClicked == mCorrect + 1) {
        mScores[mPlayer] += points;
        const int wholeSeconds = int(std::floor(AnswerSeconds()));
        ShowRightAnswer(Window(), Players, mPlayer, wholeSeconds, points);
    } else {
        ShowWrongAnswer(Window(), host::SharedRandom(), Players, mPlayer, mTag.Title);
    }
}

bool QuizGame::WaitForContinue() {
    Window().pCont->show();
    bCont.Refresh(c_SurfButton::Repaint);
    mClicked = 0;
    host::WaitUntil([this] { return !Window().isVisible() || mClicked == 99; });
    Window().pCont->hide();
    return !ExitProgram;
}

c_SurfButton* QuizGame::ChoiceButton(int k) {
    switch (k) {
    case 1:
        return &bChoice1;
    case 2:
        return &bChoice2;
    case 3:
        return &bChoice3;
    case 4:
        return &bChoice4;
    default:
        return nullptr;
    }
}

void QuizGame::ShowChoice(int k) {
    if (host::PictureArea* area = Window().ChoiceArea(k)) {
        area->show();
        ChoiceButton(k)->Refresh(c_SurfButton::Repaint);
    }
}

void QuizGame::ShowChoices() {
    for (int k = 1; k <= 4; ++k) {
        ShowChoice(k);
    }
}

void QuizGame::HideChoice(int k) {
    if (host::PictureArea* area = Window().ChoiceArea(k)) {
        area->hide();
    }
}

void QuizGame::HideChoices() {
    for (int k = 1; k <= 4; ++k) {
        HideChoice(k);
    }
}

void QuizGame::SetChoiceCaption(int k, const QString& text) {
    if (c_SurfButton* button = ChoiceButton(k)) {
        button->SetCaption(text);
        // The caption is only painted; screen readers (and tests) read it from the area.
        Window().ChoiceArea(k)->setAccessibleName(text);
    }
}

void QuizGame::bPlay_Clicked() {
    f_Multi& screen = Window();
    screen.pPlay->hide();
    if (mRules.offersHint) {
        screen.pHint->show();
    }
    ShowChoices();
    bHint.Refresh(c_SurfButton::Repaint);
    // The clock waits for the clip to be heard: a sound output that starts late costs no
    // points, and a bet's seconds are seconds of music. Only a bet's clip is cut.
    mAnswerClock.Arm(gAudio().Position());
    gAudio().LimitClip(mAnswerClock.Limit());
    screen.InitTimer();
    gAudio().Play();
}

void QuizGame::bHint_Clicked() {
    host::Randomize();
    Window().pHint->hide();
    const auto [first, second] = DrawHintChoices(mCorrect, host::SharedRandom());
    HideChoice(first + 1);
    HideChoice(second + 1);
    mScores[mPlayer] = std::max(0, mScores[mPlayer] - kHintCost);
}

void QuizGame::bX_Clicked() {
    ExitProgram = true;
    Window().hide();
}

void QuizGame::window_TimeWanted() {
    mAnswerClock.Hear(gAudio().Position());
    if (mAnswerClock.Poll()) {
        // The time limit ran out: the clip stops there, and so does the display.
        Window().Timer1->SetEnabled(false);
        gAudio().PausePlay();
    }
    Window().ShowTime(mAnswerClock.Elapsed());
}

void QuizGame::window_Key(int key) {
    const f_Multi& screen = Window();
    ShownButtons shown;
    for (int k = 1; k <= 4; ++k) {
        shown.choices[k - 1] = screen.ChoiceArea(k)->isVisible();
    }
    shown.play = screen.pPlay->isVisible();
    shown.cont = screen.pCont->isVisible();
    shown.hint = screen.pHint->isVisible();
    // In the order of GameButton.
    c_SurfButton* const buttons[] = {nullptr,   &bChoice1, &bChoice2, &bChoice3,
                                     &bChoice4, &bPlay,    &bCont,    &bHint};
    if (c_SurfButton* pressed = buttons[int(ButtonForKey(key, shown))]) {
        pressed->Click();
    }
}

} // namespace games
