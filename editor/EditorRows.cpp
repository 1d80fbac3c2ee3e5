/*
 * Builds the editor's row texts, checks them for missing titles, shortens cells to their column
 * and completes playlist names. RowText and HasUntitledRow rely on the same separator, so every
 * cell has to go through CellText before it is joined.
 */
#include "editor/EditorRows.h"

#include <QFile>

namespace editor {

QString CellText(const QString& text) {
    if (!text.contains(QLatin1Char('\\'))) {
        return text;
    }
    QString shown = text;
    shown.replace(QLatin1Char('\\'), QChar(kShownBackslash));
    return shown;
}

QString RowText(const QString& fileName, const QString& title, const QString& artist) {
    return CellText(fileName) + QLatin1Char('\\') + CellText(title) + QLatin1Char('\\') +
           CellText(artist);
}

QString FileNameColumn(const QByteArray& path, bool keepExtension) {
    // Without a "/" lastIndexOf gives -1, so the name starts at 0 and is the whole path.
    // "/m/a.mp3" gives "a.mp3", and then "a" once the extension is dropped.
    QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    if (!keepExtension) {
        name.chop(4);
    }
    return name;
}

QString CutToWidth(const QString& text, double width,
                   const std::function<double(const QString&)>& measure) {
    QString shown = text;
    // Ends with an empty text when not even one character fits.
    while (!shown.isEmpty() && measure(shown) > width) {
        shown.chop(shown.size() > 1 && shown.back().isLowSurrogate() ? 2 : 1);
    }
    return shown;
}

QString PlaylistFileName(const QString& chosen) {
    // "party" becomes "party.m3u", while "party.M3U" stays as it is.
    if (chosen.size() < 4 || !chosen.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive)) {
        return chosen + QLatin1String(".m3u");
    }
    return chosen;
}

bool HasUntitledRow(const QStringList& rowTexts) {
    for (const QString& row : rowTexts) {
        const QStringList cells = row.split(QLatin1Char('\\'));
        if (cells.size() > 1 && cells[1].trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace editor
