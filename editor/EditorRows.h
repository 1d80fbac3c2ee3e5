#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// How the editor writes its rows: three cells (file name, song title, artist) joined by "\",
// which is why no cell may hold a "\" of its own.
namespace editor {

// A "\" inside a cell text, shown as a look-alike so the cells stay apart.
inline constexpr char16_t kShownBackslash = u'\u2216';

// The cell as shown: every "\" becomes kShownBackslash.
QString CellText(const QString& text);
// The three cells joined by "\".
QString RowText(const QString& fileName, const QString& title, const QString& artist);

// The File Name column of a song path: the name after the last "/", without its last four
// characters (the ".mp3"), or whole with KeepExtension (files of a multiple selection).
QString FileNameColumn(const QByteArray& path, bool keepExtension);

// The cell text cut at its end until Measure says it fits the width; a character made of two
// UTF-16 units (an emoji) goes whole, never leaving half of it to show as a box.
QString CutToWidth(const QString& text, double width,
                   const std::function<double(const QString&)>& measure);

// A playlist name as saved: ".m3u" is appended unless the name already ends in it, in any
// letter case.
QString PlaylistFileName(const QString& chosen);

// True when some row has more than one cell and an empty or blank song title.
bool HasUntitledRow(const QStringList& rowTexts);

} // namespace editor
