#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace media {

// A song file as libmpg123 reads it: at first the whole file, then, once the song's frames are
// known, only the byte ranges that hold them, read back to back as if nothing lay between.
// Damage, a tag or a part in another format between two frames is then never seen.
class SongBytes {
public:
    struct Range {
        std::int64_t offset;
        std::int64_t length;
    };

    SongBytes() = default;
    ~SongBytes();
    SongBytes(const SongBytes&) = delete;
    SongBytes& operator=(const SongBytes&) = delete;

    // Takes the descriptor of a regular file (closed with this object). False when its size
    // cannot be learnt.
    bool Open(int fd);
    // Ranges in file order, not overlapping; adjacent ones are joined. Moves back to 0.
    void KeepOnly(const std::vector<Range>& ranges);

    std::int64_t Size() const { return mSize; }
    // As read(2) and lseek(2) on the bytes kept: -1 on failure.
    std::int64_t Read(void* buffer, std::size_t bytes);
    std::int64_t Seek(std::int64_t offset, int whence);

private:
    struct Piece {
        std::int64_t start; // where the range begins among the bytes kept
        Range range;
    };
    // The buffered bytes at the file offset, read first when needed. Empty at the end of the
    // file or on a read error (then Failed is set).
    std::pair<const unsigned char*, std::size_t> BufferedAt(std::int64_t offset, bool& failed);

    int mFd = -1;
    std::vector<Piece> mPieces;
    std::int64_t mSize = 0;
    std::int64_t mPosition = 0;
    std::size_t mPiece = 0; // the piece mPosition lies in (or the end)
    // libmpg123 reads a frame header and a frame body with a call each: one pread(2) of 64 KiB
    // serves a few hundred of them.
    std::vector<unsigned char> mBuffer;
    std::int64_t mBufferOffset = 0;
    std::size_t mBuffered = 0;
};

} // namespace media
