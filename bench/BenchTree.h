#pragma once

// The benchmarks' tree of 10,000 small MP3-named files, tagged at their end (ID3v1) or, given a
// maker of heads, at their head only.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <functional>

namespace bench {

constexpr int kArtists = 10;
constexpr int kAlbums = 10;
constexpr int kSongs = 100;
constexpr int kAudioBytes = 2048;

inline QByteArray field(const QByteArray& text, int width) {
    return text.left(width) + QByteArray(width - qMin(width, int(text.size())), ' ');
}

// The tag at the head of one song, by artist, album and song number.
using HeadMaker = std::function<QByteArray(int, int, int)>;

// The file name's end and the bytes of one song, by artist, album and song number.
struct SongFile {
    QByteArray extension;
    QByteArray bytes;
};
using SongMaker = std::function<SongFile(int, int, int)>;

// The benchmarks' filler audio: kAudioBytes that are no frame of any format.
inline QByteArray fillerAudio() {
    QByteArray audio(kAudioBytes, '\0');
    for (int i = 0; i < kAudioBytes; ++i) {
        audio[i] = char((i * 31 + 7) & 0xFF);
    }
    return audio;
}

inline bool writeFile(const QByteArray& path, const QByteArray& bytes) {
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// artist/album/song: 10 x 10 x 100 songs, "N - Song title" and the maker's extension, and a
// cover picture and a text file in every album for the scan to pass over.
inline bool makeTreeOf(const QByteArray& root, const SongMaker& song) {
    const QByteArray audio = fillerAudio();
    for (int artist = 0; artist < kArtists; ++artist) {
        for (int album = 0; album < kAlbums; ++album) {
            const QByteArray folder = root + "/Artist " + QByteArray::number(artist) + "/Album " +
                                      QByteArray::number(album);
            if (!QDir().mkpath(QFile::decodeName(folder))) {
                return false;
            }
            for (int number = 0; number < kSongs; ++number) {
                const SongFile made = song(artist, album, number);
                if (!writeFile(folder + "/" + QByteArray::number(number) + " - Song title" +
                                   made.extension,
                               made.bytes)) {
                    return false;
                }
            }
            for (const char* other : {"/cover.jpg", "/notes.txt"}) {
                if (!writeFile(folder + other, audio.left(512))) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The MP3 tree: without a head maker one song in ten has no tag; with one, every song is
// tagged at its head only.
inline bool makeTree(const QByteArray& root, const HeadMaker& head = {}) {
    const QByteArray audio = fillerAudio();
    return makeTreeOf(root, [&](int artist, int album, int song) {
        QByteArray bytes = audio;
        if (head) {
            bytes.prepend(head(artist, album, song));
        } else if (song % 10 != 9) {
            bytes += "TAG" + field("Song " + QByteArray::number(song), 30) +
                     field("Artist " + QByteArray::number(artist), 30) +
                     field("Album " + QByteArray::number(album), 30) + "2001" + field({}, 30) +
                     char(17);
        }
        return SongFile{".mp3", bytes};
    });
}

} // namespace bench
