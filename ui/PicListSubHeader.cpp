#include "ui/PicListSubHeader.h"

#include "host/Units.h"

#include <QFontMetrics>

namespace ui::piclist {

namespace {
const QString kCursor = QStringLiteral("|");
}

void SubHeaderEditor::Set(const QString& texts, const QString& fontName, double fontSize,
                          ui::Color textColor, ui::Color fillColor) {
    m_text = texts;
    m_cells = texts.split(QLatin1Char('\\'));
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_textColor = textColor;
    m_fillColor = fillColor;
}

QFont SubHeaderEditor::Font() const {
    return host::MakeFont(m_fontName, m_fontSize);
}

void SubHeaderEditor::Begin(int column) {
    m_editing = true;
    m_column = column;
}

SubHeaderEditor::KeyOutcome SubHeaderEditor::Type(int character) {
    QString& cell = m_cells[m_column];
    if (character == 8) {
        cell = cell.size() < 2 ? QString() : cell.chopped(1);
        m_changed = true;
    } else if (character >= 32 && character <= 126) {
        cell += QChar(character);
        m_changed = true;
    } else if (character == 13 || character == 27) {
        m_editing = false;
        return KeyOutcome::Ended;
    }
    return KeyOutcome::Redraw;
}

void SubHeaderEditor::FitEditedCell(const QFontMetrics& metrics, double room) {
    QString& cell = m_cells[m_column];
    while (!cell.isEmpty() && metrics.horizontalAdvance(cell + kCursor) > room) {
        cell.chop(1);
    }
}

QString SubHeaderEditor::EditedCellShown() const {
    return m_cells.value(m_column) + kCursor;
}

bool SubHeaderEditor::TakeChange() {
    if (!m_changed) {
        return false;
    }
    QString text;
    for (const QString& cell : m_cells) {
        text += cell.trimmed() + QLatin1Char('\\');
    }
    m_text = text;
    m_changed = false;
    return true;
}

} // namespace ui::piclist
