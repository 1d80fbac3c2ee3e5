#include "ui/PicListSort.h"

#include "host/Random.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QStringView>

#include <algorithm>

namespace ui::piclist {

namespace {

// The text case-folded; most texts are ASCII, where folding only lowers A to Z.
QString Folded(QStringView text) {
    QString result = text.toString();
    for (QChar& c : result) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            return std::move(result).toCaseFolded();
        }
        if (unit >= u'A' && unit <= u'Z') {
            c = QChar(unit + 32);
        }
    }
    return result;
}

// The lines to sort, split into views of their fields, with the collation keys of the fields
// made as the comparisons need them: every line's key of the sort field, and a key of another
// field only where two lines tie on the fields before it and differ in its text (fields of
// the same text are equal without keys). Keys are what makes the sort cost.
class SortTable {
public:
    SortTable(const QStringList& records, int column, bool byLength) : mColumn(column) {
        mCollator.setCaseSensitivity(Qt::CaseInsensitive);
        // Qt's plain "C" collation ignores the case setting in its keys.
        mFold = mCollator.locale().language() == QLocale::C;
        mLines.reserve(records.size());
        mFields.reserve(records.size() * 4);
        for (const QString& record : records) {
            Line line;
            line.first = int(mFields.size());
            qsizetype from = 0;
            for (;;) {
                const qsizetype to = record.indexOf(QLatin1Char('\\'), from);
                mFields.push_back(
                    {QStringView(record).sliced(from, (to < 0 ? record.size() : to) - from)});
                if (to < 0) {
                    break;
                }
                from = to + 1;
            }
            line.count = int(mFields.size()) - line.first;
            for (int missing = line.count; missing <= column; ++missing) {
                mFields.push_back({}); // the sort field of a record without it: empty
            }
            const qsizetype length = column < line.count ? FieldOf(line, column).text.size() : 0;
            line.lengthClass = byLength ? int(std::min<qsizetype>(length, 25)) : 0;
            mLines.push_back(line);
        }
        for (const Line& line : mLines) {
            Key(FieldOf(line, column));
        }
    }

    int Size() const { return int(mLines.size()); }

    // Whether line a sorts after line b: by the sort field, then by the whole records field
    // by field, then by their old order, so that no two lines are equal and the result does
    // not depend on the pivots.
    bool Greater(int a, int b) {
        const Line& first = mLines[a];
        const Line& second = mLines[b];
        if (first.lengthClass != second.lengthClass) {
            return first.lengthClass > second.lengthClass;
        }
        if (const int order = Compare(first, second, mColumn); order != 0) {
            return order > 0;
        }
        const int fields = std::max(first.count, second.count);
        for (int at = 0; at < fields; ++at) {
            const bool inFirst = at < first.count;
            const bool inSecond = at < second.count;
            if (inFirst != inSecond) {
                return inFirst; // a record that goes on sorts after its shorter equal
            }
            if (const int order = Compare(first, second, at); order != 0) {
                return order > 0;
            }
        }
        return a > b;
    }

private:
    struct Field {
        QStringView text;
        int key = -1; // in mKeys, made when first needed
    };
    struct Line {
        int first = 0; // its fields in mFields
        int count = 0;
        int lengthClass = 0;
    };

    Field& FieldOf(const Line& line, int at) { return mFields[std::size_t(line.first + at)]; }

    int Compare(const Line& a, const Line& b, int at) {
        Field& first = FieldOf(a, at);
        Field& second = FieldOf(b, at);
        if ((first.key < 0 || second.key < 0) && first.text == second.text) {
            return 0;
        }
        return mKeys[std::size_t(Key(first))].compare(mKeys[std::size_t(Key(second))]);
    }

    int Key(Field& field) {
        if (field.key < 0) {
            field.key = int(mKeys.size());
            mKeys.push_back(mCollator.sortKey(mFold ? Folded(field.text) : field.text.toString()));
        }
        return field.key;
    }

    QCollator mCollator;
    bool mFold = false;
    int mColumn;
    std::vector<Line> mLines;
    std::vector<Field> mFields;
    std::vector<QCollatorSortKey> mKeys;
};

// Quicksort with a random pivot and a moving hole. The smaller side is sorted first by
// recursion and the larger one by the loop, so the depth stays logarithmic.
void QuickSort(SortTable& table, std::vector<int>& items, int low, int high) {
    while (low < high) {
        const int span = high - low + 1;
        const int pivotIndex = std::min(high, int(span * host::Rnd()) + low);
        const int pivot = items[pivotIndex];
        items[pivotIndex] = items[low];
        int lo = low;
        int hi = high;
        for (;;) {
            while (table.Greater(items[hi], pivot) && hi > lo) {
                --hi;
            }
            if (hi <= lo) {
                items[lo] = pivot;
                break;
            }
            items[lo] = items[hi];
            ++lo;
            while (lo < hi && !table.Greater(items[lo], pivot)) {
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
            QuickSort(table, items, low, lo - 1);
            low = lo + 1;
        } else {
            QuickSort(table, items, lo + 1, high);
            high = lo - 1;
        }
    }
}

} // namespace

std::vector<int> SortedOrder(const QStringList& records, int column, int mode) {
    const bool byLength = mode == LengthAscending || mode == LengthDescending;
    const bool descending = mode == TextDescending || mode == LengthDescending;
    SortTable table(records, std::max(0, column), byLength);
    std::vector<int> order(table.Size());
    for (int line = 0; line < table.Size(); ++line) {
        order[line] = line;
    }
    QuickSort(table, order, 0, table.Size() - 1);
    if (descending) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

} // namespace ui::piclist
