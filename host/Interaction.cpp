#include "host/Interaction.h"

#include "host/StreamInteraction.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

std::unique_ptr<Interaction>& Current() {
    static std::unique_ptr<Interaction> instance = std::make_unique<StreamInteraction>();
    return instance;
}

} // namespace

Interaction& CurrentInteraction() {
    return *Current();
}

std::unique_ptr<Interaction> SetInteraction(std::unique_ptr<Interaction> replacement) {
    if (!replacement) {
        replacement = std::make_unique<StreamInteraction>();
    }
    Current().swap(replacement);
    return replacement;
}

int MsgBox(const QString& text, int style, const QString& title) {
    return CurrentInteraction().MessageBox(text, style, title);
}

double Timer() {
    return CurrentInteraction().SecondsSinceMidnight();
}

std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(CurrentInteraction().MonotonicMilliseconds());
}

std::int64_t MonotonicMs() {
    return CurrentInteraction().MonotonicMilliseconds();
}

void FatalFileError(const QString& path, const QString& reason) {
    const QString text = QStringLiteral("Cannot load %1: %2").arg(path, reason);
    std::fprintf(stderr, "quizotune: %s\n", qPrintable(text));
    CurrentInteraction().MessageBox(text, vbCritical, QStringLiteral("Quizotune"));
    CurrentInteraction().ExitProgram(1);
    std::abort(); // ExitProgram does not come back
}

} // namespace host
