#include "media/Id3v2Frames.h"
#include "media/Id3v2Head.h"
#include "media/SongFile.h"

#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>

#include <algorithm>

namespace media {

namespace {

constexpr int kHeaderSize = Id3v2Frames::kHeaderSize;
constexpr qint64 kMaxTagBytes = qint64(16) << 20;
constexpr int kPadding = 1024; // room for the next edits when the tag has to grow

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A text frame in the form of the tag's version, rendered by TagLib: Latin-1 where the text
// allows, else UTF-16 with a byte order mark (2.2, 2.3) or UTF-8 (2.4). Empty for no text.
QByteArray textFrame(const Id3v2Frames& tag, const QByteArray& id, const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // TagLib renders the body; the header is written here in the form of the tag's version
    // (a 2.2 frame has the same body as a 2.3 one under a shorter header).
    const QByteArray fourLetterId = tag.version != 2 ? id : id == "TT2" ? "TIT2" : "TPE1";
    const TagLib::String::Type encoding = fitsLatin1(text)   ? TagLib::String::Latin1
                                          : tag.version == 4 ? TagLib::String::UTF8
                                                             : TagLib::String::UTF16;
    TagLib::ID3v2::TextIdentificationFrame frame(
        TagLib::ByteVector(fourLetterId.constData(), uint(fourLetterId.size())), encoding);
    frame.setText(TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8));
    const TagLib::ByteVector rendered = frame.render();
    const QByteArray body(rendered.data() + kHeaderSize, int(rendered.size()) - kHeaderSize);
    QByteArray bytes = id + tag.frameSizeBytes(quint32(body.size()));
    if (tag.version != 2) {
        bytes += QByteArray(2, '\0'); // no flags
    }
    return bytes + body;
}

// The frames of the tag with the title and artist frames replaced in their places (or added
// at the end), every other frame as it was.
QByteArray editedFrames(const Id3v2Frames& tag, const QByteArray& bytes, const QString& title,
                        const QString& artist) {
    QByteArray frames;
    bool titleDone = false;
    bool artistDone = false;
    for (const Id3v2Frames::Frame& frame : tag.frames) {
        if (frame.id == tag.titleId() || frame.id == tag.artistId()) {
            const bool isTitle = frame.id == tag.titleId();
            bool& done = isTitle ? titleDone : artistDone;
            if (!done) { // a second frame of the same id goes, so every reader sees the same
                frames += textFrame(tag, frame.id, isTitle ? title : artist);
                done = true;
            }
            continue;
        }
        frames += bytes.mid(frame.offset, frame.size);
    }
    if (!titleDone) {
        frames += textFrame(tag, tag.titleId(), title);
    }
    if (!artistDone) {
        frames += textFrame(tag, tag.artistId(), artist);
    }
    return frames;
}

} // namespace

bool WriteId3v2TitleAndArtist(const SongFile& file, const QByteArray& path, const QString& title,
                              const QString& artist) {
    char header[kHeaderSize];
    if (file.readSome(header, kHeaderSize, 0) != kHeaderSize) {
        return true; // too short to hold a tag
    }
    Id3v2Frames tag = Id3v2Frames::FromHeader(QByteArrayView(header, kHeaderSize));
    if (tag.version == 0) {
        return true;
    }
    if (tag.unsynchronised || tag.extendedHeader || tag.footer || tag.tagBytes > kMaxTagBytes) {
        return false;
    }
    QByteArray bytes(tag.tagBytes, Qt::Uninitialized);
    if (!file.readAt(bytes.data(), int(tag.tagBytes), 0)) {
        return false; // the file is shorter than its tag says
    }
    tag.walk(bytes, kHeaderSize, tag.tagBytes);
    const QByteArrayView padding = QByteArrayView(bytes).sliced(tag.framesEnd);
    if (!tag.complete || std::any_of(padding.begin(), padding.end(), [](char c) { return c; })) {
        return false; // not a layout we can be sure to keep
    }

    const QByteArray frames = editedFrames(tag, bytes, title, artist);
    const qsizetype room = tag.tagBytes - kHeaderSize;
    if (frames.size() <= room) {
        QByteArray edited = bytes.first(kHeaderSize) + frames;
        edited.append(QByteArray(room - frames.size(), '\0'));
        return edited == bytes || file.writeAt(edited.constData(), int(edited.size()), 0);
    }
    // The tag grows: TagLib moves the rest of the file up in place, as taggers do.
    QByteArray edited = bytes.first(6) + SynchsafeBytes(quint32(frames.size() + kPadding));
    edited += frames + QByteArray(kPadding, '\0');
    const off_t before = file.endOffset();
    {
        TagLib::FileStream stream(path.constData());
        if (!stream.isOpen() || stream.readOnly()) {
            return false;
        }
        stream.insert(TagLib::ByteVector(edited.constData(), uint(edited.size())), 0,
                      ulong(tag.tagBytes));
    }
    return file.endOffset() == before + (edited.size() - tag.tagBytes);
}

} // namespace media
