#include "editor/RowKey.h"

#include "media/SongPath.h"

namespace editor {

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendEscaped(QString& key, unsigned char byte) {
    key += QLatin1Char('%');
    key += QLatin1Char(kHex[byte >> 4]);
    key += QLatin1Char(kHex[byte & 0x0F]);
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}

} // namespace

QString EncodeRowKey(const QByteArray& path) {
    QString key;
    key.reserve(path.size());
    int at = 0;
    while (at < path.size()) {
        const auto byte = static_cast<unsigned char>(path[at]);
        if (byte == '%' || byte == '\\') {
            AppendEscaped(key, byte);
            ++at;
        } else if (byte < 0x80) {
            key += QLatin1Char(char(byte));
            ++at;
        } else if (char32_t character = 0;
                   const int length = media::Utf8Sequence(path, at, character)) {
            key += QString::fromUtf8(path.constData() + at, length);
            at += length;
        } else {
            AppendEscaped(key, byte);
            ++at;
        }
    }
    return key;
}

QByteArray DecodeRowKey(const QString& key) {
    QByteArray path;
    path.reserve(key.size());
    int runStart = 0;
    const auto flushRun = [&](int end) {
        if (end > runStart) {
            path += QStringView(key).mid(runStart, end - runStart).toUtf8();
        }
    };
    for (int i = 0; i < key.size(); ++i) {
        if (key[i] != QLatin1Char('%')) {
            continue;
        }
        const int high = i + 2 < key.size() ? HexValue(key[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(key[i + 2]) : -1;
        if (low < 0) {
            continue; // a lone "%" is kept as it stands
        }
        flushRun(i);
        path += char((high << 4) | low);
        i += 2;
        runStart = i + 1;
    }
    flushRun(key.size());
    return path;
}

} // namespace editor
