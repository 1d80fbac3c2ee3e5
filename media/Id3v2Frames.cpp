#include "media/Id3v2Frames.h"

#include <algorithm>

namespace media {

namespace {

bool IsIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

quint32 BigEndian(QByteArrayView bytes) {
    quint32 value = 0;
    for (const char c : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended and overwrite the higher
        // bytes already gathered.
        value = (value << 8) | static_cast<unsigned char>(c);
    }
    return value;
}

quint32 Synchsafe(QByteArrayView fourBytes) {
    quint32 value = 0;
    for (const char c : fourBytes) {
        value = (value << 7) | (static_cast<unsigned char>(c) & 0x7F);
    }
    return value;
}

// Fills from the last byte back, seven bits at a time: 300 becomes 00 00 02 2C. Bits above the low
// 28 are dropped.
QByteArray SynchsafeBytes(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7) {
        bytes[i] = char(value & 0x7F);
    }
    return bytes;
}

const Id3v2Frames::Frame* Id3v2Frames::Find(const QByteArray& id) const {
    const auto found =
        std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.id == id; });
    return found == frames.end() ? nullptr : &*found;
}

QByteArray Id3v2Frames::FrameSizeBytes(quint32 size) const {
    if (version == 4) {
        return SynchsafeBytes(size);
    }
    QByteArray bytes;
    for (int shift = version == 2 ? 16 : 24; shift >= 0; shift -= 8) {
        bytes.append(char(size >> shift));
    }
    return bytes;
}

Id3v2Frames Id3v2Frames::FromHeader(QByteArrayView head) {
    Id3v2Frames tag;
    if (head.size() < kHeaderSize || !head.startsWith("ID3")) {
        return tag;
    }
    const int version = head[3];
    if (version < 2 || version > 4) {
        return tag;
    }
    // A size byte with its top bit set is no synchsafe size: TagLib then sees no tag, and so
    // does every reader and writer here, so that a title is never read one way and written
    // another.
    const QByteArrayView size = head.sliced(6, 4);
    if (std::any_of(size.begin(), size.end(), [](char c) { return c & 0x80; })) {
        return tag;
    }
    tag.version = version;
    const auto flags = static_cast<unsigned char>(head[5]);
    tag.unsynchronised = flags & 0x80;
    tag.extendedHeader = version > 2 && (flags & 0x40); // in 2.2 the bit means compression
    tag.footer = version == 4 && (flags & 0x10);
    // The size field counts neither header nor footer: 300 with a footer gives 320.
    tag.tagBytes =
        kHeaderSize + qsizetype(Synchsafe(head.sliced(6, 4))) + (tag.footer ? kHeaderSize : 0);
    return tag;
}

void Id3v2Frames::WalkFrames(QByteArrayView bytes, qsizetype from, qsizetype to) {
    const int header = FrameHeaderSize();
    const int idLength = version == 2 ? 3 : 4;
    qsizetype at = from;
    complete = true;
    while (at + header <= to && bytes[at] != '\0') {
        const QByteArrayView id = bytes.sliced(at, idLength);
        const QByteArrayView sizeBytes = bytes.sliced(at + idLength, version == 2 ? 3 : 4);
        const qsizetype size = version == 4 ? Synchsafe(sizeBytes) : BigEndian(sizeBytes);
        if (!std::all_of(id.begin(), id.end(), IsIdCharacter) || at + header + size > to) {
            complete = false; // not where a frame should be: the walk cannot go on
            break;
        }
        frames.append({id.toByteArray(), at, header + size});
        at += header + size;
    }
    framesEnd = at;
}

} // namespace media
