#include "editor/TextTools.h"

#include "media/SongFormat.h"

#include <QStringList>

namespace editor {

namespace {

bool IsSmallWord(const QString& word) {
    static const QStringList smallWords = {
        QStringLiteral("is"),  QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("a"),
        QStringLiteral("if"),  QStringLiteral("am"),  QStringLiteral("of"),  QStringLiteral("on"),
        QStringLiteral("but"), QStringLiteral("nor"), QStringLiteral("for")};
    QString bare = word;
    bare.remove(QLatin1Char(','));
    return smallWords.contains(bare, Qt::CaseInsensitive);
}

void UpperFirst(QString& word) {
    if (!word.isEmpty()) {
        word[0] = word[0].toUpper();
    }
}

// The text split at Separator when that gives exactly two parts.
std::optional<QStringList> TwoParts(const QString& text, QChar separator) {
    if (!text.contains(separator)) {
        return std::nullopt;
    }
    QStringList parts = text.split(separator);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return parts;
}

} // namespace

QString TrimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' ')) {
        ++start;
    }
    while (end > start && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(start, end - start);
}

QString CapitalizeText(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    QStringList words = text.toLower().split(QLatin1Char(' '));
    UpperFirst(words[0]);
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (!words[i].isEmpty() && !IsSmallWord(words[i])) {
            UpperFirst(words[i]);
        }
    }
    return words.join(QLatin1Char(' '));
}

QString RemoveOddChars(const QString& text) {
    QString cleaned = text;
    cleaned.replace(QLatin1Char('_'), QLatin1Char(' '));
    for (const char odd : {'~', '<', '>', '{', '}', '+', '=', '/', '\\', '?'}) {
        cleaned.remove(QLatin1Char(odd));
    }
    // Trimming comes last because the steps above can leave outer spaces: "_Song ?" becomes " Song
    // ", then "Song".
    return TrimSpaces(cleaned);
}

TitleAndArtist TitleAndArtistFromName(const QString& name) {
    std::optional<QStringList> parts = TwoParts(name, QLatin1Char('-'));
    if (!parts) {
        parts = TwoParts(name, QLatin1Char('_'));
    }
    if (!parts) {
        QString title = name;
        if (!title.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
            title.chop(media::SongExtensionLength(title.toUtf8())); // "Song.flac"
        }
        title.remove(QLatin1String(".mp3"), Qt::CaseInsensitive);
        return {RemoveOddChars(title), RemoveOddChars(QStringLiteral("Unknown"))};
    }
    return {RemoveOddChars(parts->at(1)), RemoveOddChars(parts->at(0))};
}

std::optional<QString> CombineName(const QString& artist, const QString& title) {
    const QString a = TrimSpaces(artist);
    const QString t = TrimSpaces(title);
    if (a.isEmpty() && t.isEmpty()) {
        return std::nullopt;
    }
    // One empty side keeps the hyphen: no artist and "Song" give "-Song".
    return a + QLatin1Char('-') + t;
}

QString FilterFileName(const QString& text) {
    QString kept = text;
    for (const char forbidden : {'\\', '/', '<', '>', ':', '*', '|', '?'}) {
        kept.remove(QLatin1Char(forbidden));
    }
    return kept;
}

} // namespace editor
