#pragma once

#include "ui/Colors.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace ui::piclist {

// The sub-header row under the headers, one text box per column that the user types into
// after pressing it: its texts, font and colours, and the cell being edited.
class SubHeaderEditor {
public:
    // Texts: the cells joined by "\".
    void Set(const QString& texts, const QString& fontName, double fontSize, ui::Color textColor,
             ui::Color fillColor);

    bool Shown() const { return !m_text.isEmpty(); }
    QString Text() const { return m_text; }
    const QStringList& Cells() const { return m_cells; }
    QFont Font() const;
    ui::Color TextColor() const { return m_textColor; }
    ui::Color FillColor() const { return m_fillColor; }
    // The row's height as last laid out; 0 without the row.
    double Height() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

    bool Editing() const { return m_editing; }
    int Column() const { return m_column; }
    bool HasEditedCell() const { return m_column < m_cells.size(); }
    void Begin(int column);
    void End() { m_editing = false; }

    enum class KeyOutcome { Redraw, Ended };
    // Backspace (8) drops the last character, a printable one is added, Enter (13) and Escape
    // (27) end the editing and keep what was typed; anything else changes nothing.
    KeyOutcome Type(int character);
    // Shortens the edited cell until it fits Room together with the cursor.
    void FitEditedCell(const QFontMetrics& metrics, double room);
    // The edited cell as shown: its text and the cursor.
    QString EditedCellShown() const;

    // True once after typing changed a cell: the text then becomes the cells, trimmed, each
    // followed by "\".
    bool TakeChange();

private:
    QString m_text;
    QStringList m_cells;
    QString m_fontName;
    double m_fontSize = 0;
    ui::Color m_textColor = 0;
    ui::Color m_fillColor = 0;
    double m_height = 0;
    bool m_editing = false;
    int m_column = 0;
    bool m_changed = false;
};

} // namespace ui::piclist
