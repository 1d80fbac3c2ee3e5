#include "Mp3Kit.h"

#include <QFile>

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace mp3kit {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void PutField(QByteArray& out, const QByteArray& field, int width) {
    QByteArray cut = field.left(width);
    cut.append(QByteArray(width - cut.size(), '\0'));
    out.append(cut);
}

} // namespace

QByteArray Id3v1Bytes(const Id3v1Tag& tag) {
    QByteArray out("TAG");
    PutField(out, tag.title, 30);
    PutField(out, tag.artist, 30);
    PutField(out, tag.album, 30);
    PutField(out, tag.year, 4);
    PutField(out, tag.comment, 30);
    out.append(char(std::uint8_t(tag.genre)));
    return out;
}

bool WriteMp3(const QString& path, const Pcm& pcm, const EncodeOptions& options,
              const std::optional<Id3v1Tag>& tag) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) {
        return false;
    }
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        return false;
    }
    lame_set_num_channels(lame.get(), pcm.channels);
    lame_set_mode(lame.get(), pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_in_samplerate(lame.get(), pcm.sampleRate);
    lame_set_out_samplerate(lame.get(), pcm.sampleRate);
    lame_set_quality(lame.get(), options.quality);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), options.xingHeader ? 1 : 0);
    if (options.vbr) {
        lame_set_VBR(lame.get(), vbr_default);
        lame_set_VBR_quality(lame.get(), float(options.vbrQuality));
    } else {
        lame_set_VBR(lame.get(), vbr_off);
        lame_set_brate(lame.get(), options.cbrKbps);
    }
    if (lame_init_params(lame.get()) < 0) {
        return false;
    }

    // "w+b": lame_mp3_tags_fid reads the stream back to fill in the info frame.
    std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen(QFile::encodeName(path).constData(), "w+b"));
    if (!file) {
        return false;
    }
    const int chunkFrames = 8192;
    std::vector<unsigned char> buffer(std::size_t(chunkFrames * 5 / 4 + 7200));
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    const std::size_t total = pcm.Frames();
    for (std::size_t start = 0; start < total; start += chunkFrames) {
        const int count = int(std::min<std::size_t>(chunkFrames, total - start));
        const std::int16_t* data = pcm.samples.data() + start * std::size_t(pcm.channels);
        int written;
        if (pcm.channels == 2) {
            written = lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(data), count,
                                                     buffer.data(), int(buffer.size()));
        } else {
            written = lame_encode_buffer(lame.get(), data, data, count, buffer.data(),
                                         int(buffer.size()));
        }
        if (written < 0 || std::fwrite(buffer.data(), 1, std::size_t(written), file.get()) !=
                               std::size_t(written)) {
            return false;
        }
    }
    const int flushed = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
    if (flushed < 0 ||
        std::fwrite(buffer.data(), 1, std::size_t(flushed), file.get()) != std::size_t(flushed)) {
        return false;
    }
    if (options.xingHeader) {
        lame_mp3_tags_fid(lame.get(), file.get());
    }
    if (tag) {
        std::fseek(file.get(), 0, SEEK_END);
        const QByteArray bytes = Id3v1Bytes(*tag);
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file.get()) !=
            std::size_t(bytes.size())) {
            return false;
        }
    }
    return std::fflush(file.get()) == 0;
}

Pcm SineTone(double seconds, double hertz, int sampleRate, int channels) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    const std::size_t frames = std::size_t(std::max(0.0, seconds) * sampleRate);
    pcm.samples.reserve(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double value =
            0.4 * std::sin(2.0 * std::numbers::pi * hertz * double(i) / sampleRate);
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(std::int16_t(std::lround(value * 32767.0)));
        }
    }
    return pcm;
}

} // namespace mp3kit
