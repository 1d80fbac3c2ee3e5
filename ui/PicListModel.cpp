#include "ui/PicListModel.h"

#include "ui/PicListSort.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kSeparator = u'\\';

} // namespace

void PicListModel::AddItem(const QString& text, const QString& key) {
    mLines.append(text + kSeparator + key);
}

void PicListModel::ClearLines() {
    mLines.clear();
    mScrollerMax = 1;
    mScrollerValue = 1;
}

QString PicListModel::LineText(int index) const {
    return index >= 0 && index < LineCount() ? mLines[index] : QString();
}

void PicListModel::SetLineText(int index, const QString& text) {
    if (index >= 0 && index < LineCount()) {
        mLines[index] = text + kSeparator + LineKey(index);
    }
}

QString PicListModel::LineKey(int index) const {
    if (index < 0 || index >= LineCount()) {
        return {};
    }
    const QString& record = mLines[index];
    return record.mid(record.lastIndexOf(kSeparator) + 1);
}

void PicListModel::SetLineKey(int index, const QString& key) {
    if (index >= 0 && index < LineCount()) {
        QString& record = mLines[index];
        record = record.left(record.lastIndexOf(kSeparator) + 1) + key;
    }
}

QString PicListModel::LineTextByKey(const QString& key) const {
    for (int i = 0; i < LineCount(); ++i) {
        if (LineKey(i) == key) {
            return mLines[i];
        }
    }
    return {};
}

QStringList PicListModel::LineFields(int index) const {
    return LineText(index).split(kSeparator);
}

void PicListModel::SetLineSelectedNum(int index) {
    mSelected = std::max(0, std::min(index, LineCount() - 1));
}

int PicListModel::ClampSelection() {
    if (mSelected > LineCount() - 2) {
        mSelected = LineCount() - 1;
    }
    mSelected = std::max(0, mSelected);
    return mSelected;
}

QString PicListModel::LineSelectedText() {
    return LineText(ClampSelection());
}

void PicListModel::SetLineSelectedText(const QString& record) {
    if (mSelected >= 0 && mSelected < LineCount()) {
        mLines[mSelected] = record;
    }
}

QString PicListModel::LineSelectedKey() {
    return LineKey(ClampSelection());
}

void PicListModel::RemoveItemByNum(int index) {
    if (index >= 0 && index < LineCount()) {
        mLines.removeAt(index);
    }
}

int PicListModel::RemoveItemsByKey(const QString& key) {
    const auto removed = mLines.removeIf([&key](const QString& record) {
        return QStringView(record).mid(record.lastIndexOf(kSeparator) + 1) == key;
    });
    return int(removed);
}

void PicListModel::SetScrollerValue(int value) {
    const int highest = int(std::lround(mScrollerMax));
    mScrollerValue = std::max(1, std::min(value, highest));
}

void PicListModel::SetVisibleRows(int rows) {
    mVisibleRows = rows;
    mScrollerMax = std::max(1, LineCount() - rows);
}

int PicListModel::SortByColumn(int column, int mode) {
    const int selected = ClampSelection();
    const std::vector<int> order = ui::piclist::SortedOrder(mLines, column, mode);
    QStringList sorted;
    sorted.reserve(mLines.size());
    int selectedAt = 0;
    for (int position = 0; position < int(order.size()); ++position) {
        sorted.append(std::move(mLines[order[position]]));
        if (order[position] == selected) {
            selectedAt = position;
        }
    }
    mLines = std::move(sorted);
    return selectedAt;
}

void PicListModel::SelectScrolledIntoView(int line) {
    // Lines may have been added since the view was last painted.
    SetVisibleRows(mVisibleRows);
    const int target = std::max(0, std::min(line, LineCount() - 1));
    const double halfView = mVisibleRows / 2.0;
    mSelected = 0;
    mScrollerValue = 1;
    while (mSelected < target) {
        ++mSelected;
        if (mSelected - halfView > mScrollerValue && mScrollerValue < mScrollerMax) {
            ++mScrollerValue;
        }
    }
}
