/*
 * Writes each record with a single call after assembling the line, and sends messages to the other
 * stream.
 */
#include "Records.h"

#include <cstdio>

namespace cli {

void PrintRecord(const QList<QByteArray>& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line.append('\t');
        }
        for (const char c : fields[i]) {
            // Plain char may be signed; without the cast, bytes from 0x80 up could compare below
            // 0x20 and become spaces.
            const auto byte = static_cast<unsigned char>(c);
            line.append(byte < 0x20 || byte == 0x7F ? ' ' : c);
        }
    }
    line.append('\n');
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
}

void PrintMessage(const QString& text) {
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "quizotune-tool: %s\n", oneLine.toLocal8Bit().constData());
}

} // namespace cli
