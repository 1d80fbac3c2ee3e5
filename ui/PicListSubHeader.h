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

    bool Shown() const { return !mText.isEmpty(); }
    QString Text() const { return mText; }
    const QStringList& Cells() const { return mCells; }
    QFont Font() const;
    ui::Color TextColor() const { return mTextColor; }
    ui::Color FillColor() const { return mFillColor; }
    // The row's height as last laid out; 0 without the row.
    double Height() const { return mHeight; }
    void SetHeight(double height) { mHeight = height; }

    bool Editing() const { return mEditing; }
    int Column() const { return mColumn; }
    bool HasEditedCell() const { return mColumn < mCells.size(); }
    void Begin(int column);
    void End() { mEditing = false; }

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
    QString mText;
    QStringList mCells;
    QString mFontName;
    double mFontSize = 0;
    ui::Color mTextColor = 0;
    ui::Color mFillColor = 0;
    double mHeight = 0;
    bool mEditing = false;
    int mColumn = 0;
    bool mChanged = false;
};

} // namespace ui::piclist
