#pragma once

#include <QString>

// The rules of a name typed for the high-score table.
namespace games {

// The most characters the name box takes.
inline constexpr int kMaxNameLength = 15;

// The name a typed text stands for: without surrounding spaces, "Blank" when nothing is left.
QString NameFromEntry(const QString& typed);

// True when Text can be kept in the high-score file, which holds one byte per character in
// Windows-1252 and one entry per line: only what that code page holds, and no control
// characters, which would break the file's lines.
bool IsStorableName(const QString& text);

} // namespace games
