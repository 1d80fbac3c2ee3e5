// The playlist reader on any bytes: one played flag per path, each path a line of its own, and
// what the writer makes of the songs read back as the same songs.
#include "fuzz/FuzzFile.h"
#include "media/PlaylistFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const media::PlaylistSongs songs = media::ParsePlaylist(text);
    FUZZ_CHECK(songs.files.size() == songs.played.size());
    for (qsizetype i = 0; i < songs.files.size(); ++i) {
        const QByteArray& file = songs.files[i];
        FUZZ_CHECK(!file.isEmpty() && !file.contains('\n'));
        FUZZ_CHECK(!file.startsWith(' ') && !file.endsWith(' '));
        FUZZ_CHECK(songs.played[i] >= 0 && songs.played[i] <= 9);
    }

    const media::PlaylistSongs again =
        media::ParsePlaylist(media::FormatPlaylist(songs.files, songs.played));
    FUZZ_CHECK(again.files == songs.files);
    FUZZ_CHECK(again.played == songs.played);
    return 0;
}
