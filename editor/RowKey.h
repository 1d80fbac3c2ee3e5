#pragma once

#include <QByteArray>
#include <QString>

// The key of an editor row is the song's path, kept in the list as text that holds no "\"
// (the list joins cells and key with it). A Linux name may hold "\", "?" or bytes that are not
// valid UTF-8, so the key writes "%" as "%25", "\" as "%5C" and every byte that is not part of
// a valid UTF-8 sequence as "%" and two hex digits; decoding gives back the very same bytes.
namespace editor {

QString EncodeRowKey(const QByteArray& path);
QByteArray DecodeRowKey(const QString& key);

} // namespace editor
