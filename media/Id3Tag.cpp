#include "media/Id3Tag.h"

#include "media/TagText.h"

#include "host/SafeFile.h"
#include "media/Id3v2Head.h"
#include "media/OtherTags.h"
#include "media/SongFile.h"
#include "media/SongFormat.h"
#include "media/SongPath.h"
#include "media/Windows1252.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr int kTagSize = 128;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;
// Where the fields lie in the block.
constexpr int kTitleAt = 3;
constexpr int kArtistAt = 33;
constexpr int kAlbumAt = 63;
constexpr int kYearAt = 93;
constexpr int kCommentAt = 97;
constexpr int kGenreAt = 127;

// CleanCrap of a field, done on its Windows-1252 bytes: the characters it removes are all ASCII,
// so cleaning before decoding gives the same text and copies it only once.
QString CleanedField(const char* bytes, int length) {
    int first = 0;
    int last = length;
    while (first < last && bytes[first] == ' ') {
        ++first;
    }
    while (last > first && bytes[last - 1] == ' ') {
        --last;
    }
    const auto removed = [](char c) { return c == '\n' || c == '\r' || c == '\0' || c == '\\'; };
    const char* const begin = bytes + first;
    const char* const end = bytes + last;
    if (std::none_of(begin, end, removed)) {
        return media::FromWindows1252(QByteArrayView(begin, end - begin));
    }
    char kept[kTextWidth];
    const char* const keptEnd = std::remove_copy_if(begin, end, kept, removed);
    return media::FromWindows1252(QByteArrayView(kept, keptEnd - kept));
}

// A long title continues in the comment field, its spaces written as "|".
QString JoinedTitle(const QString& title, const QString& comment) {
    if (title.size() == kTextWidth && title.endsWith(u'|')) {
        return title.left(kTextWidth - 1) + QString(comment).replace(u'|', u' ');
    }
    return title;
}

bool IsTagMarker(const char* bytes) {
    return QByteArrayView(bytes, 3).compare("TAG", Qt::CaseInsensitive) == 0;
}

// The fields of a block as GetIdTag takes them.
struct Fields {
    QString title; // the title field alone, without a continuation in the comment
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString genre;
};

Fields ReadFields(const char* block) {
    Fields fields;
    fields.title = CleanedField(block + kTitleAt, kTextWidth);
    fields.artist = CleanedField(block + kArtistAt, kTextWidth);
    fields.album = CleanedField(block + kAlbumAt, kTextWidth);
    fields.year = media::FromWindows1252(QByteArrayView(block + kYearAt, kYearWidth)); // as is
    // ID3v1.1: a NUL in the comment's 29th byte makes its 30th the track number, no text.
    const bool track = block[kCommentAt + 28] == '\0' && block[kCommentAt + 29] != '\0';
    fields.comment = CleanedField(block + kCommentAt, track ? kTextWidth - 2 : kTextWidth);
    const int genre = static_cast<unsigned char>(block[kGenreAt]);
    fields.genre = genre < c_ID3::GenreList().size() ? c_ID3::GenreList()[genre] : QString();
    return fields;
}

} // namespace

bool c_ID3::GetIdTag(const QString& fileName) {
    return GetIdTagNative(media::PathBytes(fileName));
}

