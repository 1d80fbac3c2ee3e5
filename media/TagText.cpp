#include "media/TagText.h"

#include <QStringView>

#include <algorithm>

namespace media {

namespace {

bool IsRemoved(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0) || c == u'\\';
}

} // namespace

QString CleanTagText(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    const QStringView kept = QStringView(text).sliced(first, last - first);
    if (std::none_of(kept.begin(), kept.end(), IsRemoved)) {
        return kept.size() == text.size() ? text : kept.toString(); // nothing to remove
    }
    QString cleaned = kept.toString();
    cleaned.removeIf(IsRemoved);
    return cleaned;
}

} // namespace media
