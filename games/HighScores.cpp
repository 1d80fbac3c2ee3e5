#include "games/HighScores.h"

#include "games/GameKeys.h"
#include "games/HighScoreFile.h"
#include "games/NameEntry.h"
#include "games/OutlinedText.h"
#include "games/ScoreRanking.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/UserData.h"
#include "media/SharedObjects.h"
#include "ui/ApiDraw.h"
#include "ui/ButtonCaption.h"

#include <QDir>

using ui::RGB;

namespace {

// The row's text starts at 205 and the score at 500; the text's shadow and a gap keep clear.
constexpr int kNameLeft = 205;
constexpr int kScoreLeft = 500;
constexpr int kNameRoom = kScoreLeft - kNameLeft - 12;

// A new entry's name: lighter than the red it began with (250, 0, 50), which stayed under
// 4.5 : 1 even on the outline.
constexpr ui::Color kNewNameRed = RGB(255, 90, 110);

} // namespace

c_hMulti::c_hMulti()
    : mFileName(host::UserDataFile(QStringLiteral("H1.dat"))),
      mWindow(std::make_unique<f_HighMulti>()) {
    f_HighMulti& window = *mWindow;
    window.SetClientSize(800, 600);
    mFrame.Create(window, *window.pX, window.pMin);
    mFrame.CopyBackground(gBackground());

    bCont.Create(*window.pCont, QStringLiteral("Images\\bCont.bmp"), QString());
    window.pCont->move((window.width() - window.pCont->width()) / 2,
                       window.height() - window.pCont->height());
    mFrame.Refresh();
    bCont.Refresh(c_SurfButton::Repaint);

    connect(&bCont, &c_SurfButton::Clicked, this, &c_hMulti::bCont_Clicked);
    connect(&mFrame, &ui::ScreenFrame::CloseClicked, this, &c_hMulti::bX_Clicked);
    connect(&window, &f_HighMulti::ScreenKey, this, &c_hMulti::mWindow_ScreenKey);
}

c_hMulti::~c_hMulti() = default;

void c_hMulti::FileName(const QString& path) {
    mFileName = path;
}

void c_hMulti::Check(qint32 score) {
    LoadScores();
    Place(score, QStringLiteral("You got a High Score! Please Enter your name below."));
    ShowScores();
    ExitProgram = false;
    WaitUntilLeft();
    SaveScores();
}

void c_hMulti::MultiCheck(const QList<qint32>& scores, const QStringList& names) {
    LoadScores();
    for (qsizetype player = 1; player < scores.size(); ++player) {
        Place(scores.at(player),
              QStringLiteral("Player %1 got a High Score! Please Enter Their name below.")
                  .arg(player),
              player <= names.size() ? names.at(player - 1) : QString());
    }
    ShowScores();
    WaitUntilLeft();
    SaveScores();
}

void c_hMulti::SetAndShowScores(const QList<qint32>& scores, const QStringList& names) {
    QList<Row> rows;
    for (const games::RankedScore& ranked : games::RankPlayers(scores, names)) {
        rows.append({ranked.label, QString::number(ranked.score), false});
    }
    DrawTable(QStringLiteral("SCORES"), rows);
    WaitUntilLeft();
}

void c_hMulti::LoadScores() {
    // Replaces the whole table, which also clears the highlight marks of the previous check.
    mTable = games::LoadHighScores(mFileName);
}

void c_hMulti::SaveScores() {
    const host::FileOutcome saved = games::SaveHighScores(mFileName, mTable);
    if (!saved) {
        // The table was shown with the new entry in it; the player must not leave believing
        // it is kept.
        host::MsgBox(QStringLiteral("Could not save the high scores to %1: %2.")
                         .arg(QDir::toNativeSeparators(mFileName), saved.reason),
                     host::vbExclamation, QStringLiteral("Quizotune"));
    }
}

void c_hMulti::Place(qint32 score, const QString& prompt, const QString& suggested) {
    const int place = mTable.PlaceFor(score);
    if (place < 0) {
        return;
    }
    if (!mNameDialog) {
        mNameDialog = std::make_unique<c_High>();
    }
    mTable.Insert(place, mNameDialog->GetName(prompt, suggested), score);
}

void c_hMulti::ShowScores() {
    QList<Row> rows;
    for (int index = 0; index < games::HighScoreTable::kSize; ++index) {
        const games::HighScoreEntry& entry = mTable.At(index);
        rows.append({entry.name, entry.scoreText, entry.isNew});
    }
    DrawTable(QStringLiteral("HIGH SCORES"), rows);
}

void c_hMulti::DrawTable(const QString& title, const QList<Row>& rows) {
    f_HighMulti& window = *mWindow;
    ApiDraw::BeginDraw(window.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kBlack,
                       ApiDraw::Transparent);
    window.SetFormFont(QStringLiteral("Times New Roman"), 48, true);
    ApiDraw::DrawShadowText(title, ui::kWhite, ui::kBlack, 400 - window.TextWidth(title) / 2.0, 100,
                            6);
    window.SetFormFont(QStringLiteral("Times New Roman"), 20);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const double y = 175 + 36 * double(row);
        ApiDraw::DrawBevelBox(RGB(0, 100, 250), RGB(0, 0, 100), ui::kBlack, 200, y, 600, y + 35);
        ApiDraw::FillDiagonalGradient(201, y + 1, 599, y + 34, RGB(0, 0, 100), RGB(0, 150, 250));
        const Row& shown = rows.at(row);
        // A name of wide letters would run into the score: it ends in an ellipsis before it.
        const QString text = ui::FittedCaption(
            window, QStringLiteral("%1. %2").arg(row + 1).arg(shown.text), kNameRoom, 0);
        // The rows' gradient grows light towards its right end, where the red of a new name and
        // the blue of a score read at 1 to 3.5 : 1 on their shadow alone; an outline keeps their
        // colours and the rows' look (docs/ART.md, "Text colours").
        games::DrawOutlinedText(text, shown.isNew ? kNewNameRed : RGB(250, 250, 0), kNameLeft, y);
        games::DrawOutlinedText(shown.score, shown.isNew ? RGB(250, 250, 250) : RGB(100, 200, 250),
                                kScoreLeft, y);
    }
    ApiDraw::EndDraw();
    window.ShowImage();
    window.show();
    mFrame.Refresh();
}

void c_hMulti::WaitUntilLeft() {
    host::WaitUntil([this] { return !mWindow->isVisible(); });
}

void c_hMulti::bCont_Clicked() {
    mWindow->hide();
}

void c_hMulti::mWindow_ScreenKey(int key) {
    if (mWindow->pCont->isVisible() && games::ContinuesOnKey(key)) {
        bCont.Click();
    }
}

void c_hMulti::bX_Clicked() {
    // Set before hiding, so the flag is in place when the wait sees the window gone.
    ExitProgram = true;
    mWindow->hide();
}
