#include "media/SongPath.h"

#include <QFile>

namespace media {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // byte b (0x80..0xFF) is kept as U+DC00 + b

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// A kept byte is a lone low surrogate; the same unit after a high surrogate is half of a
// character beyond U+FFFF.
bool IsEscapeAt(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF &&
           (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString PathText(QByteArrayView bytes) {
    // Most names are valid UTF-8: Qt's own decoder then gives the same text, faster.
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QString text = QString::fromUtf8(bytes);
        // A replacement character means either a bad byte or a genuine U+FFFD in the name. The
        // loop below handles both, so the doubt costs only time.
        if (!text.contains(QChar::ReplacementCharacter)) {
            return text;
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const int length = Utf8Sequence(bytes, at, codePoint);
        if (length == 0) {
            // A stray byte 0xE9 becomes U+DCE9. Only that one byte is passed over, so the next one
            // is tried as the start of a new sequence.
            text.append(QChar(char16_t(kEscapeBase + lead)));
            ++at;
        } else {
            text.append(QChar::fromUcs4(codePoint));
            at += length;
        }
    }
    return text;
}

QByteArray PathBytes(QStringView text) {
    if (!HoldsEscapedBytes(text)) {
        return QFile::encodeName(text.toString());
    }
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype runStart = 0; // text between escapes is encoded as a whole
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsEscapeAt(text, i)) {
            continue;
        }
        bytes.append(text.sliced(runStart, i - runStart).toUtf8());
        if (i < text.size()) {
            bytes.append(char(text[i].unicode() - kEscapeBase));
        }
        runStart = i + 1;
    }
    return bytes;
}

int Utf8Sequence(QByteArrayView bytes, qsizetype at, char32_t& codePoint) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    int length;
    char32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= lowest && codePoint <= 0x10FFFF && !surrogate ? length : 0;
}

bool HoldsEscapedBytes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsEscapeAt(text, i)) {
            return true;
        }
    }
    return false;
}

} // namespace media
