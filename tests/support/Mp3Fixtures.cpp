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
    return mp3kit::writeMp3(
        path, mp3kit::sineTone(song.seconds, song.hertz, song.sampleRate, song.channels), encoding,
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
    if (title.size() > 30) {
        result.title = title.left(29) + '|';
        result.comment = title.mid(29).replace(' ', '|').left(30);
    }
    return result;
}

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
        !mp3kit::writeMp3(path, steppedTone(song.seconds, firstSecond, song.sampleRate), encoding,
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
        byte = char(draw() & 0xFF);
    }
    return result;
}

QByteArray garbageLookingLikeAFrame(int bytes, int mpegVersion, int sampleRate, bool mono) {
    // Sample rate index by MPEG version: 44100, 48000, 32000 and 22050, 24000, 16000.
    const int rateIndex = sampleRate == 48000 || sampleRate == 24000   ? 1
                          : sampleRate == 32000 || sampleRate == 16000 ? 2
                                                                       : 0;
    QByteArray result = garbage(bytes, unsigned(sampleRate + mpegVersion));
    result[0] = char(0xFF);
    result[1] = char(mpegVersion == 1 ? 0xFB : 0xF3); // Layer III, no CRC
    result[2] = char(0x90 | (rateIndex << 2));        // bit rate index 9, no padding
    result[3] = char(mono ? 0xC4 : 0x44);
    return result;
}

QByteArray id3v2TagOfSize(const QByteArray& title, int bytes) {
    QByteArray frame = "TIT2";
    const int textBytes = int(title.size()) + 1;
    frame += QByteArray(1, char(textBytes >> 24)) + char((textBytes >> 16) & 0xFF) +
             char((textBytes >> 8) & 0xFF) + char(textBytes & 0xFF);
    frame += QByteArray(2, '\0') + '\0' + title; // no flags, Latin-1
    const int body = std::max(int(frame.size()), bytes - 10);
    QByteArray tag = QByteArray("ID3\x03\x00\x00", 6);
    for (const int shift : {21, 14, 7, 0}) { // the size in 7-bit bytes
        tag += char((body >> shift) & 0x7F);
    }
    return tag + frame + QByteArray(body - int(frame.size()), '\0');
}

namespace {

// The size of the frame whose header is at Offset, 0 when no MPEG audio header is there.
int frameBytes(const QByteArray& mp3, qsizetype offset) {
    if (offset + 4 > mp3.size()) {
        return 0;
    }
    const auto byte = [&](qsizetype i) { return int(static_cast<unsigned char>(mp3[offset + i])); };
    if (byte(0) != 0xFF || (byte(1) & 0xE6) != 0xE2) { // sync, Layer III
        return 0;
    }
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
    return (mpeg1 ? 144000 : 72000) * bitRate / rate + ((byte(2) >> 1) & 1);
}

} // namespace

qsizetype frameStartAtOrAfter(const QByteArray& mp3, qsizetype offset) {
    for (qsizetype at = std::max<qsizetype>(offset, 0); at + 4 <= mp3.size(); ++at) {
        const int bytes = frameBytes(mp3, at);
        if (bytes > 0 && frameBytes(mp3, at + bytes) > 0) {
            return at;
        }
    }
    return -1;
}

QByteArray damaged(const QByteArray& mp3, const std::vector<Damage>& damage) {
    // From the back, so that the offsets still to come stay where they were.
    std::vector<std::pair<qsizetype, QByteArray>> places;
    for (const Damage& piece : damage) {
        places.emplace_back(frameStartAtOrAfter(mp3, qsizetype(double(mp3.size()) * piece.at)),
                            piece.bytes);
    }
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QByteArray result = mp3;
    for (const auto& [at, bytes] : places) {
        if (at >= 0) {
            result.insert(at, bytes);
        }
    }
    return result;
}

} // namespace fixtures
