#include "host/StreamInteraction.h"

#include <QTime>

#include <cstdio>
#include <cstdlib>

namespace host {

StreamInteraction::StreamInteraction(QString programName) : mProgramName(std::move(programName)) {
    mClock.start();
}

int StreamInteraction::MessageBox(const QString& text, int style, const QString&) {
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "%s: %s\n", qPrintable(mProgramName), qPrintable(oneLine));
    return (style & 0x0F) == vbYesNo ? vbNo : vbOK;
}

FileSelection StreamInteraction::OpenFiles(const OpenFileRequest&) {
    return {};
}

QString StreamInteraction::SaveFileName(const QString&, const FileFilter&, const QString&) {
    return {};
}

std::optional<std::uint32_t> StreamInteraction::PickColor(ColorRequest&) {
    return std::nullopt;
}

QString StreamInteraction::BrowseForFolder(QWidget*, const QString&, const QString&) {
    return {};
}

double StreamInteraction::SecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t StreamInteraction::MonotonicMilliseconds() {
    return mClock.elapsed();
}

void StreamInteraction::ExitProgram(int code) {
    std::exit(code);
}

} // namespace host
