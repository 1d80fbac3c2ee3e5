#pragma once

#include <QString>

namespace media {

// A tag's text as the program shows it: spaces trimmed, then line breaks, NUL characters and
// backslashes removed (a backslash would split a list line's key). c_ID3::CleanCrap is this.
QString CleanTagText(const QString& text);

} // namespace media
