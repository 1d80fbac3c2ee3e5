#pragma once

#include "games/HighScoreTable.h"
#include "host/SafeFile.h"

#include <QString>

namespace games {

// No table file is larger than a few hundred bytes; what is, is no table.
inline constexpr qint64 kMaxHighScoreFileBytes = 64 * 1024;

// The table in the file at Path, read only from a regular file (or a link to one) of at most
// kMaxHighScoreFileBytes. Anything else gives a blank table: a missing file; a short, edited,
// too large or unreadable one, which is deleted (read-only or not; of a link, only the link
// goes and what it leads to keeps its permissions), so the next save writes a clean one; and
// a folder, a FIFO, a device or a link to one, which is left alone and never waited on.
HighScoreTable LoadHighScores(const QString& path);

// Writes the table with host::ReplaceFile, so a failed write (a full disk, a folder without
// write access) leaves the old table whole; a path that names anything but a regular file is
// refused. Temporary files that killed saves left beside the file are removed first. The
// outcome says why nothing was written.
host::FileOutcome SaveHighScores(const QString& path, const HighScoreTable& table);

} // namespace games
