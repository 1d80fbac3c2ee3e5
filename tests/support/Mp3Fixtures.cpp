#include "tests/support/Mp3Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace fixtures {

bool writeMp3(const QString& path, const SongOptions& song) {
    mp3kit::EncodeOptions encoding;
    encoding.vbr =
        song.encoding == Encoding::VbrWithXing || song.encoding == Encoding::VbrWithoutXing;
    encoding.xingHeader = song.encoding == Encoding::Cbr || song.encoding == Encoding::VbrWithXing;
    return mp3kit::WriteMp3(
        path, mp3kit::SineTone(song.seconds, song.hertz, song.sampleRate, song.channels), encoding,
        song.tag);
}

mp3kit::Id3v1Tag tag(const QByteArray& title, const QByteArray& artist) {
    mp3kit::Id3v1Tag result;
    result.title = title;
    result.artist = artist;
    return result;
}

mp3kit::Id3v1Tag longTitleTag(const QByteArray& title, const QByteArray& artist) {
    mp3kit::Id3v1Tag result = tag(title, artist);
    // A title of exactly 30 bytes still fits and stays whole. One of 31 becomes 29 bytes plus the
    // bar, with 2 bytes in the comment. Beyond 59 bytes (29 + 30) the rest is dropped.
    if (title.size() > 30) {
        result.title = title.left(29) + '|';
        result.comment = title.mid(29).replace(' ', '|').left(30);
    }
    return result;
}

