#include "media/Id3Tag.h"

#include "media/SongPath.h"
#include "media/Windows1252.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kTagSize = 128;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;

// One open file, closed however the operation ends.
class FileHandle {
public:
    explicit FileHandle(const QByteArray& path, int flags)
        // O_NONBLOCK: a FIFO named like a song must not hang the caller in open().
        : m_fd(::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // The size of a regular file; -1 for anything else or on failure.
    off_t regularSize() const {
        struct stat info {};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            return -1;
        }
        return info.st_size;
    }
    // Whether anyone may write the file. A file without any write permission is read-only,
    // also for root, who could open it for writing all the same.
    bool writePermitted() const {
        struct stat info {};
        return m_fd >= 0 && ::fstat(m_fd, &info) == 0 &&
               (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    }
    bool readAt(char* buffer, int length, off_t offset) const {
        ssize_t got;
        do {
            got = ::pread(m_fd, buffer, size_t(length), offset);
        } while (got < 0 && errno == EINTR);
        return got == length;
    }
    bool writeAt(const char* buffer, int length, off_t offset) const {
        int done = 0;
        while (done < length) {
            const ssize_t put = ::pwrite(m_fd, buffer + done, size_t(length - done), offset + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return false;
            }
            done += int(put);
        }
        return true;
    }
    // The size of a file, by seeking to its end; -1 for anything that cannot seek.
    off_t endOffset() const { return m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_END); }
    bool truncate(off_t size) const { return ::ftruncate(m_fd, size) == 0; }

private:
    int m_fd;
};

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

    // Reading needs no fstat: a folder or a FIFO fails at lseek or pread all the same, and a
    // scan of thousands of songs is mostly these system calls.
    const FileHandle file(path, O_RDONLY);
    const off_t size = file.endOffset();
    if (size < 0) {
        return false;
    }
    if (size < kTagSize) {
        return true; // too short to hold a tag
    }
    char block[kTagSize];
    if (!file.readAt(block, kTagSize, size - kTagSize)) {
        return false;
    }
    if (isTagMarker(block)) {
        Title = cleanedField(block + 3, kTextWidth);
        Artist = cleanedField(block + 33, kTextWidth);
        Album = cleanedField(block + 63, kTextWidth);
        Year = media::FromWindows1252(QByteArrayView(block + 93, kYearWidth)); // not cleaned
        Comment = cleanedField(block + 97, kTextWidth);
        const int genre = static_cast<unsigned char>(block[127]);
        Genre = genre < GenreList().size() ? GenreList()[genre] : QString();
    }
    Genre = CleanCrap(Genre); // the other fields are cleaned already

    // A long title continues in the comment field, its spaces written as "|".
    if (Title.size() == kTextWidth && Title.endsWith(u'|')) {
        Title = Title.left(kTextWidth - 1) + QString(Comment).replace(u'|', u' ');
    }
    return true;
}

bool c_ID3::PutIdTag(const QString& fileName) {
    return PutIdTagNative(media::PathBytes(fileName));
}

bool c_ID3::PutIdTagNative(const QByteArray& path) {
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
        const FileHandle file(path, O_RDWR);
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
    title.replace(u'_', u' ');
    title.remove(QStringLiteral(".mp3"), Qt::CaseInsensitive);
    return title;
}
