#pragma once

#include <QString>
#include <QStringList>

// The rules of a name typed for the high-score table, and of the players' names of a game.
namespace games {

// The most characters the name box takes. A player's name is held to the same, since it is the
// name box's first text; 15 wide letters still fit a row of the score tables.
inline constexpr int kMaxNameLength = 15;

// The name a typed text stands for: without surrounding spaces, "Blank" when nothing is left.
QString NameFromEntry(const QString& typed);

// True when Text can be kept in the high-score file, which holds one byte per character in
// Windows-1252 and one entry per line: only what that code page holds, and no control
// characters, which would break the file's lines.
bool IsStorableName(const QString& text);

// "Player 3": what player 3 is called unless named.
QString DefaultPlayerName(int player);

// The name typed for Player: without surrounding spaces and cut to kMaxNameLength, or the
// default when nothing is left.
QString PlayerNameFromEntry(const QString& typed, int player);

// What Player (1 on) of a game is called: its entry in Names (player 1 first), or the default
// where the list holds none.
QString PlayerNameOf(const QStringList& names, int player);

} // namespace games
