#include "media/Id3Tag.h"
#include "media/Id3v2Frames.h"
#include "media/Id3v2Head.h"
#include "media/SongFile.h"

#include <taglib/textidentificationframe.h>

#include <algorithm>

namespace media {

namespace {

constexpr int kHeaderSize = Id3v2Frames::kHeaderSize;
constexpr qint64 kMaxTagBytes = qint64(16) << 20;
constexpr int kPadding = 1024; // room for the next edits when the tag has to grow

bool FitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A text frame in the form of the tag's version, rendered by TagLib: Latin-1 where the text
// allows, else UTF-16 with a byte order mark (2.2, 2.3) or UTF-8 (2.4). Empty for no text.
QByteArray TextFrame(const Id3v2Frames& tag, const QByteArray& id, const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // TagLib renders the body; the header is written here in the form of the tag's version
    // (a 2.2 frame has the same body as a 2.3 one under a shorter header).
    const QByteArray fourLetterId = tag.version != 2 ? id : id == "TT2" ? "TIT2" : "TPE1";
    const TagLib::String::Type encoding = FitsLatin1(text)   ? TagLib::String::Latin1
                                          : tag.version == 4 ? TagLib::String::UTF8
                                                             : TagLib::String::UTF16;
    TagLib::ID3v2::TextIdentificationFrame frame(
        TagLib::ByteVector(fourLetterId.constData(), uint(fourLetterId.size())), encoding);
    frame.setText(TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8));
    const TagLib::ByteVector rendered = frame.render();
    const QByteArray body(rendered.data() + kHeaderSize, int(rendered.size()) - kHeaderSize);
    QByteArray bytes = id + tag.FrameSizeBytes(quint32(body.size()));
    if (tag.version != 2) {
        bytes += QByteArray(2, '\0'); // no flags
    }
    return bytes + body;
}

// The frames of the tag with the title and artist frames replaced in their places (or added
// at the end), every other frame as it was.
QByteArray EditedFrames(const Id3v2Frames& tag, const QByteArray& bytes, const QString& title,
                        const QString& artist) {
    QByteArray frames;
    bool titleDone = false;
    bool artistDone = false;
    for (const Id3v2Frames::Frame& frame : tag.frames) {
        if (frame.id == tag.TitleId() || frame.id == tag.ArtistId()) {
            const bool isTitle = frame.id == tag.TitleId();
            bool& done = isTitle ? titleDone : artistDone;
            if (!done) { // a second frame of the same id goes, so every reader sees the same
                const QString& text = isTitle ? title : artist;
                const QByteArrayView old = QByteArrayView(bytes).sliced(frame.offset, frame.size);
                // A frame that already reads as the text keeps its encoding and flags.
                const bool same =
                    !text.isEmpty() && c_ID3::CleanCrap(Id3v2FrameText(bytes, old)) == text;
                frames += same ? old.toByteArray() : TextFrame(tag, frame.id, text);
                done = true;
            }
            continue;
        }
        frames += bytes.mid(frame.offset, frame.size);
    }
    if (!titleDone) {
        frames += TextFrame(tag, tag.TitleId(), title);
    }
    if (!artistDone) {
        frames += TextFrame(tag, tag.ArtistId(), artist);
    }
    return frames;
}

} // namespace

Id3v2Rewrite RewriteId3v2TitleAndArtist(const SongFile& file, qint64 end, const QString& title,
                                        const QString& artist) {
    Id3v2Rewrite rewrite;
    char header[kHeaderSize];
    if (file.ReadSome(header, kHeaderSize, 0) != kHeaderSize) {
        return rewrite; // too short to hold a tag
    }
    Id3v2Frames tag = Id3v2Frames::FromHeader(QByteArrayView(header, kHeaderSize));
    if (tag.version == 0) {
        return rewrite;
    }
    if (tag.unsynchronised || tag.extendedHeader || tag.footer) {
        rewrite.leftAlone = QStringLiteral("its ID3v2 tag is in a form that is not edited here");
        return rewrite;
    }
    if (tag.tagBytes > kMaxTagBytes) {
        rewrite.leftAlone = QStringLiteral("its ID3v2 tag is larger than 16 MB");
        return rewrite;
    }
    if (tag.tagBytes > end) {
        rewrite.leftAlone = QStringLiteral("its ID3v2 tag claims more bytes than the file holds");
        return rewrite;
    }
    QByteArray bytes(tag.tagBytes, Qt::Uninitialized);
    if (!file.ReadAt(bytes.data(), int(tag.tagBytes), 0)) {
        rewrite.leftAlone = QStringLiteral("its ID3v2 tag could not be read");
        return rewrite;
    }
    tag.WalkFrames(bytes, kHeaderSize, tag.tagBytes);
    const QByteArrayView padding = QByteArrayView(bytes).sliced(tag.framesEnd);
    if (!tag.complete || std::any_of(padding.begin(), padding.end(), [](char c) { return c; })) {
        rewrite.leftAlone = QStringLiteral("its ID3v2 frames are not where their headers say");
        return rewrite;
    }

    rewrite.oldBytes = tag.tagBytes;
    const QByteArray frames = EditedFrames(tag, bytes, title, artist);
    const qsizetype room = tag.tagBytes - kHeaderSize;
    if (frames.size() <= room) {
        rewrite.tag = bytes.first(kHeaderSize) + frames;
        rewrite.tag.append(QByteArray(room - frames.size(), '\0'));
        rewrite.changed = rewrite.tag != bytes;
        return rewrite;
    }
    rewrite.tag = bytes.first(6) + SynchsafeBytes(quint32(frames.size() + kPadding));
    rewrite.tag += frames + QByteArray(kPadding, '\0');
    rewrite.changed = true;
    return rewrite;
}

} // namespace media
