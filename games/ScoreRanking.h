#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace games {

struct RankedScore {
    QString label; // "Player 2"
    std::int32_t score = 0;

    friend bool operator==(const RankedScore&, const RankedScore&) = default;
};

// The final scores of a game, best first. Scores holds one entry per player from index 1 on
// (index 0 is not a player). Equal scores keep player order: an exchange sort that swaps two
// neighbours only when the upper one is strictly lower. Each is labelled with its name in Names
// (player 1 first), "Player n" where there is none.
QList<RankedScore> RankPlayers(const QList<std::int32_t>& scores, const QStringList& names = {});

} // namespace games