bool c_ID3::GetIdTagNative(const QByteArray& path) {
    Title.clear();
    Artist.clear();
    Album.clear();
    Year.clear();
    Comment.clear();
    mTitleFrom = media::TitleSource::FileName;

    // Reading needs no fstat: a folder or a FIFO fails at lseek or pread all the same, and a
    // scan of thousands of songs is mostly these system calls.
    const media::SongFile file(path, O_RDONLY);
    const off_t size = file.EndOffset();
    if (size < 0) {
        return false;
    }
    // The formats beside MP3 keep their titles in tags of their own kind.
    if (const media::SongFormat format = media::SongFormatOfDescriptor(file.Descriptor());
        media::IsOtherFormat(format)) {
        const std::optional<media::OtherTags> tags =
            media::ReadOtherTagsOfDescriptor(file.Descriptor(), format);
        if (tags) {
            Title = tags->title;
            Artist = tags->artist;
            Album = tags->album;
            Year = tags->year;
            Comment = tags->comment;
            Genre = tags->genre;
            mTitleFrom = tags->source;
        }
        return true;
    }
    char block[kTagSize];
    if (size >= kTagSize && !file.ReadAt(block, kTagSize, size - kTagSize)) {
        return false;
    }
    if (size >= kTagSize && IsTagMarker(block)) { // a shorter file cannot hold the block
        Fields fields = ReadFields(block);
        Title = std::move(fields.title);
        Artist = std::move(fields.artist);
        Album = std::move(fields.album);
        Year = std::move(fields.year);
        Comment = std::move(fields.comment);
        Genre = std::move(fields.genre);
    }
    Genre = CleanCrap(Genre); // the other fields are cleaned already

    Title = JoinedTitle(Title, Comment);
    if (!Title.isEmpty()) {
        mTitleFrom = media::TitleSource::Id3v1;
    }
    if (Title.isEmpty() || Artist.isEmpty()) {
        const media::Id3v2Head head = media::ReadId3v2Head(file);
        if (Title.isEmpty()) {
            Title = CleanCrap(head.title);
            mTitleFrom = Title.isEmpty() ? mTitleFrom : media::TitleSource::Id3v2;
        }
        if (Artist.isEmpty()) {
            Artist = CleanCrap(head.artist);
        }
    }
    return true;
}

bool c_ID3::PutIdTag(const QString& fileName) {
    return PutIdTagNative(media::PathBytes(fileName));
}

bool c_ID3::PutIdTagNative(const QByteArray& path) {
    mLastError.clear();
    mLastNote.clear();
    const auto refuse = [this](const QString& why) {
        mLastError = why;
        return false;
    };
    const media::SongFile file(path, O_RDONLY);
    struct stat info {};
    if (file.Descriptor() < 0) {
        return refuse(host::ReasonForErrno(file.OpenError()));
    }
    if (::fstat(file.Descriptor(), &info) != 0) {
        return refuse(host::ReasonForErrno(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder")
                                            : QStringLiteral("it is not a regular file"));
    }
    // The formats beside MP3 get title and artist in their own tag kind, never an ID3 tag.
    if (const media::SongFormat format = media::SongFormatOfDescriptor(file.Descriptor());
        media::IsOtherFormat(format)) {
        const QString why = media::WriteOtherTitleAndArtist(path, format, Title, Artist);
        if (!why.isEmpty()) {
            return refuse(why);
        }
        CleanFields();
        return true;
    }
    if (!file.WritePermitted()) {
        return refuse(QStringLiteral("it is read-only"));
    }
    // The new file is renamed over the old one, which a folder's write permission allows: only
    // a file this user may write is replaced.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0) {
        return refuse(host::ReasonForErrno(errno));
    }
    // The new file takes the name; the other names would keep the old one, unseen.
    if (info.st_nlink > 1) {
        return refuse(QStringLiteral("it has other hard links, which a rewrite would part"));
    }
    const qint64 size = info.st_size;
    if (size < kTagSize) {
        return refuse(QStringLiteral("it is shorter than a tag (128 bytes)"));
    }
    char old[kTagSize];
    if (!file.ReadAt(old, kTagSize, off_t(size - kTagSize))) {
        return refuse(QStringLiteral("it could not be read"));
    }
    const bool hadTag = IsTagMarker(old);
    const qint64 audioEnd = hadTag ? size - kTagSize : size;

    // The ID3v2 tag can hold what ID3v1 cannot (any character, any length), so it gets the
    // texts as given; an untouched title read from it is then written back as it was.
    const media::Id3v2Rewrite head =
        media::RewriteId3v2TitleAndArtist(file, audioEnd, CleanCrap(Title), CleanCrap(Artist));
    const QByteArray tail = Block(hadTag ? old : nullptr);

    if (head.changed || !hadTag || tail != QByteArrayView(old, kTagSize)) {
        // One new file holds both tags and the audio between them, copied by the kernel.
        const host::FileOutcome outcome = host::ReplaceFile(path, [&](int fd) {
            if (const int error = host::WriteAll(fd, head.tag.constData(), head.tag.size())) {
                return error;
            }
            if (const int error = host::CopyRange(file.Descriptor(), head.oldBytes,
                                                  audioEnd - head.oldBytes, fd)) {
                return error;
            }
            return host::WriteAll(fd, tail.constData(), tail.size());
        });
        if (!outcome) {
            return refuse(outcome.reason);
        }
    }
    mLastNote = head.leftAlone;
    CleanFields();
    return true;
}

