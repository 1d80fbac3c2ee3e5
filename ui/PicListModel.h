#pragma once

#include <QString>
#include <QStringList>

// What a list view holds: its lines, the selected line and the scroll position. A line is kept
// as one record, the cell texts and the line's key joined by "\" ("Song.mp3\Title\Artist\key");
// neither a cell nor a key holds "\". Lines are numbered from 0 in display order.
namespace ui::piclist {

class Model {
public:
    // Appends the line Text & "\" & Key.
    void AddItem(const QString& text, const QString& key);
    // Drops every line and scrolls to the top.
    void ClearLines();
    int LineCount() const { return int(mLines.size()); }

    // The whole record of a line, key included; "" for a line that does not exist.
    QString LineText(int index) const;
    // The line's cells become Text; its key stays. Lines that do not exist are left alone.
    void SetLineText(int index, const QString& text);
    // The last "\"-field of a line; "" for a line that does not exist.
    QString LineKey(int index) const;
    void SetLineKey(int index, const QString& key);
    // The record of the first line with exactly this key, or "". Keys are file paths, which
    // differ by letter case alone on Linux, so the case counts.
    QString LineTextByKey(const QString& key) const;
    // The record split at "\": the cells, then the key.
    QStringList LineFields(int index) const;
    const QStringList& Records() const { return mLines; }

    // The selected line; a new list selects line 0.
    int LineSelectedNum() const { return mSelected; }
    // Selects a line, kept within 0 and the last line.
    void SetLineSelectedNum(int index);
    // Brings the selected line back into the list (after lines were removed) and answers it.
    int ClampSelection();
    // The selected line's record, or "" on an empty list (after clamping the selection).
    QString LineSelectedText();
    void SetLineSelectedText(const QString& record);
    QString LineSelectedKey();

    // Removes one line; the later lines move up. A number outside the list does nothing.
    void RemoveItemByNum(int index);
    // Removes every line with exactly this key; answers how many went.
    int RemoveItemsByKey(const QString& key);

    // 1-based number of the top shown line, between 1 and ScrollerMax.
    int ScrollerValue() const { return mScrollerValue; }
    void SetScrollerValue(int value);
    // The highest ScrollerValue: the line count less the shown rows but one, at least 1.
    double ScrollerMax() const { return mScrollerMax; }
    // The list shows rows 0 to VisibleRows (one more than the number); set by painting.
    int VisibleRows() const { return mVisibleRows; }
    void SetVisibleRows(int rows);

    // Reorders the lines by a field (ui::piclist::SortedOrder) and answers where the selected line
    // went.
    int SortByColumn(int column, int mode);
    // Selects a line and scrolls as a walk down from the top does: the view follows once the
    // selection passes half the shown rows, which leaves the line near the middle.
    void SelectScrolledIntoView(int line);

private:
    QStringList mLines;
    int mSelected = 0;
    int mScrollerValue = 1;
    double mScrollerMax = 1;
    int mVisibleRows = 0;
};

} // namespace ui::piclist
