#include "media/NameOrder.h"

#include <algorithm>

namespace media {

namespace {

char16_t Folded(char16_t c) {
    if (c < 0x80) { // most names are ASCII: skip the Unicode tables
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return QChar(c).toCaseFolded().unicode();
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Letters are folded to one case. A run of digits becomes "0", the count of its digits without
// leading zeros, then those digits: runs then compare by value, and against any other
// character as a digit does. Writes the key at out, which has room for three units a
// character (a digit becomes at most "0", the count and itself), and returns its end.
template <typename Unit> char16_t* WriteKey(const Unit* at, const Unit* const end, char16_t* out) {
    while (at < end) {
        const char16_t c = *at;
        if (!IsDigit(c)) {
            *out++ = Folded(c);
            ++at;
            continue;
        }
        const Unit* run = at;
        while (run < end && IsDigit(*run)) {
            ++run;
        }
        while (at < run - 1 && *at == u'0') {
            ++at;
        }
        *out++ = u'0';
        *out++ = char16_t(run - at);
        while (at < run) {
            *out++ = *at++;
        }
    }
    return out;
}

bool IsAscii(QByteArrayView name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

template <typename Unit> QString KeyOf(const Unit* begin, qsizetype size) {
    QString key(size * 3, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(key.data());
    key.truncate(WriteKey(begin, begin + size, start) - start);
    return key;
}

template <typename Unit> void AppendKey(const Unit* begin, qsizetype size, std::u16string& keys) {
    const std::size_t at = keys.size();
    keys.resize(at + std::size_t(size) * 3);
    keys.resize(std::size_t(WriteKey(begin, begin + size, keys.data() + at) - keys.data()));
}

const unsigned char* BytesOf(QByteArrayView name) {
    return reinterpret_cast<const unsigned char*>(name.data());
}

const char16_t* UnitsOf(QStringView name) {
    return reinterpret_cast<const char16_t*>(name.data());
}

} // namespace

QString NameSortKey(QStringView name) {
    return KeyOf(UnitsOf(name), name.size());
}

QString NameSortKey(QByteArrayView name) {
    return IsAscii(name) ? KeyOf(BytesOf(name), name.size()) : NameSortKey(QString::fromUtf8(name));
}

void AppendNameSortKey(QByteArrayView name, std::u16string& keys) {
    if (IsAscii(name)) {
        AppendKey(BytesOf(name), name.size(), keys);
    } else {
        const QString text = QString::fromUtf8(name);
        AppendKey(UnitsOf(text), text.size(), keys);
    }
}

std::uint64_t NameSortKeyHead(QByteArrayView name) {
    constexpr qsizetype kPrefix = 16;
    // Each character gives at least one unit, so four give four; the prefix may not end
    // inside a run of digits, whose count depends on the whole run.
    qsizetype cut = std::min<qsizetype>(name.size(), 4);
    while (cut < name.size() && cut < kPrefix && IsDigit(name[cut]) && IsDigit(name[cut - 1])) {
        ++cut;
    }
    char16_t prefix[kPrefix * 3];
    const char16_t* key = prefix;
    qsizetype length = 0;
    std::u16string whole;
    if (cut < kPrefix && IsAscii(name.first(cut))) {
        length = WriteKey(BytesOf(name), BytesOf(name) + cut, prefix) - prefix;
    } else {
        AppendNameSortKey(name, whole);
        key = whole.data();
        length = qsizetype(whole.size());
    }
    std::uint64_t head = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        head = head << 16 | (i < length ? key[i] : 0);
    }
    return head;
}

int CompareNames(QStringView a, QStringView b) {
    const int order = NameSortKey(a).compare(NameSortKey(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace media