// Writes the whole song first, then reads it back and overwrites the same path with the shortened
// bytes. With 32000 bytes and a fraction of 0.5, 16077 are kept. A fraction so close to 1 that the
// extra 77 bytes reach the end leaves the file whole.
bool writeTruncatedMp3(const QString& path, const SongOptions& song, double fraction) {
    if (!writeMp3(path, song)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray whole = file.readAll();
    file.close();
    // An odd offset past a round fraction lands inside a frame rather than on its boundary.
    return writeBytes(path, whole.left(qsizetype(whole.size() * fraction) + 77));
}

bool writeBroken(const QString& path, Broken kind) {
    switch (kind) {
    case Broken::Empty:
        return writeBytes(path, {});
    case Broken::FewBytes:
        return writeBytes(path, QByteArray("\xFF\xFB\x90", 3));
    case Broken::TextRenamed: {
        // Plain ASCII has no 0xFF byte, so none of these 12000 bytes can start a frame sync.
        QByteArray text;
        for (int line = 0; line < 200; ++line) {
            text += "These are the words of a song, written down as plain text.\r\n";
        }
        return writeBytes(path, text);
    }
    case Broken::Truncated:
        return writeTruncatedMp3(path, SongOptions{}, 0.5);
    }
    return false;
}

mp3kit::Pcm steppedTone(double seconds, int firstSecond, int sampleRate) {
    mp3kit::Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = 2;
    const auto frames = std::size_t(seconds * sampleRate);
    pcm.samples.reserve(frames * 2);
    double phase = 0.0; // kept across the steps, so that a step is no click
    for (std::size_t i = 0; i < frames; ++i) {
        // The integer division gives the whole seconds passed: with firstSecond 3 at 44100 Hz,
        // sample 50000 is in second 3 + 1, so it sounds at 800 Hz.
        const double hertz = 400.0 + 100.0 * double(firstSecond + int(i / std::size_t(sampleRate)));
        phase += 2.0 * std::numbers::pi * hertz / sampleRate;
        const auto value = std::int16_t(std::lround(0.4 * std::sin(phase) * 32767.0));
        pcm.samples.push_back(value);
        pcm.samples.push_back(value);
    }
    return pcm;
}

QByteArray steppedMp3(const SongOptions& song, int firstSecond) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stepped.mp3"));
    mp3kit::EncodeOptions encoding;
    encoding.vbr =
        song.encoding == Encoding::VbrWithXing || song.encoding == Encoding::VbrWithoutXing;
    encoding.xingHeader = song.encoding == Encoding::Cbr || song.encoding == Encoding::VbrWithXing;
    if (!dir.isValid() ||
        !mp3kit::WriteMp3(path, steppedTone(song.seconds, firstSecond, song.sampleRate), encoding,
                          song.tag)) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray garbage(int bytes, unsigned seed) {
    std::mt19937 draw(seed);
    QByteArray result(bytes, '\0');
    for (char& byte : result) {
        // The standard fixes the output of mt19937, so a seed gives the same bytes with every
        // standard library.
        byte = char(draw() & 0xFF);
    }
    return result;
}

// Needs at least 4 bytes, since the header overwrites the first four. The header holds only a rate
// index, which the version gives its meaning: index 1 is 48000 under version 1 and 24000 under
// version 2, so the caller must pair the two. frameBytesAt accepts the result as a frame, of 417
// bytes for version 1 at 44100.
QByteArray garbageLookingLikeAFrame(int bytes, int mpegVersion, int sampleRate, bool mono) {
    // Sample rate index by MPEG version: 44100, 48000, 32000 and 22050, 24000, 16000.
    const int rateIndex = sampleRate == 48000 || sampleRate == 24000   ? 1
                          : sampleRate == 32000 || sampleRate == 16000 ? 2
                                                                       : 0;
    QByteArray result = garbage(bytes, unsigned(sampleRate + mpegVersion));
    result[0] = char(0xFF);
    result[1] = char(mpegVersion == 1 ? 0xFB : 0xF3); // Layer III, no CRC
    result[2] = char(0x90 | (rateIndex << 2));        // bit rate index 9, no padding
    // The top two bits are the channel mode: 11 for mono, 01 for joint stereo.
    result[3] = char(mono ? 0xC4 : 0x44);
    return result;
}

QByteArray id3v2TagOfSize(const QByteArray& title, int bytes) {
    QByteArray frame = "TIT2";
    // The text begins with its encoding byte, which the frame's size must count. This size uses
    // all 8 bits of each byte, unlike the tag's size below.
    const int textBytes = int(title.size()) + 1;
    frame += QByteArray(1, char(textBytes >> 24)) + char((textBytes >> 16) & 0xFF) +
             char((textBytes >> 8) & 0xFF) + char(textBytes & 0xFF);
    frame += QByteArray(2, '\0') + '\0' + title; // no flags, Latin-1
    // The tag's size leaves out its own 10-byte header, and zeros pad the frame up to it. For 1000
    // bytes the body is 990, stored as 0, 0, 7, 94 (7 * 128 + 94). A size too small for the title
    // gives a larger tag, never a cut title.
    const int body = std::max(int(frame.size()), bytes - 10);
    QByteArray tag = QByteArray("ID3\x03\x00\x00", 6);
    for (const int shift : {21, 14, 7, 0}) { // the size in 7-bit bytes
        tag += char((body >> shift) & 0x7F);
    }
    return tag + frame + QByteArray(body - int(frame.size()), '\0');
}

namespace {

// The size of the frame whose header is at Offset, 0 when no MPEG audio header is there.
int frameBytesAt(const QByteArray& mp3, qsizetype offset) {
    if (offset + 4 > mp3.size()) {
        return 0;
    }
    // Goes through unsigned char because a signed char would turn 0xFF into -1 and no sync would
    // match.
    const auto byte = [&](qsizetype i) { return int(static_cast<unsigned char>(mp3[offset + i])); };
    // The mask checks the three sync bits and the two layer bits of the second byte, leaving the
    // version and CRC bits free to vary.
    if (byte(0) != 0xFF || (byte(1) & 0xE6) != 0xE2) { // sync, Layer III
        return 0;
    }
    // The first row is MPEG-1, the second MPEG-2 and 2.5. The zeros at index 0 (free format) and
    // 15 (not allowed) make the check below reject headers whose size can't be worked out.
    static const int kbps[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    const int version = (byte(1) >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const bool mpeg1 = version == 3;
    const int bitRate = kbps[mpeg1 ? 0 : 1][byte(2) >> 4];
    const int rateIndex = (byte(2) >> 2) & 3;
    if (version == 1 || bitRate == 0 || rateIndex == 3) {
        return 0;
    }
    const int rate = rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    // A frame holds 1152 samples in MPEG-1 and 576 otherwise, hence 144 or 72 bytes per bit of
    // rate per sample, times 1000 for kbit. 128 kbit/s at 44100 Hz gives 417, or 418 with the
    // padding bit.
    return (mpeg1 ? 144000 : 72000) * bitRate / rate + ((byte(2) >> 1) & 1);
}

} // namespace

int frameSizeAt(const QByteArray& mp3, qsizetype offset) {
    return frameBytesAt(mp3, offset);
}

qsizetype frameStartAtOrAfter(const QByteArray& mp3, qsizetype offset) {
    for (qsizetype at = std::max<qsizetype>(offset, 0); at + 4 <= mp3.size(); ++at) {
        const int bytes = frameBytesAt(mp3, at);
        // One header alone could be chance bytes within audio data. Asking for a second also means
        // that a frame with no other behind it, such as the last one, is never returned.
        if (bytes > 0 && frameBytesAt(mp3, at + bytes) > 0) {
            return at;
        }
    }
    return -1;
}

QByteArray damaged(const QByteArray& mp3, const std::vector<Damage>& damage) {
    // From the back, so that the offsets still to come stay where they were.
    std::vector<std::pair<qsizetype, QByteArray>> places;
    for (const Damage& piece : damage) {
        // Each fraction is measured on the undamaged file, whatever the other pieces insert.
        places.emplace_back(frameStartAtOrAfter(mp3, qsizetype(double(mp3.size()) * piece.at)),
                            piece.bytes);
    }
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QByteArray result = mp3;
    for (const auto& [at, bytes] : places) {
        // Pieces that found no frame carry -1, sort to the end and are left out without notice.
        if (at >= 0) {
            result.insert(at, bytes);
        }
    }
    return result;
}

mp3kit::Pcm noisyChord(double seconds, int sampleRate, unsigned seed) {
    mp3kit::Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = 2;
    const auto frames = std::size_t(seconds * sampleRate);
    pcm.samples.resize(frames * 2);
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> hiss(-0.15, 0.15);
    const double roots[] = {220.0, 246.9, 196.0, 261.6, 174.6, 293.7};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        // The root changes three times a second and comes round again after two seconds; only the
        // hiss tells the rounds apart.
        const double root = roots[std::size_t(t * 3.0) % 6];
        double value = 0.0;
        for (const double ratio : {1.0, 1.25, 1.5}) {
            value += 0.15 * std::sin(2.0 * std::numbers::pi * root * ratio * t);
        }
        // Three partials of 0.15 and the hiss reach 0.6 at most, so the 16-bit range is not
        // exceeded. Each channel draws its own hiss, left first; changing that order changes the
        // song a seed gives.
        pcm.samples[i * 2] = std::int16_t(std::lround((value + hiss(draw)) * 32767.0));
        pcm.samples[i * 2 + 1] = std::int16_t(std::lround((value * 0.7 + hiss(draw)) * 32767.0));
    }
    return pcm;
}

QByteArray noisyMp3(const SongOptions& song, unsigned seed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noisy.mp3"));
    mp3kit::EncodeOptions encoding;
    encoding.vbr =
        song.encoding == Encoding::VbrWithXing || song.encoding == Encoding::VbrWithoutXing;
    encoding.xingHeader = song.encoding == Encoding::Cbr || song.encoding == Encoding::VbrWithXing;
    if (!dir.isValid() || !mp3kit::WriteMp3(path, noisyChord(song.seconds, song.sampleRate, seed),
                                            encoding, song.tag)) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withoutFrames(const QByteArray& mp3, double at, int count) {
    const qsizetype from = frameStartAtOrAfter(mp3, qsizetype(double(mp3.size()) * at));
    qsizetype to = from;
    for (int i = 0; i < count && to >= 0; ++i) {
        const int bytes = frameBytesAt(mp3, to);
        // Turns to -1 when the chain of frames breaks before count is reached, so the caller gets
        // an empty array rather than a smaller cut.
        to = bytes > 0 ? to + bytes : -1;
    }
    if (from < 0 || to < 0) {
        return {};
    }
    return mp3.left(from) + mp3.mid(to);
}

QByteArray withHeaderDuplicated(const QByteArray& mp3, double at) {
    const qsizetype from = frameStartAtOrAfter(mp3, qsizetype(double(mp3.size()) * at));
    if (from < 0) {
        return {};
    }
    QByteArray result = mp3;
    // The copy announces the next frame at its own distance, but everything after it has moved by
    // 4 bytes: for a 417-byte frame the next header is now 421 bytes on.
    result.insert(from, mp3.mid(from, 4));
    return result;
}

QByteArray withZerosOver(const QByteArray& mp3, double at, int bytes) {
    const qsizetype from = frameStartAtOrAfter(mp3, qsizetype(double(mp3.size()) * at));
    // A range that would run past the end is refused, not shortened. The file keeps its length,
    // and 4 or more zeros wipe out the frame's header too.
    if (from < 0 || from + bytes > mp3.size()) {
        return {};
    }
    QByteArray result = mp3;
    std::fill(result.begin() + from, result.begin() + from + bytes, '\0');
    return result;
}

QByteArray withLastFrameCut(const QByteArray& mp3) {
    qsizetype last = -1;
    // Steps from header to header and stops at the first bytes that are no frame. An ID3v1 tag at
    // the end stops it as well, and so is cut away with the second half of the last frame.
    for (qsizetype at = frameStartAtOrAfter(mp3, 0); at >= 0 && at < mp3.size();) {
        const int bytes = frameBytesAt(mp3, at);
        if (bytes <= 0) {
            break;
        }
        last = at;
        at += bytes;
    }
    if (last < 0) {
        return {};
    }
    return mp3.left(last + frameBytesAt(mp3, last) / 2);
}

QByteArray withBytesChanged(const QByteArray& mp3, int count, unsigned seed) {
    std::mt19937 draw(seed);
    QByteArray result = mp3;
    const auto span = std::uint32_t(mp3.size());
    for (int i = 0; i < count && span > 0; ++i) {
        const auto at = qsizetype(draw() % span);
        // The mask is 1 to 255, never 0, so each step really alters its byte. Places may repeat,
        // so fewer than count bytes can differ in the end.
        result[at] = char(result[at] ^ char(1 + draw() % 255));
    }
    return result;
}

std::vector<QByteArray> shortSongs() {
    std::vector<QByteArray> songs;
    for (const int rate : {44100, 22050, 48000, 32000, 11025, 8000}) {
        for (const Encoding encoding : {Encoding::Cbr, Encoding::CbrWithoutInfo,
                                        Encoding::VbrWithXing, Encoding::VbrWithoutXing}) {
            SongOptions song;
            song.seconds = 0.3;
            song.sampleRate = rate;
            song.encoding = encoding;
            song.channels = rate == 22050 || rate == 8000 ? 1 : 2;
            // Gives 24 songs, each with its own seed. Their order matters: randomlyDamaged picks
            // by index, so reordering the loops changes the file a given draw leads to.
            songs.push_back(noisyMp3(song, unsigned(rate) + unsigned(encoding)));
        }
    }
    return songs;
}

QByteArray randomlyDamaged(const std::vector<QByteArray>& songs, std::mt19937& draw) {
    static const int rates[] = {44100, 48000, 32000, 22050, 24000, 16000};
    // The bound must be above 0, so songs must not be empty.
    const auto below = [&draw](qsizetype bound) {
        return qsizetype(draw() % std::uint32_t(bound));
    };
    QByteArray bytes = songs[std::size_t(below(qsizetype(songs.size())))];
    if (draw() % 3 == 0) {
        bytes += songs[std::size_t(below(qsizetype(songs.size())))];
    }
    const int pieces = 1 + int(draw() % 8);
    // Cuts may shrink the file, so the size is checked before each piece; this keeps the bound for
    // the next offset above 0 and can end the damage early.
    for (int piece = 0; piece < pieces && bytes.size() > 8; ++piece) {
        const qsizetype at = below(bytes.size());
        switch (draw() % 6) {
        case 0:
            bytes[at] = char(draw());
            break;
        case 1:
            bytes.remove(at, 1 + below(600));
            break;
        case 2:
            bytes.insert(at, bytes.mid(below(bytes.size()), 1 + below(800)));
            break;
        case 3: {
            // At least 4 bytes, the room the fake header needs.
            const int size = 4 + int(below(400));
            const int version = 1 + int(draw() % 2);
            const int rate = rates[draw() % 6];
            bytes.insert(at, garbageLookingLikeAFrame(size, version, rate, draw() % 2 == 0));
            break;
        }
        case 4:
            bytes.insert(at, bytes.mid(at, 4));
            break;
        default:
            bytes.truncate(bytes.size() - below(500));
            break;
        }
    }
    return bytes;
}

} // namespace fixtures
