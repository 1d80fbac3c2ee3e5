#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Makes MP3 files with libmp3lame: the demo songs and the test fixtures. Nothing of the game
// itself encodes audio.
namespace mp3kit {

// Interleaved 16-bit samples.
struct Pcm {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

struct EncodeOptions {
    bool vbr = false;
    int cbrKbps = 128;
    int vbrQuality = 5;     // 0 best .. 9 smallest
    bool xingHeader = true; // the VBR/info frame at the start that gives an exact length
    int quality = 7;        // lame's algorithm quality, 0 slow and best .. 9 fast
};

// The six ID3v1 fields, each cut or padded to its width when written.
struct Id3v1Tag {
    QByteArray title;
    QByteArray artist;
    QByteArray album;
    QByteArray year;
    QByteArray comment;
    int genre = 255;
};

// The 128 bytes of an ID3v1 tag ("TAG", 30 + 30 + 30 + 4 + 30 bytes, genre).
QByteArray Id3v1Bytes(const Id3v1Tag& tag);

// Encodes Pcm into Path, followed by the tag when one is given. False when anything failed.
bool WriteMp3(const QString& path, const Pcm& pcm, const EncodeOptions& options,
              const std::optional<Id3v1Tag>& tag = std::nullopt);

// A plain sine tone, handy for fixtures.
Pcm SineTone(double seconds, double hertz, int sampleRate = 44100, int channels = 2);

} // namespace mp3kit
