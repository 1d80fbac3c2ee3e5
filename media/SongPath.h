#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace media {

// The one way between a path's bytes and its text. A Linux file name is bytes, not always
// valid UTF-8, and QFile::decodeName turns what is not into U+FFFD, after which the name no
// longer opens. PathText keeps each byte that is not part of valid UTF-8 as the lone
// surrogate U+DC80 + byte (as Python's "surrogateescape" does) and PathBytes turns those back,
// so PathBytes(PathText(bytes)) == bytes for every path. Valid UTF-8 reads as QFile::decodeName
// reads it, except that a leading byte order mark is kept (decodeName drops it).
QString PathText(QByteArrayView bytes);
// The inverse: text that PathText made gives its bytes back; any other text is encoded as
// QFile::encodeName encodes it.
QByteArray PathBytes(QStringView text);
// Whether the text holds an escaped byte, that is a name QFile and QSaveFile cannot reach.
bool HoldsEscapedBytes(QStringView text);
// The length of the valid UTF-8 sequence that starts at bytes[at], with the character it
// encodes, or 0 when there is none (a stray continuation byte, an overlong form, a surrogate,
// a value past U+10FFFF or a sequence cut short).
int Utf8Sequence(QByteArrayView bytes, qsizetype at, char32_t& codePoint);

} // namespace media
