#include "ui/PicListModel.h"

#include "ui/PicListSort.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kSeparator = u'\\';

} // namespace

void PicListModel::AddItem(const QString& text, const QString& key) {
    m_lines.append(text + kSeparator + key);
}

void PicListModel::ClearLines() {
    m_lines.clear();
    m_scrollerMax = 1;
    m_scrollerValue = 1;
}

QString PicListModel::LineText(int index) const {
    return index >= 0 && index < LineCount() ? m_lines[index] : QString();
}

void PicListModel::SetLineText(int index, const QString& text) {
    if (index >= 0 && index < LineCount()) {
        m_lines[index] = text + kSeparator + LineKey(index);
    }
}

QString PicListModel::LineKey(int index) const {
    if (index < 0 || index >= LineCount()) {
        return {};
    }
    const QString& record = m_lines[index];
    return record.mid(record.lastIndexOf(kSeparator) + 1);
}

void PicListModel::SetLineKey(int index, const QString& key) {
    if (index >= 0 && index < LineCount()) {
        QString& record = m_lines[index];
        record = record.left(record.lastIndexOf(kSeparator) + 1) + key;
    }
}

QString PicListModel::LineTextByKey(const QString& key) const {
    for (int i = 0; i < LineCount(); ++i) {
        if (LineKey(i) == key) {
            return m_lines[i];
        }
    }
    return {};
}

QStringList PicListModel::LineFields(int index) const {
    return LineText(index).split(kSeparator);
}

void PicListModel::SetLineSelectedNum(int index) {
    m_selected = std::max(0, std::min(index, LineCount() - 1));
}

int PicListModel::ClampSelection() {
    if (m_selected > LineCount() - 2) {
        m_selected = LineCount() - 1;
    }
    m_selected = std::max(0, m_selected);
    return m_selected;
}

QString PicListModel::LineSelectedText() {
    return LineText(ClampSelection());
}

void PicListModel::SetLineSelectedText(const QString& record) {
    if (m_selected >= 0 && m_selected < LineCount()) {
        m_lines[m_selected] = record;
    }
}

QString PicListModel::LineSelectedKey() {
    return LineKey(ClampSelection());
}

void PicListModel::RemoveItemByNum(int index) {
    if (index >= 0 && index < LineCount()) {
        m_lines.removeAt(index);
    }
}

int PicListModel::RemoveItemsByKey(const QString& key) {
    const auto removed = m_lines.removeIf([&key](const QString& record) {
        return QStringView(record).mid(record.lastIndexOf(kSeparator) + 1) == key;
    });
    return int(removed);
}

void PicListModel::SetScrollerValue(int value) {
    const int highest = int(std::lround(m_scrollerMax));
    m_scrollerValue = std::max(1, std::min(value, highest));
}

void PicListModel::SetVisibleRows(int rows) {
    m_visibleRows = rows;
    m_scrollerMax = std::max(1, LineCount() - rows);
}

int PicListModel::SortByColumn(int column, int mode) {
    const int selected = ClampSelection();
    const std::vector<int> order = ui::piclist::SortedOrder(m_lines, column, mode);
    QStringList sorted;
    sorted.reserve(m_lines.size());
    int selectedAt = 0;
    for (int position = 0; position < int(order.size()); ++position) {
        sorted.append(std::move(m_lines[order[position]]));
        if (order[position] == selected) {
            selectedAt = position;
        }
    }
    m_lines = std::move(sorted);
    return selectedAt;
}

void PicListModel::SelectScrolledIntoView(int line) {
    // Lines may have been added since the view was last painted.
    SetVisibleRows(m_visibleRows);
    const int target = std::max(0, std::min(line, LineCount() - 1));
    const double halfView = m_visibleRows / 2.0;
    m_selected = 0;
    m_scrollerValue = 1;
    while (m_selected < target) {
        ++m_selected;
        if (m_selected - halfView > m_scrollerValue && m_scrollerValue < m_scrollerMax) {
            ++m_scrollerValue;
        }
    }
}
