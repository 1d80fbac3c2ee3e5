#include "media/OtherTags.h"

#include "host/SafeFile.h"
#include "media/Id3Tag.h"
#include "media/SongFile.h"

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

#include <memory>

namespace media {

namespace {

// A song is read whole to be rewritten; past this it is refused rather than held in memory.
constexpr qint64 kMaxRewrittenBytes = qint64(1) << 30;

QString Text(const TagLib::String& value) {
    return c_ID3::CleanCrap(QString::fromStdWString(value.toWString()));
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

std::optional<OtherTags> ReadOtherTags(const QByteArray& path, SongFormat format) {
    TagLib::FileStream stream(path.constData(), true);
    if (!stream.isOpen()) {
        return std::nullopt;
    }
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
    const QString newTitle = c_ID3::CleanCrap(title);
    const QString newArtist = c_ID3::CleanCrap(artist);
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
