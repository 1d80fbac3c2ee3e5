#include "media/NameOrder.h"

namespace media {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype digitRunEnd(QStringView text, qsizetype from) {
    while (from < text.size() && isDigit(text[from])) {
        ++from;
    }
    return from;
}

// Compares the digit runs text[from, end) by value.
int compareNumbers(QStringView a, qsizetype fromA, qsizetype endA, QStringView b, qsizetype fromB,
                   qsizetype endB) {
    while (fromA < endA - 1 && a[fromA] == u'0') {
        ++fromA;
    }
    while (fromB < endB - 1 && b[fromB] == u'0') {
        ++fromB;
    }
    if (endA - fromA != endB - fromB) {
        return endA - fromA < endB - fromB ? -1 : 1;
    }
    for (; fromA < endA; ++fromA, ++fromB) {
        if (a[fromA] != b[fromB]) {
            return a[fromA] < b[fromB] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

int CompareNames(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype endA = digitRunEnd(a, i);
            const qsizetype endB = digitRunEnd(b, j);
            if (const int order = compareNumbers(a, i, endA, b, j, endB); order != 0) {
                return order;
            }
            i = endA;
            j = endB;
            continue;
        }
        const char16_t foldedA = a[i].toCaseFolded().unicode();
        const char16_t foldedB = b[j].toCaseFolded().unicode();
        if (foldedA != foldedB) {
            return foldedA < foldedB ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const qsizetype restA = a.size() - i;
    const qsizetype restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

} // namespace media
