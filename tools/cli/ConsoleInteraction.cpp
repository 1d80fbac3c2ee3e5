/*
 * Stands in for a user when the library asks for one: messages are printed and choosers return
 * empty results. Time of day restarts at midnight, while the monotonic clock counts from
 * construction.
 */
#include "ConsoleInteraction.h"

#include "Records.h"

#include <QTime>

#include <cstdlib>

namespace cli {

int ConsoleInteraction::messageBox(const QString& text, int style, const QString&) {
    PrintMessage(text);
    // Only the low four bits of style choose the buttons, so further flags do not hide a Yes/No
    // question.
    return (style & 0x0F) == host::vbYesNo ? host::vbNo : host::vbOK;
}

host::FileSelection ConsoleInteraction::openFiles(const host::OpenFileRequest&) {
    return {};
}

QString ConsoleInteraction::saveFileName(const QString&, const host::FileFilter&, const QString&) {
    return {};
}

std::optional<std::uint32_t> ConsoleInteraction::pickColor(host::ColorRequest&) {
    return std::nullopt;
}

QString ConsoleInteraction::browseForFolder(QWidget*, const QString&, const QString&) {
    return {};
}

double ConsoleInteraction::secondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t ConsoleInteraction::monotonicMilliseconds() {
    return m_clock.elapsed();
}

void ConsoleInteraction::exitProgram(int code) {
    std::exit(code);
}

} // namespace cli
