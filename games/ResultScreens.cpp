/*
 * Draws the two outcomes of an answer onto the game window. Text is painted in call order, so
 * later lines lie over earlier ones, and the closing update asks for the repaint.
 */
#include "games/ResultScreens.h"

#include "games/GameRules.h"
#include "games/GameScreen.h"

namespace games {

void showRightAnswer(f_Multi& window, int players, int player, int wholeSeconds, qint32 points) {
    window.SetFontSize(32);
    window.CentredText(playerOutcome(players, player, QStringLiteral("Correct")), ui::White,
                       ui::Black, 200, 3);
    window.CentredText(answeredIn(wholeSeconds), ui::RGB(50, 100, 250), ui::Black, 280, 3);
    window.CentredText(QString::number(points) + QStringLiteral(" Points"), ui::RGB(255, 0, 0),
                       ui::Black, 360, 3);
    window.update();
}

void showWrongAnswer(f_Multi& window, host::Random& random, int players, int player,
                     const QString& rightTitle) {
    // The scattered words go first, so that the message and the right title stay readable on top
    // of them.
    for (int i = 0; i < ScatteredWords; ++i) {
        const ScatteredWord word = drawScatteredWord(random);
        window.SetFontSize(word.points);
        window.ShadowText(QStringLiteral("Wrong"), word.color, ui::Black, word.left, word.top, 3);
    }
    // The loop leaves the font at the last scattered word's size, so it is set again before the
    // centred lines.
    window.SetFontSize(32);
    window.CentredText(playerOutcome(players, player, QStringLiteral("Wrong")), ui::White,
                       ui::Black, 200, 3);
    window.CentredText(QStringLiteral("The Correct Answer Is:"), ui::RGB(250, 250, 250), ui::Black,
                       280, 3);
    window.CentredText(rightTitle, ui::RGB(60, 230, 60), ui::Black, 360, 3);
    window.update();
}

} // namespace games
