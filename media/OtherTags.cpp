#include "media/OtherTags.h"

#include "host/SafeFile.h"
#include "media/SongFile.h"
#include "media/TagText.h"
#include "media/TitleSource.h"

#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

namespace media {

namespace {

// A song is read whole to be rewritten; past this it is refused rather than held in memory.
constexpr qint64 kMaxRewrittenBytes = qint64(1) << 30;

QString Text(const TagLib::String& value) {
    return CleanTagText(QString::fromStdWString(value.toWString()));
}

TagLib::String TagText(const QString& value) {
    return TagLib::String(value.toStdWString());
}

OtherTags FieldsOf(const TagLib::Tag* tag, TitleSource source) {
    OtherTags fields{{}, {}, {}, {}, {}, {}, TitleSource::FileName};
    if (!tag) {
        return fields;
    }
    fields.title = Text(tag->title());
    fields.artist = Text(tag->artist());
    fields.album = Text(tag->album());
    fields.year = tag->year() > 0 ? QString::number(tag->year()) : QString();
    fields.comment = Text(tag->comment());
    fields.genre = Text(tag->genre());
    fields.source = fields.title.isEmpty() ? TitleSource::FileName : source;
    return fields;
}

// The file as TagLib's class for its format, reading from Stream.
struct Opened {
    std::unique_ptr<TagLib::File> file;
    TagLib::Tag* tag = nullptr; // the tag of the file's own kind that titles come from
    TitleSource source = TitleSource::FileName;
};

// A song read for its tag through a descriptor the caller holds, by pread from two windows: the
// head of the file and the block read last elsewhere. TagLib seeks and reads a few bytes at a
// time, back and forth between the head and the end; through a FILE that is a system call or
// two for each, here one for each window.
class DescriptorStream final : public TagLib::IOStream {
public:
    DescriptorStream(int fd, long size) : mFd(fd), mSize(size) {}

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override {
        const long wanted = long(std::min<unsigned long>(
            length, static_cast<unsigned long>(std::max<long>(0, mSize - mPosition))));
        TagLib::ByteVector out(static_cast<unsigned int>(wanted), '\0');
        long done = 0;
        while (done < wanted) {
            const Window* window = WindowAt(mPosition, wanted - done);
            if (!window) {
                // More than a window, outside both (a long comment, a picture): read at once.
                const long got = ReadAt(out.data() + done, mPosition, wanted - done);
                done += got;
                mPosition += got;
                break;
            }
            const long from = mPosition - window->start;
            const long count = std::min(wanted - done, long(window->bytes.size()) - from);
            if (count <= 0) {
                break;
            }
            std::memcpy(out.data() + done, window->bytes.constData() + from, size_t(count));
            done += count;
            mPosition += count;
        }
        out.resize(static_cast<unsigned int>(done));
        return out;
    }
    // Read only: TagLib writes nothing when it only reads a tag.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override {
        const long base = from == Beginning ? 0 : from == Current ? mPosition : mSize;
        mPosition = std::max<long>(0, base + offset);
    }
    long tell() const override { return mPosition; }
    long length() override { return mSize; }
    void truncate(long) override {}

private:
    struct Window {
        long start = 0;
        QByteArray bytes;
        bool Covers(long at) const { return at >= start && at < start + long(bytes.size()); }
    };
    static constexpr long kHeadBytes = 64 * 1024;
    static constexpr long kWindowBytes = 16 * 1024;