QByteArray c_ID3::Block(const char* old) {
    // What the caller left as it was read keeps its bytes: a genre of none (255), a track
    // number, NUL padding, bytes another tagger wrote.
    const Fields was = old ? ReadFields(old) : Fields{};
    const bool keepTitle = old && Title == JoinedTitle(was.title, was.comment);
    const bool keepArtist = old && Artist == was.artist;
    const bool keepAlbum = old && Album == was.album;
    const bool keepYear = old && Year == was.year;
    const bool keepGenre = old && Genre == was.genre;
    bool keepComment = old && Comment == was.comment;

    if (Title.size() > kTextWidth) {
        keepComment = keepComment && keepTitle; // a new long title continues in the comment
        Comment = Title.mid(kTextWidth - 1).replace(u' ', u'|');
        Title = Title.left(kTextWidth - 1) + u'|';
    }
    Title = SpaceOut(Title, kTextWidth);
    Artist = SpaceOut(Artist, kTextWidth);
    Album = SpaceOut(Album, kTextWidth);
    Year = SpaceOut(Year, kYearWidth);
    Comment = SpaceOut(Comment, kTextWidth);

    int genre = 0;
    const QStringList& genres = GenreList();
    for (int i = 0; i < genres.size(); ++i) {
        if (genres[i].compare(Genre, Qt::CaseInsensitive) == 0) {
            genre = i;
        }
    }

    const auto field = [old](bool keep, int at, const QString& text) {
        return keep ? QByteArray(old + at, int(text.size())) : media::ToWindows1252(text);
    };
    QByteArray bytes = old ? QByteArray(old, 3) : QByteArray("TAG"); // "tag" reads as well
    bytes.reserve(kTagSize);
    bytes += field(keepTitle, kTitleAt, Title);
    bytes += field(keepArtist, kArtistAt, Artist);
    bytes += field(keepAlbum, kAlbumAt, Album);
    bytes += field(keepYear, kYearAt, Year);
    bytes += field(keepComment, kCommentAt, Comment);
    bytes += keepGenre ? old[kGenreAt] : char(genre);
    Q_ASSERT(bytes.size() == kTagSize); // SpaceOut fixed every width, one byte a character
    return bytes;
}

void c_ID3::CleanFields() {
    Title = CleanCrap(Title);
    Album = CleanCrap(Album);
    Artist = CleanCrap(Artist);
    Genre = CleanCrap(Genre);
    Comment = CleanCrap(Comment);
}

QString c_ID3::CleanCrap(const QString& text) {
    return media::CleanTagText(text);
}

QString c_ID3::SpaceOut(const QString& text, int width) {
    if (text.size() < width) {
        return text + QString(width - text.size(), u' ');
    }
    return text.left(width);
}

QString c_ID3::TitleFromFileName(const QString& fileName) {
    QString title = CleanCrap(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    // A byte PathText kept from a name that is not UTF-8 would show as a box; such names were
    // mostly written on Windows, so the title reads the byte in its code page.
    for (QChar& c : title) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
            c = media::FromWindows1252(QByteArray(1, char(c.unicode() - 0xDC00))).front();
        }
    }
    title.replace(u'_', u' ');
    // The other formats' extension at the end ("Song.flac"); every ".mp3" goes below.
    if (const qsizetype extension = media::SongExtensionLength(title.toUtf8());
        !title.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive)) {
        title.chop(extension);
    }
    title.remove(QStringLiteral(".mp3"), Qt::CaseInsensitive);
    // Trimmed once more: "Song _.mp3" leaves spaces that CleanCrap could not see, and a name
    // of nothing else would make a blank answer button.
    title = CleanCrap(title);
    return title.isEmpty() ? QStringLiteral("Unknown") : title;
}
