#include "ui/PicListModel.h"

#include "ui/PicListSort.h"

#include <algorithm>
#include <cmath>

namespace ui::piclist {

namespace {

constexpr QChar kSeparator = u'\\';

} // namespace

void Model::AddItem(const QString& text, const QString& key) {
    mLines.append(text + kSeparator + key);
}

void Model::ClearLines() {
    mLines.clear();
    mScrollerMax = 1;
    mScrollerValue = 1;
}

QString Model::LineText(int index) const {
    return index >= 0 && index < LineCount() ? mLines[index] : QString();
}

void Model::SetLineText(int index, const QString& text) {
    if (index >= 0 && index < LineCount()) {
        mLines[index] = text + kSeparator + LineKey(index);
    }
}

QString Model::LineKey(int index) const {
    if (index < 0 || index >= LineCount()) {
        return {};
    }
    const QString& record = mLines[index];
    return record.mid(record.lastIndexOf(kSeparator) + 1);
}

void Model::SetLineKey(int index, const QString& key) {
    if (index >= 0 && index < LineCount()) {
        QString& record = mLines[index];
        record = record.left(record.lastIndexOf(kSeparator) + 1) + key;
    }
}

QString Model::LineTextByKey(const QString& key) const {
    for (int i = 0; i < LineCount(); ++i) {
        if (LineKey(i) == key) {
            return mLines[i];
        }
    }
    return {};
}

QStringList Model::LineFields(int index) const {
    return LineText(index).split(kSeparator);
}

void Model::SetLineSelectedNum(int index) {
    mSelected = std::max(0, std::min(index, LineCount() - 1));
}

int Model::ClampSelection() {
    if (mSelected > LineCount() - 2) {
        mSelected = LineCount() - 1;
    }
    mSelected = std::max(0, mSelected);
    return mSelected;
}

QString Model::LineSelectedText() {
    return LineText(ClampSelection());
}

void Model::SetLineSelectedText(const QString& record) {
    if (mSelected >= 0 && mSelected < LineCount()) {
        mLines[mSelected] = record;
    }
}

QString Model::LineSelectedKey() {
    return LineKey(ClampSelection());
}

void Model::RemoveItemByNum(int index) {
    if (index >= 0 && index < LineCount()) {
        mLines.removeAt(index);
    }
}

int Model::RemoveItemsByKey(const QString& key) {
    const auto removed = mLines.removeIf([&key](const QString& record) {
        return QStringView(record).mid(record.lastIndexOf(kSeparator) + 1) == key;
    });
    return int(removed);
}

void Model::SetScrollerValue(int value) {
    const int highest = int(std::lround(mScrollerMax));
    mScrollerValue = std::max(1, std::min(value, highest));
}

void Model::SetVisibleRows(int rows) {
    mVisibleRows = rows;
    mScrollerMax = std::max(1, LineCount() - rows);
}

int Model::SortByColumn(int column, int mode) {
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

void Model::SelectScrolledIntoView(int line) {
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

} // namespace ui::piclist
