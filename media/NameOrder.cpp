#include "media/NameOrder.h"

namespace media {

namespace {

char16_t folded(char16_t c) {
    if (c < 0x80) { // most names are ASCII: skip the Unicode tables
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return QChar(c).toCaseFolded().unicode();
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Letters are folded to one case. A run of digits becomes "0", the count of its digits without
// leading zeros, then those digits: runs then compare by value, and against any other
// character as a digit does.
template <typename Text> QString keyOf(const Text& name) {
    // A digit becomes at most three characters: "0", the count and itself.
    QString key(name.size() * 3, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    char16_t* const start = out;
    qsizetype i = 0;
    while (i < name.size()) {
        const char16_t c = name[i];
        if (!isDigit(c)) {
            *out++ = folded(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && isDigit(name[end])) {
            ++end;
        }
        while (i < end - 1 && name[i] == u'0') {
            ++i;
        }
        *out++ = u'0';
        *out++ = char16_t(end - i);
        for (; i < end; ++i) {
            *out++ = name[i];
        }
    }
    key.truncate(out - start);
    return key;
}

} // namespace

QString NameSortKey(QStringView name) {
    struct Units {
        QStringView text;
        qsizetype size() const { return text.size(); }
        char16_t operator[](qsizetype i) const { return text[i].unicode(); }
    };
    return keyOf(Units{name});
}

QString NameSortKey(QByteArrayView name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return NameSortKey(QString::fromUtf8(name));
        }
    }
    struct Ascii {
        QByteArrayView bytes;
        qsizetype size() const { return bytes.size(); }
        char16_t operator[](qsizetype i) const { return char16_t(bytes[i]); }
    };
    return keyOf(Ascii{name});
}

int CompareNames(QStringView a, QStringView b) {
    const int order = NameSortKey(a).compare(NameSortKey(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace media
