#include "ui/PicListSubHeader.h"

#include "host/Units.h"

#include <QFontMetrics>

namespace ui::piclist {

namespace {
const QString kCursor = QStringLiteral("|");
}

void SubHeaderEditor::Set(const QString& texts, const QString& fontName, double fontSize,
                          ui::Color textColor, ui::Color fillColor) {
    mText = texts;
    mCells = texts.split(QLatin1Char('\\'));
    mFontName = fontName;
    mFontSize = fontSize;
    mTextColor = textColor;
    mFillColor = fillColor;
}

QFont SubHeaderEditor::Font() const {
    return host::MakeFont(mFontName, mFontSize);
}

void SubHeaderEditor::Begin(int column) {
    mEditing = true;
    mColumn = column;
}

SubHeaderEditor::KeyOutcome SubHeaderEditor::Type(int character) {
    QString& cell = mCells[mColumn];
    if (character == 8) {
        cell = cell.size() < 2 ? QString() : cell.chopped(1);
        mChanged = true;
    } else if (character >= 32 && character <= 126) {
        cell += QChar(character);
        mChanged = true;
    } else if (character == 13 || character == 27) {
        mEditing = false;
        return KeyOutcome::Ended;
    }
    return KeyOutcome::Redraw;
}

void SubHeaderEditor::FitEditedCell(const QFontMetrics& metrics, double room) {
    QString& cell = mCells[mColumn];
    while (!cell.isEmpty() && metrics.horizontalAdvance(cell + kCursor) > room) {
        cell.chop(1);
    }
}

QString SubHeaderEditor::EditedCellShown() const {
    return mCells.value(mColumn) + kCursor;
}

bool SubHeaderEditor::TakeChange() {
    if (!mChanged) {
        return false;
    }
    QString text;
    for (const QString& cell : mCells) {
        text += cell.trimmed() + QLatin1Char('\\');
    }
    mText = text;
    mChanged = false;
    return true;
}

} // namespace ui::piclist
