#include "ui/PicListSort.h"

#include "app/host/Random.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>

namespace PicListSort {

namespace {

struct SortEntry {
    int lengthClass;
    QCollatorSortKey field;
    QCollatorSortKey record;
    int line;
};

// Case-folded first: Qt's plain "C" collation ignores the collator's case setting in its keys.
QCollatorSortKey keyOf(const QCollator& collator, const QString& text) {
    return collator.sortKey(text.toCaseFolded());
}

bool greater(const SortEntry& a, const SortEntry& b) {
    if (a.lengthClass != b.lengthClass) {
        return a.lengthClass > b.lengthClass;
    }
    if (const int byField = a.field.compare(b.field); byField != 0) {
        return byField > 0;
    }
    if (const int byRecord = a.record.compare(b.record); byRecord != 0) {
        return byRecord > 0;
    }
    return a.line > b.line; // no two entries compare equal, so the result never depends on pivots
}

// Quicksort with a random pivot and a moving hole. The smaller side is sorted first by
// recursion and the larger one by the loop, so the depth stays logarithmic.
void quickSort(std::vector<const SortEntry*>& items, int low, int high) {
    while (low < high) {
        const int span = high - low + 1;
        const int pivotIndex = std::min(high, int(span * host::Rnd()) + low);
        const SortEntry* pivot = items[pivotIndex];
        items[pivotIndex] = items[low];
        int lo = low;
        int hi = high;
        for (;;) {
            while (greater(*items[hi], *pivot) && hi > lo) {
                --hi;
            }
            if (hi <= lo) {
                items[lo] = pivot;
                break;
            }
            items[lo] = items[hi];
            ++lo;
            while (lo < hi && !greater(*items[lo], *pivot)) {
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
            quickSort(items, low, lo - 1);
            low = lo + 1;
        } else {
            quickSort(items, lo + 1, high);
            high = lo - 1;
        }
    }
}

} // namespace

std::vector<int> SortedOrder(const QStringList& records, int column, int mode) {
    const bool byLength = mode == LengthAscending || mode == LengthDescending;
    const bool descending = mode == TextDescending || mode == LengthDescending;

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    std::vector<SortEntry> entries;
    entries.reserve(records.size());
    for (int line = 0; line < records.size(); ++line) {
        const QString& record = records[line];
        const QString field = record.section(QLatin1Char('\\'), column, column);
        const int lengthClass = byLength ? int(std::min<qsizetype>(field.size(), 25)) : 0;
        entries.push_back({lengthClass, keyOf(collator, field), keyOf(collator, record), line});
    }

    std::vector<const SortEntry*> items;
    items.reserve(entries.size());
    for (const SortEntry& entry : entries) {
        items.push_back(&entry);
    }
    quickSort(items, 0, int(items.size()) - 1);

    std::vector<int> order;
    order.reserve(items.size());
    for (const SortEntry* item : items) {
        order.push_back(item->line);
    }
    if (descending) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

} // namespace PicListSort
