#include "media/audio/SongBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace media {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
} // namespace

SongBytes::~SongBytes() {
    if (mFd >= 0) {
        ::close(mFd);
    }
}

bool SongBytes::Open(int fd) {
    if (mFd >= 0) {
        ::close(mFd);
    }
    mFd = fd;
    mBuffered = 0;
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return false;
    }
    mBuffer.resize(kBufferBytes);
    KeepOnly({{0, std::int64_t(status.st_size)}});
    return true;
}

void SongBytes::KeepOnly(const std::vector<Range>& ranges) {
    mPieces.clear();
    mSize = 0;
    for (const Range& range : ranges) {
        if (range.length <= 0) {
            continue;
        }
        if (!mPieces.empty()) {
            Range& last = mPieces.back().range;
            if (last.offset + last.length == range.offset) {
                last.length += range.length;
                mSize += range.length;
                continue;
            }
        }
        mPieces.push_back({mSize, range});
        mSize += range.length;
    }
    Seek(0, SEEK_SET);
}

std::int64_t SongBytes::Seek(std::int64_t offset, int whence) {
    std::int64_t target = offset;
    if (whence == SEEK_CUR) {
        target += mPosition;
    } else if (whence == SEEK_END) {
        target += mSize;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (target < 0) {
        return -1;
    }
    mPosition = target;
    // The piece holding the position: the last one starting at or before it.
    const auto after =
        std::upper_bound(mPieces.begin(), mPieces.end(), target,
                         [](std::int64_t at, const Piece& piece) { return at < piece.start; });
    mPiece = after == mPieces.begin() ? 0 : std::size_t(after - mPieces.begin()) - 1;
    return mPosition;
}

std::pair<const unsigned char*, std::size_t> SongBytes::BufferedAt(std::int64_t offset,
                                                                   bool& failed) {
    if (offset < mBufferOffset || offset >= mBufferOffset + std::int64_t(mBuffered)) {
        ssize_t got = -1;
        do {
            got = ::pread(mFd, mBuffer.data(), mBuffer.size(), off_t(offset));
        } while (got < 0 && errno == EINTR);
        mBufferOffset = offset;
        mBuffered = got > 0 ? std::size_t(got) : 0;
        failed = got < 0;
    }
    const std::size_t into = std::size_t(offset - mBufferOffset);
    return {mBuffer.data() + into, mBuffered - into};
}

std::int64_t SongBytes::Read(void* buffer, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(buffer);
    // Most calls (a frame header, a frame body, a byte at a time through damage) lie within
    // the block read last and within one piece.
    if (mPiece < mPieces.size()) {
        const Piece& piece = mPieces[mPiece];
        const auto wanted = std::int64_t(bytes);
        const std::int64_t at = piece.range.offset + mPosition - piece.start;
        if (mPosition + wanted <= piece.start + piece.range.length && at >= mBufferOffset &&
            at + wanted <= mBufferOffset + std::int64_t(mBuffered)) {
            const unsigned char* from = mBuffer.data() + (at - mBufferOffset);
            if (bytes == 1) {
                *out = *from;
            } else {
                std::memcpy(out, from, bytes);
            }
            mPosition += wanted;
            return wanted;
        }
    }
    std::size_t done = 0;
    while (done < bytes && mPiece < mPieces.size()) {
        const Piece& piece = mPieces[mPiece];
        const std::int64_t into = mPosition - piece.start;
        const std::int64_t left = piece.range.length - into;
        if (left <= 0) {
            ++mPiece;
            continue;
        }
        bool failed = false;
        const auto [data, available] = BufferedAt(piece.range.offset + into, failed);
        if (failed) {
            return done > 0 ? std::int64_t(done) : -1;
        }
        if (available == 0) {
            break; // the file is shorter than it was: what is there is all
        }
        const std::size_t step = std::min({available, std::size_t(left), bytes - done});
        std::memcpy(out + done, data, step);
        done += step;
        mPosition += std::int64_t(step);
    }
    return std::int64_t(done);
}

} // namespace media
