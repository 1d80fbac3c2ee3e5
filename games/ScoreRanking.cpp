#include "games/ScoreRanking.h"

#include "games/PlayerName.h"

#include <utility>

namespace games {

QList<RankedScore> RankPlayers(const QList<std::int32_t>& scores, const QStringList& names) {
    QList<RankedScore> ranked;
    for (qsizetype player = 1; player < scores.size(); ++player) {
        ranked.append({PlayerNameOf(names, int(player)), scores.at(player)});
    }
    for (qsizetype pass = 0; pass + 1 < ranked.size(); ++pass) {
        for (qsizetype upper = 0; upper + 1 < ranked.size() - pass; ++upper) {
            if (ranked[upper].score < ranked[upper + 1].score) {
                std::swap(ranked[upper], ranked[upper + 1]);
            }
        }
    }
    return ranked;
}

} // namespace games
