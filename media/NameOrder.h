#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

} // namespace media