    // The window that holds at, loaded where needed; none for a read larger than a window
    // outside the head.
    const Window* WindowAt(long at, long wanted) {
        if (at < kHeadBytes) {
            if (!mHeadRead) {
                mHeadRead = true;
                Load(mHead, 0, kHeadBytes);
            }
            if (mHead.Covers(at)) {
                return &mHead;
            }
        }
        if (!mOther.Covers(at)) {
            if (wanted > kWindowBytes) {
                return nullptr;
            }
            Load(mOther, at, kWindowBytes);
        }
        return mOther.Covers(at) ? &mOther : nullptr;
    }
    void Load(Window& window, long at, long length) {
        window.start = at;
        window.bytes.resize(qsizetype(std::min(length, mSize - at)));
        window.bytes.truncate(qsizetype(ReadAt(window.bytes.data(), at, window.bytes.size())));
    }
    long ReadAt(char* into, long at, long length) const {
        long got = 0;
        while (got < length) {
            const ssize_t n = ::pread(mFd, into + got, size_t(length - got), off_t(at + got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += long(n);
        }
        return got;
    }

    int mFd;
    long mSize;
    long mPosition = 0;
    bool mHeadRead = false;
    Window mHead;
    Window mOther;
};

Opened OpenAs(TagLib::IOStream* stream, SongFormat format) {
    Opened opened;
    switch (format) {
    case SongFormat::Flac: {
        auto file = std::make_unique<TagLib::FLAC::File>(
            stream, TagLib::ID3v2::FrameFactory::instance(), false);
        opened.tag = file->isValid() ? file->xiphComment(true) : nullptr;
        opened.source = TitleSource::Vorbis;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::OggVorbis: {
        auto file = std::make_unique<TagLib::Ogg::Vorbis::File>(stream, false);
        opened.tag = file->isValid() ? file->tag() : nullptr;
        opened.source = TitleSource::Vorbis;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::OggOpus: {
        auto file = std::make_unique<TagLib::Ogg::Opus::File>(stream, false);
        opened.tag = file->isValid() ? file->tag() : nullptr;
        opened.source = TitleSource::Vorbis;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::OggFlac: {
        auto file = std::make_unique<TagLib::Ogg::FLAC::File>(stream, false);
        opened.tag = file->isValid() ? file->tag() : nullptr;
        opened.source = TitleSource::Vorbis;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::Mp4: {
        auto file = std::make_unique<TagLib::MP4::File>(stream, false);
        opened.tag = file->isValid() ? file->tag() : nullptr;
        opened.source = TitleSource::Mp4;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::Wav: {
        auto file = std::make_unique<TagLib::RIFF::WAV::File>(stream, false);
        if (file->isValid()) {
            // An ID3v2 chunk where the tagger wrote one, else the INFO list.
            const bool id3 = file->hasID3v2Tag() && !file->ID3v2Tag()->isEmpty();
            opened.tag = id3 ? static_cast<TagLib::Tag*>(file->ID3v2Tag())
                             : static_cast<TagLib::Tag*>(file->InfoTag());
            opened.source = id3 ? TitleSource::Id3v2 : TitleSource::Riff;
        }
        opened.file = std::move(file);
        break;
    }
    case SongFormat::Aiff: {
        auto file = std::make_unique<TagLib::RIFF::AIFF::File>(stream, false);
        opened.tag = file->isValid() ? file->tag() : nullptr;
        opened.source = TitleSource::Id3v2;
        opened.file = std::move(file);
        break;
    }
    case SongFormat::Mp3:
        break;
    }
    if (opened.file && !opened.file->isValid()) {
        opened.file.reset();
    }
    return opened;
}

bool Save(TagLib::File& file, SongFormat format) {
    if (format == SongFormat::Wav) {
        // The tag kinds the file has, or INFO for one without; the other kind is kept.
        auto& wav = static_cast<TagLib::RIFF::WAV::File&>(file);
        const bool id3 = wav.hasID3v2Tag() && !wav.ID3v2Tag()->isEmpty();
        const bool info = wav.hasInfoTag() || !id3;
        const int kinds =
            (id3 ? TagLib::RIFF::WAV::File::ID3v2 : 0) | (info ? TagLib::RIFF::WAV::File::Info : 0);
        // An ID3v2 chunk keeps its version where TagLib can write it (2.3 or 2.4).
        const bool v3 = id3 && wav.ID3v2Tag()->header()->majorVersion() == 3;
        return wav.save(TagLib::RIFF::WAV::File::TagTypes(kinds), TagLib::File::StripNone,
                        v3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
    }
    return file.save();
}

// Why a song may not be rewritten, as the MP3 writer refuses: empty when it may.
QString Refusal(const QByteArray& path) {
    const SongFile file(path, O_RDONLY);
    struct stat info {};
    if (file.Descriptor() < 0) {
        return host::ReasonForErrno(file.OpenError());
    }
    if (::fstat(file.Descriptor(), &info) != 0) {
        return host::ReasonForErrno(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder")
                                     : QStringLiteral("it is not a regular file");
    }
    if (!file.WritePermitted()) {
        return QStringLiteral("it is read-only");
    }
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0) {
        return host::ReasonForErrno(errno);
    }
    if (info.st_nlink > 1) {
        return QStringLiteral("it has other hard links, which a rewrite would part");
    }
    if (info.st_size > kMaxRewrittenBytes) {
        return QStringLiteral("it is larger than 1 GB");
    }
    return {};
}

} // namespace

std::optional<OtherTags> ReadOtherTagsOfDescriptor(int fd, SongFormat format) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || size > off_t(std::numeric_limits<long>::max())) {
        return std::nullopt;
    }
    DescriptorStream stream(fd, long(size));
    const Opened opened = OpenAs(&stream, format);
    if (!opened.file) {
        return std::nullopt;
    }
    return FieldsOf(opened.tag, opened.source);
}

QString WriteOtherTitleAndArtist(const QByteArray& path, SongFormat format, const QString& title,
                                 const QString& artist) {
    if (QString why = Refusal(path); !why.isEmpty()) {
        return why;
    }
    const host::ReadResult read = host::ReadRegularFile(path, kMaxRewrittenBytes);
    if (!read.bytes) {
        return read.reason;
    }
    // TagLib rewrites a copy in memory; the file itself changes only in one replacement.
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(read.bytes->constData(), unsigned(read.bytes->size())));
    Opened opened = OpenAs(&stream, format);
    if (!opened.file || !opened.tag) {
        return QStringLiteral("its tag could not be read");
    }
    const QString oldTitle = Text(opened.tag->title());
    const QString oldArtist = Text(opened.tag->artist());
    const QString newTitle = CleanTagText(title);
    const QString newArtist = CleanTagText(artist);
    if (oldTitle == newTitle && oldArtist == newArtist) {
        return {}; // an untouched edit writes nothing
    }
    if (oldTitle != newTitle) {
        opened.tag->setTitle(TagText(newTitle));
    }
    if (oldArtist != newArtist) {
        opened.tag->setArtist(TagText(newArtist));
    }
    if (!Save(*opened.file, format)) {
        return QStringLiteral("its tag could not be written");
    }
    const TagLib::ByteVector* data = stream.data();
    const host::FileOutcome outcome =
        host::ReplaceFile(path, QByteArray(data->data(), qsizetype(data->size())));
    return outcome ? QString() : outcome.reason;
}

} // namespace media
