#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>

namespace media {

// The order folder scans list names in, the one a file manager shows: letters compared
// without regard to case, and runs of digits by their value, so "Track 2" comes before
// "Track 10". Answers <0, 0 or >0 as a is before, level with or after b.
int CompareNames(QStringView a, QStringView b);

// A key whose plain comparison is CompareNames: made once per name, so that sorting a folder
// does not fold every name again at every comparison.
QString NameSortKey(QStringView name);
// The same for a file name's bytes, read as UTF-8.
QString NameSortKey(QByteArrayView name);
// That key appended to keys: a folder's keys in one buffer, without an allocation per name.
void AppendNameSortKey(QByteArrayView name, std::u16string& keys);
// The first four units of that key as one number, the first unit highest, a shorter key
// padded with 0 (no unit of a key is 0): heads that differ order two names as their keys do,
// and most names of a folder differ within four units.
std::uint64_t NameSortKeyHead(QByteArrayView name);

} // namespace media
