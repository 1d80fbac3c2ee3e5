#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>

// Small byte files for tests, written by path bytes so that names need not be valid UTF-8.
namespace fixtures {

inline bool writeBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && whole;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    return writeBytes(QFile::encodeName(path), bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline QByteArray readBytes(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "<unreadable>";
    }
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

// A field cut or filled to its width with the given padding byte.
inline QByteArray field(const QByteArray& text, int width, char pad = ' ') {
    return text.left(width) + QByteArray(qMax(0, width - int(text.size())), pad);
}

// An ID3v1 block of 128 bytes.
inline QByteArray tagBlock(const QByteArray& title, const QByteArray& artist = {},
                           const QByteArray& album = {}, const QByteArray& year = {},
                           const QByteArray& comment = {}, int genre = 255,
                           const QByteArray& marker = "TAG", char pad = ' ') {
    return marker + field(title, 30, pad) + field(artist, 30, pad) + field(album, 30, pad) +
           field(year, 4, pad) + field(comment, 30, pad) + char(genre);
}

// Bytes that stand in for audio: not a tag, and different at every offset.
inline QByteArray audioBytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

// The names in a folder as the file system holds them (Qt's listing decodes them lossily),
// sorted, without "." and "..".
inline QList<QByteArray> listNames(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names.append(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a folder tree by its bytes; QDir cannot name entries that are not valid UTF-8.
inline void removeTree(const QByteArray& path) {
    ::nftw(
        path.constData(),
        [](const char* entry, const struct stat*, int, struct FTW*) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

} // namespace fixtures
