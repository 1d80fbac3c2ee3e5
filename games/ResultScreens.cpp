#include "games/ResultScreens.h"

#include "games/GameRules.h"
#include "games/GameScreen.h"

namespace games {

void ShowRightAnswer(f_Multi& window, int players, int player, int wholeSeconds, qint32 points) {
    window.SetFontSize(32);
    window.CentredText(PlayerOutcome(players, player, QStringLiteral("Correct")), ui::kWhite,
                       ui::kBlack, 200, 3);
    window.CentredText(AnsweredIn(wholeSeconds), kTimeBlue, ui::kBlack, 280, 3);
    // A lighter red than pure red, which read at 4.3 : 1 (docs/ART.md, "Text colours").
    window.CentredText(QString::number(points) + QStringLiteral(" Points"), ui::RGB(255, 100, 100),
                       ui::kBlack, 360, 3);
    window.update();
}

void ShowWrongAnswer(f_Multi& window, host::Random& random, int players, int player,
                     const QString& rightTitle) {
    for (int i = 0; i < kScatteredWords; ++i) {
        const ScatteredWord word = DrawScatteredWord(random);
        window.SetFontSize(word.points);
        window.ShadowText(QStringLiteral("Wrong"), word.color, ui::kBlack, word.left, word.top, 3);
    }
    window.SetFontSize(32);
    window.CentredText(PlayerOutcome(players, player, QStringLiteral("Wrong")), ui::kWhite,
                       ui::kBlack, 200, 3);
    window.CentredText(QStringLiteral("The Correct Answer Is:"), ui::RGB(250, 250, 250), ui::kBlack,
                       280, 3);
    // A long title (ID3v2 titles have no limit) is set smaller until it fits the window, so the
    // right answer is read whole.
    const int room = window.width() - 20;
    for (double points = 30; points >= 14 && window.TextWidth(rightTitle) > room; points -= 2) {
        window.SetFontSize(points);
    }
    window.CentredText(rightTitle, ui::RGB(60, 230, 60), ui::kBlack, 360, 3);
    window.update();
}

} // namespace games
