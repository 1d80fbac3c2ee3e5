// Writes the fuzz targets' seed corpus, each input made by the program's own writers or the
// test fixtures, damaged the way real files are:
//   quizotune-fuzz-seeds FOLDER      (FOLDER/fuzz_NAME/ for each target)
#include "games/HighScoreTable.h"
#include "media/PlaylistFormat.h"
#include "tests/support/Mp3Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// main sets gFolder before the first seed call; gFailed, once true, stays true and decides the
// exit code.
QString gFolder;
bool gFailed = false;

// Writes one input to FOLDER/target/name. Empty bytes count as a failure, since encoded answers
// that way, unless the name is "empty". A failure only sets gFailed, so the remaining seeds are
// still tried.
void seed(const char* target, const char* name, const QByteArray& bytes) {
    const QString folder = gFolder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    if (bytes.isEmpty() && std::string_view(name) != "empty") {
        std::fprintf(stderr, "no bytes for %s/%s\n", target, name);
        gFailed = true;
        return;
    }
    gFailed |= !fixtures::writeBytes(folder + QLatin1Char('/') + QLatin1String(name), bytes);
}

// Four bytes, highest first. Synchsafe puts seven bits in each byte and keeps the top bit clear:
// 300 gives 00 00 02 2C, against 00 00 01 2C in plain form.
QByteArray be32(quint32 v, bool synchsafe = false) {
    QByteArray b;
    for (int i = 3; i >= 0; --i) {
        b += char(synchsafe ? (v >> (7 * i)) & 0x7F : (v >> (8 * i)) & 0xFF);
    }
    return b;
}

// An ID3v2 text frame: Encoding 0 Latin-1, 1 UTF-16 with a byte order mark, 3 UTF-8.
QByteArray textFrame(int version, const QByteArray& id, int encoding, const QByteArray& text) {
    // The encoding byte belongs to the body, so the sizes below count it: "Old" gives 4.
    const QByteArray body = char(encoding) + text;
    if (version == 2) {
        // Version 2.2 has a three-byte size and no flags, so mid(1) drops the highest of the four
        // bytes.
        return id + be32(quint32(body.size())).mid(1) + body;
    }
    return id + be32(quint32(body.size()), version == 4) + QByteArray(2, '\0') + body;
}

// Ten header bytes, then the frames and zero padding. The size is synchsafe whatever the version,
// and counts the padding but not the header.
QByteArray tag(int version, int flags, const QByteArray& frames, int padding) {
    const QByteArray body = frames + QByteArray(padding, '\0');
    return "ID3" + QByteArray(1, char(version)) + '\0' + char(flags) +
           be32(quint32(body.size()), true) + body;
}

