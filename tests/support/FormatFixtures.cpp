#include "tests/support/FormatFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <numbers>

namespace fixtures {

namespace {

void appendLe(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.append(char((value >> (8 * i)) & 0xff));
    }
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        return QStringLiteral("%1 did not start").arg(program);
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return QStringLiteral("%1 failed: %2")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return {};
}

} // namespace

const QList<FormatInfo>& allFormats() {
    static const QList<FormatInfo> formats{
        {Format::Flac, "flac", ".flac", "flac"},  {Format::OggVorbis, "ogg", ".ogg", "oggenc"},
        {Format::Opus, "opus", ".opus", "opusenc"}, {Format::M4a, "m4a", ".m4a", "ffmpeg"},
        {Format::Wav, "wav", ".wav", "ffmpeg"},    {Format::Aiff, "aiff", ".aiff", "ffmpeg"},
    };
    return formats;
}

bool encoderInstalled(Format format) {
    for (const FormatInfo& info : allFormats()) {
        if (info.format == format) {
            return !QStandardPaths::findExecutable(QString::fromLatin1(info.encoder)).isEmpty() &&
                   !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
        }
    }
    return false;
}

QByteArray wavBytes(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
    QByteArray pcm;
    pcm.reserve(qsizetype(samples.size()) * 2);
    for (const std::int16_t sample : samples) {
        appendLe(pcm, std::uint16_t(sample), 2);
    }
    QByteArray wav("RIFF");
    appendLe(wav, std::uint32_t(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    appendLe(wav, 16, 4);
    appendLe(wav, 1, 2); // PCM
    appendLe(wav, std::uint32_t(channels), 2);
    appendLe(wav, std::uint32_t(sampleRate), 4);
    appendLe(wav, std::uint32_t(sampleRate * channels * 2), 4);
    appendLe(wav, std::uint32_t(channels * 2), 2);
    appendLe(wav, 16, 2);
    wav += "data";
    appendLe(wav, std::uint32_t(pcm.size()), 4);
    return wav + pcm;
}

QByteArray tuneWav(const TuneOptions& options) {
    const int frames = int(std::lround(options.seconds * options.sampleRate));
    std::vector<std::int16_t> samples;
    samples.reserve(std::size_t(frames) * 2);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        // Gliding, so that no stretch of it repeats another: a seek that lands elsewhere shows.
        const double hertz = 400.0 + 100.0 * double(i) / options.sampleRate;
        phase += 2.0 * std::numbers::pi * hertz / options.sampleRate;
        samples.push_back(std::int16_t(std::lround(9000.0 * std::sin(phase))));
        samples.push_back(std::int16_t(std::lround(6000.0 * std::sin(phase * 1.5))));
    }
    return wavBytes(samples, 2, options.sampleRate);
}

QString writeTune(const QString& path, Format format, const TuneOptions& options) {
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("tune.wav"));
    QFile wav(source);
    if (!wav.open(QIODevice::WriteOnly) || wav.write(tuneWav(options)) < 0 || !wav.flush()) {
        return QStringLiteral("cannot write %1").arg(source);
    }
    wav.close();
    return encodeWav(source, path, format, QString::fromUtf8(options.title),
                     QString::fromUtf8(options.artist));
}

QString encodeWav(const QString& source, const QString& path, Format format, const QString& title,
                  const QString& artist) {
    const QStringList ffmpeg{QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-i"), source,
                             QStringLiteral("-metadata"), QStringLiteral("title=") + title,
                             QStringLiteral("-metadata"), QStringLiteral("artist=") + artist};
    switch (format) {
    case Format::Flac:
        return run(QStringLiteral("flac"),
                   {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("--tag=TITLE=") + title,
                    QStringLiteral("--tag=ARTIST=") + artist, QStringLiteral("-o"), path, source});
    case Format::OggVorbis:
        return run(QStringLiteral("oggenc"), {QStringLiteral("-Q"), QStringLiteral("-t"), title,
                                              QStringLiteral("-a"), artist, QStringLiteral("-o"),
                                              path, source});
    case Format::Opus:
        return run(QStringLiteral("opusenc"),
                   {QStringLiteral("--quiet"), QStringLiteral("--title"), title,
                    QStringLiteral("--artist"), artist, source, path});
    case Format::M4a:
        // The index at the head, as the music stores sell them.
        return run(QStringLiteral("ffmpeg"),
                   ffmpeg + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"),
                                        QStringLiteral("-b:a"), QStringLiteral("128k"),
                                        QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                                        QStringLiteral("-f"), QStringLiteral("ipod"), path});
    case Format::Wav:
        // Title and artist in a RIFF INFO list.
        return run(QStringLiteral("ffmpeg"),
                   ffmpeg + QStringList{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                                        QStringLiteral("-f"), QStringLiteral("wav"), path});
    case Format::Aiff:
        return run(QStringLiteral("ffmpeg"),
                   ffmpeg + QStringList{QStringLiteral("-c:a"), QStringLiteral("pcm_s16be"),
                                        QStringLiteral("-write_id3v2"), QStringLiteral("1"),
                                        QStringLiteral("-f"), QStringLiteral("aiff"), path});
    }
    return QStringLiteral("unknown format");
}

std::optional<std::vector<std::int16_t>> referenceDecode(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"),
                   path, QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"),
                   QStringLiteral("2"), QStringLiteral("-")});
    if (!process.waitForStarted(10000)) {
        return std::nullopt;
    }
    process.closeWriteChannel();
    QByteArray bytes;
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        bytes += process.readAllStandardOutput();
    }
    bytes += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

} // namespace fixtures
