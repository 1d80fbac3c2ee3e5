#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace media {

// Where the parts of an ID3v2 tag lie in its bytes: the header, then the frames one after
// the other, then padding of zeros up to the size the header gives. Found by walking the frame
// headers; what a frame holds is for TagLib to read.
struct Id3v2Frames {
    static constexpr int kHeaderSize = 10;

    int version = 0; // 2, 3 or 4; 0 when the bytes do not begin with a tag of those versions
    bool unsynchronised = false;
    bool extendedHeader = false;
    bool footer = false;
    qsizetype tagBytes = 0; // header, frames, padding and footer

    struct Frame {
        QByteArray id;    // "TIT2", or "TT2" in version 2.2
        qsizetype offset; // of its header, in the bytes walked
        qsizetype size;   // its header included
    };
    QList<Frame> frames;
    qsizetype framesEnd = 0; // where the frames end and the padding begins
    bool complete = false;   // every frame read in place up to the padding or the end

    int FrameHeaderSize() const { return version == 2 ? 6 : 10; }
    QByteArray TitleId() const { return version == 2 ? "TT2" : "TIT2"; }
    QByteArray ArtistId() const { return version == 2 ? "TP1" : "TPE1"; }
    // The first frame of that id, or nullptr.
    const Frame* Find(const QByteArray& id) const;
    // The size of a frame body in the header form of this version.
    QByteArray FrameSizeBytes(quint32 size) const;

    // Reads the tag header at the start of the bytes (at least ten of them).
    static Id3v2Frames FromHeader(QByteArrayView head);
    // Walks the frames of the bytes from one offset to another (the tag's body, without
    // unsynchronisation and extended header).
    void WalkFrames(QByteArrayView bytes, qsizetype from, qsizetype to);
};

// Sizes: 7 bits a byte (tag headers, 2.4 frames) or 8 bits a byte.
quint32 Synchsafe(QByteArrayView fourBytes);
quint32 BigEndian(QByteArrayView bytes);
QByteArray SynchsafeBytes(quint32 value);

} // namespace media
