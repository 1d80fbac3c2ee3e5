#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A character device to aim a write at that must be refused: as root a node of its own in
// the folder (so a fault could never replace the system's /dev/null), else /dev/null, which
// no other user can replace.
inline QString scratchDevice(const QString& folder) {
    if (::geteuid() != 0) {
        return QStringLiteral("/dev/null");
    }
    const QString path = folder + QStringLiteral("/device");
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
               ? path
               : QString();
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

// A size as ID3v2 writes it in tag headers and 2.4 frames: 7 bits a byte.
inline QByteArray synchsafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7) {
        bytes[i] = char(value & 0x7F);
    }
    return bytes;
}

// One ID3v2 frame without flags: a three-letter id and a three-byte size in 2.2, a four-byte
// size in 2.3, a synchsafe one in 2.4.
inline QByteArray id3v2Frame(int version, const QByteArray& id, const QByteArray& body) {
    const quint32 size = quint32(body.size());
    QByteArray header = id;
    if (version == 2) {
        header += char(size >> 16) + QByteArray(1, char(size >> 8)) + char(size);
    } else if (version == 3) {
        header += QByteArray(1, char(size >> 24)) + char(size >> 16) + char(size >> 8) +
                  char(size) + QByteArray(2, '\0');
    } else {
        header += synchsafe(size) + QByteArray(2, '\0');
    }
    return header + body;
}

// The body of a text frame: 0 Latin-1, 1 UTF-16 with a byte order mark (little-endian here),
// 2 UTF-16 big-endian, 3 UTF-8.
inline QByteArray id3v2Text(int encoding, const QString& text) {
    QByteArray body(1, char(encoding));
    if (encoding == 0) {
        return body + text.toLatin1();
    }
    if (encoding == 3) {
        return body + text.toUtf8();
    }
    if (encoding == 1) {
        body += "\xFF\xFE";
    }
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        body += encoding == 1 ? QByteArray(1, low) + high : QByteArray(1, high) + low;
    }
    return body;
}

// An ID3v2 tag: the ten-byte header, the frames, then padding of zeros.
inline QByteArray id3v2Tag(int version, const QByteArray& frames, int padding = 0, char flags = 0) {
    return "ID3" + QByteArray(1, char(version)) + '\0' + flags +
           synchsafe(quint32(frames.size() + padding)) + frames + QByteArray(padding, '\0');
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
