/*
 * Routes dialogs, clocks and program exit through one replaceable object; the free functions look
 * it up on each call, so a replacement takes effect at once.
 */
#include "host/Interaction.h"

#include "host/StreamInteraction.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

std::unique_ptr<Interaction>& current() {
    static std::unique_ptr<Interaction> instance = std::make_unique<StreamInteraction>();
    return instance;
}

} // namespace

Interaction& interaction() {
    return *current();
}

std::unique_ptr<Interaction> setInteraction(std::unique_ptr<Interaction> replacement) {
    if (!replacement) {
        replacement = std::make_unique<StreamInteraction>();
    }
    // After the swap, replacement holds the previous object. The caller now owns it, and dropping
    // it ends any reference taken from interaction() earlier.
    current().swap(replacement);
    return replacement;
}

int MsgBox(const QString& text, int style, const QString& title) {
    return interaction().messageBox(text, style, title);
}

double Timer() {
    return interaction().secondsSinceMidnight();
}

std::uint32_t GetTickCount() {
    // The cast keeps the low 32 bits, so the count returns to 0 after 4294967295, about 49.7 days.
    return static_cast<std::uint32_t>(interaction().monotonicMilliseconds());
}

std::int64_t MonotonicMs() {
    return interaction().monotonicMilliseconds();
}

void FatalFileError(const QString& path, const QString& reason) {
    const QString text = QStringLiteral("Cannot load %1: %2").arg(path, reason);
    std::fprintf(stderr, "quizotune: %s\n", qPrintable(text));
    interaction().messageBox(text, vbCritical, QStringLiteral("Quizotune"));
    interaction().exitProgram(1);
    std::abort(); // exitProgram does not come back
}

} // namespace host
