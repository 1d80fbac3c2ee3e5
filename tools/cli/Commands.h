#pragma once

#include <QByteArray>
#include <QList>

#include <span>

namespace cli {

using Arguments = QList<QByteArray>; // as the shell passed them: file names stay bytes

struct Command {
    const char* name;
    const char* usage;   // the arguments, for --help
    const char* summary; // what the command prints or does
    int (*run)(const Arguments& arguments);
};

// Every command of the tool; adding a command is adding one entry.
std::span<const Command> Commands();

} // namespace cli
