#pragma once

#include <QStringList>

#include <vector>

// The order of a list view's lines sorted by one of their "\"-separated fields.
namespace ui::piclist {

// Sort modes: text ascending, by length then text ascending, and the two descending.
enum SortMode : int {
    TextAscending = 0,
    LengthAscending = 1,
    TextDescending = 2,
    LengthDescending = 3
};

// The old line numbers in their sorted order, by the field `column` (0-based; a missing field
// is empty). Texts compare in the user's locale without regard to case; equal fields are
// ordered by their whole records, field by field, and equal records keep their order. The length
// modes put shorter fields first (texts of 25 characters or more count as equally long), which
// orders whole numbers by value. An unknown mode sorts as TextAscending.
std::vector<int> SortedOrder(const QStringList& records, int column, int mode);

} // namespace ui::piclist
