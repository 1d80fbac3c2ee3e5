#include "ui/PicListSort.h"

#include "app/host/Random.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <optional>

namespace PicListSort {

namespace {

// The lines to sort, split into fields, with the collation keys of their fields made as the
// comparisons need them: every line's key of the sort field, and the keys of the other
// fields only where two sort fields are equal. Keys are what makes the sort cost.
class SortTable {
public:
    SortTable(const QStringList& records, int column, bool byLength) : m_column(column) {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Qt's plain "C" collation ignores the case setting in its keys.
        m_fold = m_collator.locale().language() == QLocale::C;
        m_lines.reserve(records.size());
        for (const QString& record : records) {
            Line line;
            line.fields = record.split(QLatin1Char('\\'));
            line.keys.resize(std::max<qsizetype>(line.fields.size(), column + 1));
            const qsizetype length = column < line.fields.size() ? line.fields[column].size() : 0;
            line.lengthClass = byLength ? int(std::min<qsizetype>(length, 25)) : 0;
            m_lines.push_back(std::move(line));
        }
        for (int line = 0; line < int(m_lines.size()); ++line) {
            key(line, column);
        }
    }

    int size() const { return int(m_lines.size()); }

    // Whether line a sorts after line b: by the sort field, then by the whole records field
    // by field, then by their old order, so that no two lines are equal and the result does
    // not depend on the pivots.
    bool greater(int a, int b) {
        const Line& first = m_lines[a];
        const Line& second = m_lines[b];
        if (first.lengthClass != second.lengthClass) {
            return first.lengthClass > second.lengthClass;
        }
        if (const int order = key(a, m_column).compare(key(b, m_column)); order != 0) {
            return order > 0;
        }
        const int fields = int(std::max(first.fields.size(), second.fields.size()));
        for (int field = 0; field < fields; ++field) {
            const bool inFirst = field < first.fields.size();
            const bool inSecond = field < second.fields.size();
            if (inFirst != inSecond) {
                return inFirst; // a record that goes on sorts after its shorter equal
            }
            if (const int order = key(a, field).compare(key(b, field)); order != 0) {
                return order > 0;
            }
        }
        return a > b;
    }

private:
    struct Line {
        QStringList fields;
        std::vector<std::optional<QCollatorSortKey>> keys;
        int lengthClass = 0;
    };

    const QCollatorSortKey& key(int line, int field) {
        Line& entry = m_lines[line];
        std::optional<QCollatorSortKey>& slot = entry.keys[field];
        if (!slot) {
            const QString text = field < entry.fields.size() ? entry.fields[field] : QString();
            slot = m_collator.sortKey(m_fold ? text.toCaseFolded() : text);
        }
        return *slot;
    }

    QCollator m_collator;
    bool m_fold = false;
    int m_column;
    std::vector<Line> m_lines;
};

// Quicksort with a random pivot and a moving hole. The smaller side is sorted first by
// recursion and the larger one by the loop, so the depth stays logarithmic.
void quickSort(SortTable& table, std::vector<int>& items, int low, int high) {
    while (low < high) {
        const int span = high - low + 1;
        const int pivotIndex = std::min(high, int(span * host::Rnd()) + low);
        const int pivot = items[pivotIndex];
        items[pivotIndex] = items[low];
        int lo = low;
        int hi = high;
        for (;;) {
            while (table.greater(items[hi], pivot) && hi > lo) {
                --hi;
            }
            if (hi <= lo) {
                items[lo] = pivot;
                break;
            }
            items[lo] = items[hi];
            ++lo;
            while (lo < hi && !table.greater(items[lo], pivot)) {
                ++lo;
            }
            if (lo >= hi) {
                lo = hi;
                items[hi] = pivot;
                break;
            }
            items[hi] = items[lo];
        }
        if (lo - low < high - lo) {
            quickSort(table, items, low, lo - 1);
            low = lo + 1;
        } else {
            quickSort(table, items, lo + 1, high);
            high = lo - 1;
        }
    }
}

} // namespace

std::vector<int> SortedOrder(const QStringList& records, int column, int mode) {
    const bool byLength = mode == LengthAscending || mode == LengthDescending;
    const bool descending = mode == TextDescending || mode == LengthDescending;
    SortTable table(records, std::max(0, column), byLength);
    std::vector<int> order(table.size());
    for (int line = 0; line < table.size(); ++line) {
        order[line] = line;
    }
    quickSort(table, order, 0, table.size() - 1);
    if (descending) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

} // namespace PicListSort
