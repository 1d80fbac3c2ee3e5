#pragma once

namespace media {

// Where GetIdTag found a song's title. FileName: it found none, and callers make one from the
// file name (c_ID3::TitleFromFileName). Vorbis, Mp4 and Riff are the own tags of the formats
// beside MP3 (Vorbis comments, MP4 atoms, a WAV's INFO list); Id3v2 is also a WAV's or an
// AIFF's ID3v2 chunk.
enum class TitleSource { FileName, Id3v1, Id3v2, Vorbis, Mp4, Riff };

} // namespace media
