#pragma once

#include "games/HighScoreTable.h"

#include <QString>

namespace games {

// The table in the file at Path. A missing, unreadable, short or edited file gives a blank
// table, and the bad file is deleted (read-only or not); the next save writes a clean one.
HighScoreTable LoadHighScores(const QString& path);

// Writes the table through a temporary file in the same folder that is renamed over the old
// one, so a failed write (a full disk, a folder without write access) leaves the old table
// whole. False, silently, when nothing was written.
bool SaveHighScores(const QString& path, const HighScoreTable& table);

} // namespace games
