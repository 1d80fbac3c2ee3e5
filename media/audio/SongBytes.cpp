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
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool SongBytes::Open(int fd) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
    m_buffered = 0;
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return false;
    }
    m_buffer.resize(kBufferBytes);
    KeepOnly({{0, std::int64_t(status.st_size)}});
    return true;
}

void SongBytes::KeepOnly(const std::vector<Range>& ranges) {
    m_pieces.clear();
    m_size = 0;
    for (const Range& range : ranges) {
        if (range.length <= 0) {
            continue;
        }
        if (!m_pieces.empty()) {
            Range& last = m_pieces.back().range;
            if (last.offset + last.length == range.offset) {
                last.length += range.length;
                m_size += range.length;
                continue;
            }
        }
        m_pieces.push_back({m_size, range});
        m_size += range.length;
    }
    Seek(0, SEEK_SET);
}

std::int64_t SongBytes::Seek(std::int64_t offset, int whence) {
    std::int64_t target = offset;
    if (whence == SEEK_CUR) {
        target += m_position;
    } else if (whence == SEEK_END) {
        target += m_size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (target < 0) {
        return -1;
    }
    m_position = target;
    // The piece holding the position: the last one starting at or before it.
    const auto after =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), target,
                         [](std::int64_t at, const Piece& piece) { return at < piece.start; });
    m_piece = after == m_pieces.begin() ? 0 : std::size_t(after - m_pieces.begin()) - 1;
    return m_position;
}

std::pair<const unsigned char*, std::size_t> SongBytes::BufferedAt(std::int64_t offset,
                                                                   bool& failed) {
    if (offset < m_bufferOffset || offset >= m_bufferOffset + std::int64_t(m_buffered)) {
        ssize_t got = -1;
        do {
            got = ::pread(m_fd, m_buffer.data(), m_buffer.size(), off_t(offset));
        } while (got < 0 && errno == EINTR);
        m_bufferOffset = offset;
        m_buffered = got > 0 ? std::size_t(got) : 0;
        failed = got < 0;
    }
    const std::size_t into = std::size_t(offset - m_bufferOffset);
    return {m_buffer.data() + into, m_buffered - into};
}

std::int64_t SongBytes::Read(void* buffer, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(buffer);
    // Most calls (a frame header, a frame body, a byte at a time through damage) lie within
    // the block read last and within one piece.
    if (m_piece < m_pieces.size()) {
        const Piece& piece = m_pieces[m_piece];
        const auto wanted = std::int64_t(bytes);
        const std::int64_t at = piece.range.offset + m_position - piece.start;
        if (m_position + wanted <= piece.start + piece.range.length && at >= m_bufferOffset &&
            at + wanted <= m_bufferOffset + std::int64_t(m_buffered)) {
            const unsigned char* from = m_buffer.data() + (at - m_bufferOffset);
            if (bytes == 1) {
                *out = *from;
            } else {
                std::memcpy(out, from, bytes);
            }
            m_position += wanted;
            return wanted;
        }
    }
    std::size_t done = 0;
    while (done < bytes && m_piece < m_pieces.size()) {
        const Piece& piece = m_pieces[m_piece];
        const std::int64_t into = m_position - piece.start;
        const std::int64_t left = piece.range.length - into;
        if (left <= 0) {
            ++m_piece;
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
        m_position += std::int64_t(step);
    }
    return std::int64_t(done);
}

} // namespace media
