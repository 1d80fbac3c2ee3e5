#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cli {

// Exit codes of every command.
enum Exit : int { ExitOk = 0, ExitFileError = 1, ExitUsage = 2 };

// One record on standard output: the fields separated by a tab, ended by a line feed. A tab,
// a line break or any other control character inside a field is written as a space, so that
// every record stays one line of tab-separated fields. Paths are written as their bytes.
void PrintRecord(const QList<QByteArray>& fields);

// A message on standard error, "quizotune-tool: " first.
void PrintMessage(const QString& text);

} // namespace cli
