#pragma once

#include "games/HighScoreTable.h"

// The two high-score tables the kill test's writer saves in turn: full tables of different
// lengths, so that a file cut anywhere, or one mixed of both, is neither.
namespace faults {

inline games::HighScoreTable SaverTable(bool second) {
    games::HighScoreTable table;
    for (int i = 0; i < games::HighScoreTable::kSize; ++i) {
        const QString name =
            second ? QStringLiteral("Second table player %1").arg(i) : QStringLiteral("P%1").arg(i);
        table.Insert(i, name, (second ? 900000 : 10000) - 1000 * i);
    }
    return table;
}

} // namespace faults