// Goes through a temporary file, read before dir is destroyed and removes it. A failed write or
// open gives empty bytes, which seed reports.
QByteArray encoded(const mp3kit::Pcm& pcm, const mp3kit::EncodeOptions& options) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.mp3"));
    QFile file(path);
    if (!mp3kit::writeMp3(path, pcm, options) || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QByteArray bitmap(QImage::Format format, int width, int height, const char* type = "BMP") {
    // Painted as RGB32 and converted afterwards, since QPainter cannot draw on an Indexed8 image.
    // The temporary painter ends with its statement, so the drawing is finished before the
    // conversion.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter(&image).fillRect(1, 0, width / 2, height, QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, type);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform as it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quizotune-fuzz-seeds FOLDER\n");
        return 2;
    }
    gFolder = QString::fromLocal8Bit(argv[1]);

    // Playlists: the written form, and what other players and editors leave.
    seed("fuzz_playlist", "written.m3u",
         media::FormatPlaylist({"/music/a.mp3", "rel/b.mp3", "/x/\xff\xfe name.mp3"}, {0, 1, 9}));
    seed("fuzz_playlist", "other.m3u",
         "\xEF\xBB\xBF#EXTM3U\n#EXTINF:123,Artist - Title\n  /music/c.mp3  \nx\n\n"
         "#Quizotune:\n#Quizotune:7\r\n../d.mp3\r\n#Quizotune:x\r\n/e.mp3");

    // High scores: a written table, one with long names and scores, one edited.
    games::HighScoreTable table;
    table.Insert(0, QStringLiteral("Ann"), 1200);
    table.Insert(1, QStringLiteral("B\u00e9a \u20ac"), 90);
    seed("fuzz_highscores", "written.dat", table.ToBytes());
    games::HighScoreTable full;
    for (int i = 0; i < games::HighScoreTable::Size; ++i) {
        // Scores fall by one from the largest 32-bit value, so each row belongs below the one
        // before.
        full.Insert(i, QString(40, QChar(u'a' + i)), 2147483647 - i);
    }
    QByteArray lf = full.ToBytes();
    seed("fuzz_highscores", "full-lf.dat", lf.replace("\r\n", "\n"));
    QByteArray edited = table.ToBytes();
    edited[5] = '9';
    seed("fuzz_highscores", "edited.dat", edited);

    // ID3v1 and ID3v2 tags on a little audio.
    const QByteArray audio = fixtures::garbage(200, 7);
    seed("fuzz_id3v1", "v1.mp3",
         audio + mp3kit::id3v1Bytes(fixtures::tag("  Title\\with\r\nbreaks ", "Artist")));
    seed("fuzz_id3v1", "v1-long.mp3",
         audio + mp3kit::id3v1Bytes(fixtures::longTitleTag(
                     "A title far longer than thirty characters, it goes on", "\x93Q\x94")));
    seed("fuzz_id3v1", "v2-only.mp3",
         tag(3, 0, textFrame(3, "TIT2", 0, "Head Title") + textFrame(3, "TPE1", 0, "Head"), 20) +
             audio);
    seed("fuzz_id3v1", "short.mp3", "TAG");

    // The explicit length 8 keeps the zero bytes, at which a plain literal would end. The last
    // pair, 19 20, is U+2019 in little-endian order.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("T\0i\0t\0\x19\x20", 8);
    // Flag bits 0x80, 0x40 and 0x10 mark unsynchronisation, an extended header and a footer. The
    // extended header's size of 6 leaves out its own four bytes, so it takes ten; the footer also
    // takes ten, outside the size that tag writes.
    const QByteArray tags[] = {
        tag(2, 0, textFrame(2, "TT2", 0, "Twenty-two") + textFrame(2, "TP1", 0, "Old"), 30),
        tag(3, 0,
            textFrame(3, "TIT2", 1, utf16) + textFrame(3, "TALB", 0, "Album") +
                textFrame(3, "TPE1", 0, "Artist"),
            64),
        tag(4, 0, textFrame(4, "TIT2", 3, "Vier \xC3\xA9") + textFrame(4, "TPE1", 3, "A"), 16),
        tag(3, 0x80, textFrame(3, "TIT2", 0, "\xFF\xE0 unsync"), 8),
        tag(3, 0x40, be32(6) + QByteArray(6, '\0') + textFrame(3, "TIT2", 0, "Extended"), 8),
        tag(4, 0x10, textFrame(4, "TIT2", 0, "Footer"), 0) + "3DI\x04" + QByteArray(6, '\0'),
        tag(3, 0, textFrame(3, "TIT2", 0, "No room"), 0),
        tag(4, 0, textFrame(3, "TIT2", 0, "2.4 with 2.3 sizes") + QByteArray(200, 'x'), 0),
    };
    // Parallel to tags: the loop below counts by tags, so both arrays must keep the same length
    // and order.
    const char* const tagNames[] = {"v22",      "v23-utf16", "v24-utf8", "unsync",
                                    "extended", "footer",    "full",     "wrong-sizes"};
    for (int i = 0; i < int(std::size(tags)); ++i) {
        seed("fuzz_id3v2", tagNames[i], tags[i]);
        // This target compares the bytes behind the tag before and after writing, so its copy gets
        // audio.
        seed("fuzz_id3v2_write", tagNames[i], tags[i] + audio);
    }

    // Pictures: the program's own kind (24-bit), and what else a BMP may hold.
    seed("fuzz_bitmap", "rgb24.bmp", bitmap(QImage::Format_RGB888, 7, 3));
    seed("fuzz_bitmap", "indexed8.bmp", bitmap(QImage::Format_Indexed8, 5, 4));
    seed("fuzz_bitmap", "mono.bmp", bitmap(QImage::Format_Mono, 9, 2));
    seed("fuzz_bitmap", "argb32.bmp", bitmap(QImage::Format_ARGB32, 3, 3));
    // The target stores its input as Fuzz.bmp, so the loader meets PNG content under a .bmp name.
    seed("fuzz_bitmap", "named-bmp.png", bitmap(QImage::Format_RGB32, 4, 4, "PNG"));

    // Songs a fraction of a second long, good and damaged.
    mp3kit::EncodeOptions cbr;
    cbr.cbrKbps = 32;
    mp3kit::EncodeOptions vbr;
    vbr.vbr = true;
    vbr.vbrQuality = 9;
    // Copied once the quality is set, so the two options differ only in the Xing header.
    mp3kit::EncodeOptions vbrBare = vbr;
    vbrBare.xingHeader = false;
    const QByteArray song = encoded(fixtures::steppedTone(0.4, 0, 22050), cbr);
    seed("fuzz_mp3", "cbr.mp3", song);
    seed("fuzz_mp3", "vbr-xing.mp3", encoded(fixtures::steppedTone(0.4, 1, 16000), vbr));
    seed("fuzz_mp3", "vbr-bare.mp3", encoded(mp3kit::sineTone(0.3, 300, 11025, 1), vbrBare));
    seed("fuzz_mp3", "damaged.mp3",
         fixtures::damaged(song, {{0.3, fixtures::garbage(300, 3)},
                                  {0.6, fixtures::garbageLookingLikeAFrame(200, 1, 48000, true)}}));
    seed("fuzz_mp3", "hole-and-tag.mp3",
         fixtures::id3v2TagOfSize("Tagged", 64) +
             fixtures::damaged(song, {{0.5, QByteArray(400, '\0')}}));
    seed("fuzz_mp3", "truncated.mp3", song.first(song.size() * 2 / 3));
    // Ends in a fragment of the first song; first(300) needs that song to be at least 300 bytes
    // long.
    seed("fuzz_mp3", "joined.mp3",
         song + encoded(mp3kit::sineTone(0.2, 500, 44100, 1), cbr) + song.first(300));
    return gFailed ? 1 : 0;
}
