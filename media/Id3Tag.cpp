#include "media/Id3Tag.h"

#include "media/Id3v2Head.h"
#include "media/SongFile.h"
#include "media/SongPath.h"
#include "media/Windows1252.h"

#include <fcntl.h>

#include <algorithm>

namespace {

constexpr int kTagSize = 128;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;

// CleanCrap of a field, done on its Windows-1252 bytes: the characters it removes are all ASCII,
// so cleaning before decoding gives the same text and copies it only once.
QString cleanedField(const char* bytes, int length) {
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
QString joinedTitle(const QString& title, const QString& comment) {
    if (title.size() == kTextWidth && title.endsWith(u'|')) {
        return title.left(kTextWidth - 1) + QString(comment).replace(u'|', u' ');
    }
    return title;
}

bool isRemoved(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0) || c == u'\\';
}

bool isTagMarker(const char* bytes) {
    return QByteArrayView(bytes, 3).compare("TAG", Qt::CaseInsensitive) == 0;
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
    const off_t size = file.endOffset();
    if (size < 0) {
        return false;
    }
    char block[kTagSize];
    if (size >= kTagSize && !file.readAt(block, kTagSize, size - kTagSize)) {
        return false;
    }
    if (size >= kTagSize && isTagMarker(block)) { // a shorter file cannot hold the block
        Title = cleanedField(block + 3, kTextWidth);
        Artist = cleanedField(block + 33, kTextWidth);
        Album = cleanedField(block + 63, kTextWidth);
        Year = media::FromWindows1252(QByteArrayView(block + 93, kYearWidth)); // not cleaned
        Comment = cleanedField(block + 97, kTextWidth);
        const int genre = static_cast<unsigned char>(block[127]);
        Genre = genre < GenreList().size() ? GenreList()[genre] : QString();
    }
    Genre = CleanCrap(Genre); // the other fields are cleaned already

    Title = joinedTitle(Title, Comment);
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
    // The ID3v2 tag can hold what ID3v1 cannot (any character, any length), so it gets the
    // texts as given; an untouched title read from it is then written back as it was.
    const QString wholeTitle = CleanCrap(Title);
    const QString wholeArtist = CleanCrap(Artist);
    if (Title.size() > kTextWidth) {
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

    QByteArray block("TAG");
    block.reserve(kTagSize);
    for (const QString* text : {&Title, &Artist, &Album, &Year, &Comment}) {
        block.append(media::ToWindows1252(*text));
    }
    block.append(char(genre));
    Q_ASSERT(block.size() == kTagSize); // SpaceOut fixed every width, one byte a character

    bool written = false;
    {
        const media::SongFile file(path, O_RDWR);
        const off_t size = file.writePermitted() ? file.regularSize() : -1;
        char marker[3];
        if (size >= kTagSize && file.readAt(marker, 3, size - kTagSize)) {
            if (isTagMarker(marker)) {
                written = file.writeAt(block.constData(), kTagSize, size - kTagSize);
            } else {
                written = file.writeAt(block.constData(), kTagSize, size);
                if (!written) {
                    file.truncate(size); // a partly appended tag (a full disk) is taken back
                }
            }
        }
        if (written) {
            media::WriteId3v2TitleAndArtist(file, path, wholeTitle, wholeArtist);
        }
    }
    if (written) {
        cleanFields();
    }
    return written;
}

void c_ID3::cleanFields() {
    Title = CleanCrap(Title);
    Album = CleanCrap(Album);
    Artist = CleanCrap(Artist);
    Genre = CleanCrap(Genre);
    Comment = CleanCrap(Comment);
}

QString c_ID3::CleanCrap(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    const QStringView kept = QStringView(text).sliced(first, last - first);
    if (std::none_of(kept.begin(), kept.end(), isRemoved)) {
        return kept.size() == text.size() ? text : kept.toString(); // nothing to remove
    }
    QString cleaned = kept.toString();
    cleaned.removeIf(isRemoved);
    return cleaned;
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
    title.remove(QStringLiteral(".mp3"), Qt::CaseInsensitive);
    // Trimmed once more: "Song _.mp3" leaves spaces that CleanCrap could not see, and a name
    // of nothing else would make a blank answer button.
    title = CleanCrap(title);
    return title.isEmpty() ? QStringLiteral("Unknown") : title;
}
