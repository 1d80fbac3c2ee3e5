#include "Commands.h"
#include "Records.h"

#include "host/Interaction.h"
#include "host/StreamInteraction.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void PrintHelp(std::FILE* to) {
    std::fprintf(to, "Usage: quizotune-tool COMMAND ARGUMENTS...\n"
                     "The song library of Quizotune on the command line. Output is one record "
                     "a line,\nfields separated by a tab (control characters inside a field "
                     "become spaces);\nmessages go to standard error. Exit status: 0 done, 1 a "
                     "file could not be read\nor written, 2 a bad command line.\n\n"
                     "Commands:\n");
    for (const cli::Command& command : cli::Commands()) {
        std::fprintf(to, "  %s %s\n", command.name, command.usage);
        const QByteArray summary = QByteArray(command.summary).replace("\n", "\n    ");
        std::fprintf(to, "    %s\n", summary.constData());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintHelp(stderr);
        return cli::ExitUsage;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintHelp(stdout);
        return cli::ExitOk;
    }
    // The library's messages go to standard error; dialogs are cancelled, questions answered No.
    host::SetInteraction(
        std::make_unique<host::StreamInteraction>(QStringLiteral("quizotune-tool")));
    for (const cli::Command& command : cli::Commands()) {
        if (std::strcmp(name, command.name) == 0) {
            cli::Arguments arguments;
            for (int i = 2; i < argc; ++i) {
                arguments.append(QByteArray(argv[i]));
            }
            return command.run(arguments);
        }
    }
    cli::PrintMessage(
        QStringLiteral("unknown command %1 (see --help)").arg(QString::fromLocal8Bit(name)));
    return cli::ExitUsage;
}
