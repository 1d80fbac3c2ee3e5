#pragma once

#include <QByteArray>
#include <QString>

namespace editor {

// Why the tag dialog leaves the file alone: empty when it opens as an MP3 song
// (media::OpensAsSong). A playlist may name any file, and a tag appended to a text file or a
// picture, or a name ending in ".mp3" given to it, would damage it.
QString NotASongText(const QByteArray& path);

} // namespace editor
