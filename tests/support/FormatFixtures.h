#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Songs in the formats beside MP3, made at test time from a synthesised tune with Debian's
// command-line encoders (flac, oggenc, opusenc, ffmpeg), each tagged in its own kind.
namespace fixtures {

enum class Format { Flac, OggVorbis, Opus, M4a, Wav, Aiff };

struct FormatInfo {
    Format format;
    const char* name;      // a row name: "flac"
    const char* extension; // ".flac"
    const char* encoder;   // the program that makes it
};
const QList<FormatInfo>& allFormats();

struct TuneOptions {
    double seconds = 3.0;
    QByteArray title = "Rising Tune";
    QByteArray artist = "The Fixtures";
    int sampleRate = 44100;
};

// A stereo tone gliding up by 100 Hz a second from 400 Hz, as 16-bit WAV bytes.
QByteArray tuneWav(const TuneOptions& options);

// Encodes the tune into Path. The error in words, or empty when the file was made.
QString writeTune(const QString& path, Format format, const TuneOptions& options = {});
// Encodes a WAV file into Path with the given title and artist, the same way.
QString encodeWav(const QString& wav, const QString& path, Format format, const QString& title,
                  const QString& artist);
// 16-bit WAV bytes of interleaved samples.
QByteArray wavBytes(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

// Whether the encoder of the format is installed; a test skips its rows without it.
bool encoderInstalled(Format format);

// What FFmpeg's own command-line program decodes from the file: interleaved 16-bit stereo at
// the file's rate. Nothing when it fails.
std::optional<std::vector<std::int16_t>> referenceDecode(const QString& path);

} // namespace fixtures
