#pragma once

#include <QByteArray>

namespace media {

// Whether the file opens as a song. An MP3 (anything whose head is no other format): a regular
// file in which libmpg123 finds a first frame where the decoder looks for one (after an ID3v2
// tag, within its first search), so that a text file named ".mp3" is told from a song. The
// other formats: FFmpeg opens the file and decodes its first audio. Reads the head of the file
// only, so it costs the same for a song of any length; the decoder's open reads more.
bool OpensAsSong(const QByteArray& path);

} // namespace media
