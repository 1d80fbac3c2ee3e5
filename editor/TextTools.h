#pragma once

#include <QString>

#include <optional>

// The tag dialog's text tools, apart from its window.
namespace editor {

// Title case: the whole text in lower case, then the first character of every word upper case,
// except for the small words ("the", "of", "and", ...; a trailing comma ignored) after the
// first word. Words are split at single spaces, so runs of spaces stay as they are; only a
// word's first character ever changes.
QString CapitalizeText(const QString& text);

// "_" becomes a space; "~ < > { } + = / \ ?" go; surrounding spaces go. Hyphens stay.
QString RemoveOddChars(const QString& text);

struct TitleAndArtist {
    QString title;
    QString artist;
};
// Artist and title from a name "Artist-Title" (exactly one "-"), else "Artist_Title" (exactly
// one "_"); otherwise the artist is "Unknown" and the title the whole name without ".mp3".
// Both are cleaned with RemoveOddChars.
TitleAndArtist TitleAndArtistFromName(const QString& name);

// The file name "Artist-Title" from the two trimmed texts; nothing when both are empty.
std::optional<QString> CombineName(const QString& artist, const QString& title);

// What the name box keeps of a text: every "\ / < > : * | ?" is removed.
QString FilterFileName(const QString& text);

// The text without the spaces at either end (other white space stays).
QString TrimSpaces(const QString& text);

} // namespace editor
