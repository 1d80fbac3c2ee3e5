#include "media/Id3v2Head.h"

#include "media/Id3v2Frames.h"
#include "media/SongFile.h"
#include "media/Windows1252.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfile.h>

#include <memory>

namespace media {

namespace {

constexpr int kHeaderSize = Id3v2Frames::kHeaderSize;
// Most tags fit in the first read; a larger one (a cover picture) takes a second.
constexpr int kFirstRead = 4096;
constexpr qint64 kMaxTagBytes = qint64(16) << 20;

// TagLib reads a whole tag from a File; this one is the tag's bytes in memory, so TagLib never
// looks through the rest of the song for other tags.
class TagBytes final : public TagLib::File {
public:
    explicit TagBytes(TagLib::IOStream* stream) : TagLib::File(stream) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// Windows taggers wrote their code page into frames marked Latin-1, so the control characters
// 0x80-0x9F, which no title holds, are read as that code page's ’ – € and the like.
QString Text(const TagLib::String& string) {
    QString decoded = QString::fromUtf8(string.toCString(true));
    for (QChar& c : decoded) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) {
            c = media::FromWindows1252(QByteArray(1, char(c.unicode()))).front();
        }
    }
    return decoded;
}

TagLib::ByteVector Vector(QByteArrayView bytes) {
    return TagLib::ByteVector(bytes.data(), uint(bytes.size()));
}

// The text of one frame, decoded by TagLib's frame factory (every text encoding, compressed
// and unsynchronised frames).
QString FrameText(const TagLib::ID3v2::Header& header, QByteArrayView frame) {
    const std::unique_ptr<TagLib::ID3v2::Frame> parsed(
        TagLib::ID3v2::FrameFactory::instance()->createFrame(Vector(frame), &header));
    return parsed ? Text(parsed->toString()) : QString();
}

// The tag's bytes as they start the file, cut at kMaxTagBytes and at the file's end.
QByteArray TagBytesOf(const SongFile& file, Id3v2Frames& layout) {
    QByteArray bytes(kFirstRead, Qt::Uninitialized);
    const qint64 got = file.ReadSome(bytes.data(), kFirstRead, 0);
    layout = Id3v2Frames::FromHeader(QByteArrayView(bytes.constData(), qMax<qint64>(got, 0)));
    if (layout.version == 0) {
        return {};
    }
    const qint64 whole = qMin<qint64>(kMaxTagBytes, layout.tagBytes);
    if (whole <= got) {
        bytes.resize(whole);
        return bytes;
    }
    bytes.resize(whole);
    const qint64 more = file.ReadSome(bytes.data() + got, int(whole - got), got);
    bytes.resize(got + qMax<qint64>(more, 0));
    return bytes;
}

} // namespace

QString Id3v2FrameText(QByteArrayView tagHeader, QByteArrayView frame) {
    const TagLib::ID3v2::Header header(Vector(tagHeader.first(kHeaderSize)));
    return FrameText(header, frame);
}

Id3v2Head ReadId3v2Head(const SongFile& file) {
    Id3v2Head head;
    Id3v2Frames layout;
    const QByteArray bytes = TagBytesOf(file, layout);
    if (layout.version == 0) {
        return head;
    }

    // Only the two frames wanted go through TagLib: making every frame of the tag costs
    // several times the reading of the file.
    const TagLib::ID3v2::Header header(Vector(QByteArrayView(bytes).first(kHeaderSize)));
    QByteArray body =
        bytes.mid(kHeaderSize,
                  (layout.footer ? layout.tagBytes - kHeaderSize : layout.tagBytes) - kHeaderSize);
    if (layout.unsynchronised && layout.version < 4) {
        const TagLib::ByteVector decoded = TagLib::ID3v2::SynchData::decode(Vector(body));
        body = QByteArray(decoded.data(), decoded.size());
    }
    qsizetype framesStart = 0;
    if (layout.extendedHeader && body.size() >= 4) {
        // Its size counts itself in 2.4, not in 2.3.
        const QByteArrayView size = QByteArrayView(body).first(4);
        framesStart = layout.version == 4 ? Synchsafe(size) : 4 + qsizetype(BigEndian(size));
    }
    layout.WalkFrames(body, qMin(framesStart, body.size()), body.size());
    if (layout.complete && layout.Find(layout.TitleId())) {
        for (const auto& [id, wanted] : {std::pair{layout.TitleId(), &head.title},
                                         std::pair{layout.ArtistId(), &head.artist}}) {
            if (const Id3v2Frames::Frame* frame = layout.Find(id)) {
                *wanted =
                    FrameText(header, QByteArrayView(body).sliced(frame->offset, frame->size));
            }
        }
        return head;
    }
    // Frames out of their places (some taggers got 2.4's sizes wrong), or no title where the
    // walk looked (a player sets the extended-header flag and writes none): TagLib's reading
    // of the whole tag knows those mistakes.
    TagLib::ByteVectorStream stream(Vector(bytes));
    TagBytes tagFile(&stream);
    const TagLib::ID3v2::Tag tag(&tagFile, 0);
    head.title = Text(tag.title());
    head.artist = Text(tag.artist());
    // TagLib stops at a frame of size 0, which the walk steps over: a frame the walk found in
    // place past one still counts.
    for (const auto& [id, wanted] :
         {std::pair{layout.TitleId(), &head.title}, std::pair{layout.ArtistId(), &head.artist}}) {
        const Id3v2Frames::Frame* frame = layout.complete ? layout.Find(id) : nullptr;
        if (wanted->isEmpty() && frame) {
            *wanted = FrameText(header, QByteArrayView(body).sliced(frame->offset, frame->size));
        }
    }
    return head;
}

} // namespace media
