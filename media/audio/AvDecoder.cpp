#include "media/audio/AvDecoder.h"

#include "host/OpenFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace media {

namespace {

// Bytes read past the last frame that decoded before the rest of the file is taken for the
// song's end: a sparse file or a long run of damage ends the song rather than the open.
constexpr std::int64_t kMaxPassedOverBytes = std::int64_t(16) << 20;
// Decode errors in a row before the rest is taken for damage that never ends.
constexpr int kMaxErrorsInARow = 4096;
constexpr int kIoBufferBytes = 64 * 1024;

void InitialiseLibrary() {
    static std::once_flag once;
    // Damaged songs are normal in a collection; FFmpeg's warnings about them are not ours to
    // print on the standard error of the program and its tool.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

const char* DemuxerName(SongFormat format) {
    switch (format) {
    case SongFormat::Flac:
        return "flac";
    case SongFormat::OggVorbis:
    case SongFormat::OggOpus:
    case SongFormat::OggFlac:
        return "ogg";
    case SongFormat::Mp4:
        return "mov";
    case SongFormat::Wav:
        return "wav";
    case SongFormat::Aiff:
        return "aiff";
    case SongFormat::Mp3:
        break;
    }
    return nullptr;
}

int ReadBytes(void* opaque, std::uint8_t* buffer, int size);
std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence);

// A song's file is all FFmpeg may open: no references to other files (an MP4's data
// references, a playlist inside an Ogg).
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

// One reading of the file from its start: the demuxer, the decoder and the conversion to
// 16-bit stereo.
struct AvDecoder::Stream {
    int fd = -1;
    std::int64_t fileSize = 0;
    std::int64_t offset = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* convert = nullptr;
    AVChannelLayout convertFrom{};
    int convertFromFormat = -1;
    int convertFromRate = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int index = -1;
    AVRational timeBase{0, 1};
    int rate = 0;
    bool draining = false;
    bool ended = false;
    // Where the bytes read stood at the last frame that decoded, and where the demuxer last
    // moved to: reads go on at most kMaxPassedOverBytes past the later of the two.
    std::int64_t lastFrameByte = 0;
    std::int64_t lastMoveByte = 0;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream();

    bool Open(const QByteArray& path, SongFormat songFormat);
    // Where the container says the song ends, as a stamp in frames.
    std::optional<std::int64_t> ClaimedEnd() const;
    // The next decoded frames, appended to Out as 16-bit stereo; Stamp is the first one's time
    // stamp in frames where the stream gives one. False at the end.
    bool Next(std::vector<std::int16_t>& out, std::optional<std::int64_t>& stamp);
    // The key point at or before the stamp; decoding goes on from there.
    bool SeekTo(std::int64_t stamp);

private:
    bool ConvertFrame(std::vector<std::int16_t>& out);
    void EndInput();
};

namespace {

int ReadBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* stream = static_cast<AvDecoder::Stream*>(opaque);
    // A demuxer searching for its next frame (FLAC's parser, WAV's next data chunk) reads on
    // through any amount of damage or zeros before it returns: the search ends here.
    // (FFmpeg's FLAC parser fed 2 GB of zeros grows its buffer until it aborts the program.)
    if (stream->offset - std::max(stream->lastFrameByte, stream->lastMoveByte) >
        kMaxPassedOverBytes) {
        return AVERROR_EOF;
    }
    for (;;) {
        const ssize_t got = ::pread(stream->fd, buffer, std::size_t(size), off_t(stream->offset));
        if (got > 0) {
            stream->offset += got;
            return int(got);
        }
        if (got == 0) {
            return AVERROR_EOF;
        }
        if (errno != EINTR) {
            return AVERROR(errno);
        }
    }
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* stream = static_cast<AvDecoder::Stream*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return stream->fileSize;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += stream->offset;
        break;
    case SEEK_END:
        offset += stream->fileSize;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0) {
        return AVERROR(EINVAL);
    }
    stream->offset = offset;
    stream->lastMoveByte = offset;
    return offset;
}

} // namespace

AvDecoder::Stream::~Stream() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&convert);
    av_channel_layout_uninit(&convertFrom);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

bool AvDecoder::Stream::Open(const QByteArray& path, SongFormat songFormat) {
    InitialiseLibrary();
    const char* demuxer = DemuxerName(songFormat);
    const AVInputFormat* input = demuxer ? av_find_input_format(demuxer) : nullptr;
    if (!input) {
        return false;
    }
    fd = host::OpenForReading(path, true);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    fileSize = info.st_size;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) {
        return false;
    }
    io = avio_alloc_context(buffer, kIoBufferBytes, 0, this, ReadBytes, nullptr, SeekBytes);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (!format) {
        return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseOtherFiles;
    if (avformat_open_input(&format, "", input, nullptr) < 0) {
        return false; // the context is freed on failure; the reader is ours
    }
    const AVCodec* decoder = nullptr;
    index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0) {
        // A stream whose rate and channels only its first frames tell (raw FLAC): FFmpeg
        // reads a few of them.
        if (avformat_find_stream_info(format, nullptr) < 0) {
            return false;
        }
        index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    }
    if (index < 0 || !decoder) {
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* other = format->streams[i];
        // A film is not a song; a cover picture beside the sound is.
        if (other->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(other->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return false;
        }
        if (int(i) != index) {
            format->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    AVStream* audio = format->streams[index];
    if (audio->codecpar->sample_rate <= 0 || audio->codecpar->ch_layout.nb_channels <= 0) {
        if (avformat_find_stream_info(format, nullptr) < 0) {
            return false;
        }
    }
    // The format is known: FFmpeg's second guess of a PCM stream's codec (reading megabytes
    // ahead at the first packet) is not wanted.
    format->probesize = 32;
    timeBase = audio->time_base;
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, audio->codecpar) < 0) {
        return false;
    }
    codec->pkt_timebase = timeBase;
    codec->thread_count = 1;
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
        return false;
    }
    rate = codec->sample_rate;
    if (rate < 1000 || rate > 384000 || timeBase.num <= 0 || timeBase.den <= 0) {
        return false;
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet && frame;
}

std::optional<std::int64_t> AvDecoder::Stream::ClaimedEnd() const {
    const AVStream* audio = format->streams[index];
    const AVRational perFrame{1, rate};
    const std::int64_t start = audio->start_time == AV_NOPTS_VALUE
                                   ? 0
                                   : av_rescale_q(audio->start_time, timeBase, perFrame);
    if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0) {
        return start + av_rescale_q(audio->duration, timeBase, perFrame);
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return start + av_rescale_q(format->duration, AV_TIME_BASE_Q, perFrame);
    }
    return std::nullopt;
}

void AvDecoder::Stream::EndInput() {
    draining = true;
    avcodec_send_packet(codec, nullptr);
}

bool AvDecoder::Stream::Next(std::vector<std::int16_t>& out, std::optional<std::int64_t>& stamp) {
    int errors = 0;
    while (!ended) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            lastFrameByte = offset;
            const std::int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE
                                         ? frame->best_effort_timestamp
                                         : frame->pts;
            stamp = pts == AV_NOPTS_VALUE
                        ? std::nullopt
                        : std::optional(av_rescale_q(pts, timeBase, AVRational{1, rate}));
            const bool converted = frame->nb_samples > 0 && ConvertFrame(out);
            av_frame_unref(frame);
            if (converted) {
                return true;
            }
            continue;
        }
        if (received == AVERROR_EOF) {
            ended = true;
            break;
        }
        if (received != AVERROR(EAGAIN)) {
            // A frame that does not decode: damage, passed over.
            if (++errors > kMaxErrorsInARow) {
                ended = true;
            }
            continue;
        }
        if (draining) {
            ended = true;
            break;
        }
        const int read = av_read_frame(format, packet);
        if (read < 0) {
            EndInput();
            continue;
        }
        const bool ours = packet->stream_index == index;
        if (ours) {
            const int sent = avcodec_send_packet(codec, packet);
            if (sent < 0 && sent != AVERROR(EAGAIN) && ++errors > kMaxErrorsInARow) {
                ended = true;
            }
        }
        av_packet_unref(packet);
    }
    return false;
}

bool AvDecoder::Stream::ConvertFrame(std::vector<std::int16_t>& out) {
    AVChannelLayout from{};
    if (frame->ch_layout.nb_channels <= 0) {
        return false;
    }
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&from, frame->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&from, &frame->ch_layout) < 0) {
        return false;
    }
    const bool mono = from.nb_channels == 1;
    if (!convert || frame->format != convertFromFormat || frame->sample_rate != convertFromRate ||
        av_channel_layout_compare(&from, &convertFrom) != 0) {
        swr_free(&convert);
        // Mono is made 16-bit as it is and given to both sides at full level, as libmpg123
        // gives a mono MP3; more channels are mixed down to two.
        AVChannelLayout to{};
        av_channel_layout_default(&to, mono ? 1 : 2);
        const int made =
            swr_alloc_set_opts2(&convert, &to, AV_SAMPLE_FMT_S16, frame->sample_rate, &from,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&to);
        if (made < 0 || swr_init(convert) < 0) {
            swr_free(&convert);
            av_channel_layout_uninit(&from);
            return false;
        }
        av_channel_layout_uninit(&convertFrom);
        convertFrom = from;
        from = AVChannelLayout{};
        convertFromFormat = frame->format;
        convertFromRate = frame->sample_rate;
    }
    av_channel_layout_uninit(&from);
    if (frame->sample_rate != rate) {
        return false; // a stream that changes its rate midway: the sink plays one rate
    }
    const int room = swr_get_out_samples(convert, frame->nb_samples);
    if (room <= 0) {
        return false;
    }
    const std::size_t at = out.size();
    out.resize(at + std::size_t(room) * 2);
    std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
    const int made =
        swr_convert(convert, &target, room, const_cast<const std::uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    if (made <= 0) {
        out.resize(at);
        return false;
    }
    if (mono) {
        // Spread the mono samples, from the last one back, over both sides.
        std::int16_t* samples = out.data() + at;
        for (int i = made - 1; i >= 0; --i) {
            samples[2 * i + 1] = samples[i];
            samples[2 * i] = samples[i];
        }
    }
    out.resize(at + std::size_t(made) * 2);
    return true;
}

bool AvDecoder::Stream::SeekTo(std::int64_t stamp) {
    const std::int64_t target = av_rescale_q(stamp, AVRational{1, rate}, timeBase);
    if (avformat_seek_file(format, index, INT64_MIN, target, target, 0) < 0) {
        return false;
    }
    avcodec_flush_buffers(codec);
    draining = false;
    ended = false;
    return true;
}

namespace {

using Stream = AvDecoder::Stream;

std::unique_ptr<Stream> OpenStream(const QByteArray& path, SongFormat format) {
    auto stream = std::make_unique<Stream>();
    return stream->Open(path, format) ? std::move(stream) : nullptr;
}

// The end of the song as decoding finds it, from wherever the stream stands: the latest end of
// a stamped stretch, with unstamped ones following on. Nothing when no stretch had a stamp.
std::optional<std::int64_t> DecodedEnd(Stream& stream) {
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> following;
    std::vector<std::int16_t> samples;
    for (;;) {
        samples.clear();
        std::optional<std::int64_t> stamp;
        if (!stream.Next(samples, stamp)) {
            return end;
        }
        const auto frames = std::int64_t(samples.size() / 2);
        const std::optional<std::int64_t> start = stamp ? stamp : following;
        if (start) {
            following = *start + frames;
            end = std::max(end.value_or(following.value()), following.value());
        }
    }
}

} // namespace

AvDecoder::AvDecoder() = default;
AvDecoder::~AvDecoder() = default;

bool AvDecoder::Probe(const QByteArray& nativePath, SongFormat format) {
    const std::unique_ptr<Stream> stream = OpenStream(nativePath, format);
    if (!stream) {
        return false;
    }
    std::vector<std::int16_t> samples;
    std::optional<std::int64_t> stamp;
    return stream->Next(samples, stamp);
}

bool AvDecoder::Open(const QByteArray& nativePath, SongFormat format) {
    mStream.reset();
    mSampleRate = 0;
    std::unique_ptr<Stream> measure = OpenStream(nativePath, format);
    if (!measure) {
        return false;
    }
    std::vector<std::int16_t> first;
    std::optional<std::int64_t> firstStamp;
    if (!measure->Next(first, firstStamp)) {
        return false;
    }
    const std::int64_t origin = firstStamp.value_or(0);
    const int rate = measure->rate;

    // The container's end, checked by decoding the last second before it; where the check
    // finds nothing (a seek past what the file holds), the whole song is decoded.
    std::optional<std::int64_t> end;
    const std::optional<std::int64_t> claimed = measure->ClaimedEnd();
    if (claimed && *claimed - origin > 3 * std::int64_t(rate) && measure->SeekTo(*claimed - rate)) {
        end = DecodedEnd(*measure);
    }
    if (!end) {
        measure = OpenStream(nativePath, format);
        if (!measure) {
            return false;
        }
        end = DecodedEnd(*measure);
    }
    measure.reset();
    if (!end || *end <= origin) {
        return false;
    }
    mOrigin = origin;
    mLengthFrames = *end - origin;
    mSampleRate = rate;
    mPath = nativePath;
    mFormat = format;
    if (!RewindToStart()) {
        mSampleRate = 0;
        return false;
    }
    mPosition = 0;
    mAtEnd = false;
    return true;
}

bool AvDecoder::RewindToStart() {
    mPending.clear();
    mPendingUsed = 0;
    mPendingAt = 0;
    mFollowing = true; // from the start, frames without a stamp follow on from 0
    mStreamEnded = false;
    mStream = OpenStream(mPath, mFormat);
    return mStream != nullptr;
}

std::int64_t AvDecoder::Seek(std::int64_t frame) {
    if (!IsOpen()) {
        return -1;
    }
    frame = std::clamp<std::int64_t>(frame, 0, mLengthFrames);
    mPosition = frame;
    mAtEnd = frame >= mLengthFrames;
    if (mAtEnd) {
        mPending.clear();
        mPendingUsed = 0;
        return frame;
    }
    // Decoding starts a little before the frame asked for, so that the decoder has settled
    // (Opus and Vorbis build each block on the one before) when it reaches it; a seek that
    // lands after it goes back further, and in the end to the start.
    std::int64_t back = mSampleRate / 2;
    for (int attempt = 0; attempt < 3 && mStream && frame - back > 0; ++attempt, back *= 4) {
        if (!mStream->SeekTo(frame - back + mOrigin)) {
            break;
        }
        mPending.clear();
        mPendingUsed = 0;
        mFollowing = false;
        mStreamEnded = false;
        if (Fill() && mPendingAt <= frame) {
            return frame; // read passes over what comes before the frame
        }
    }
    return RewindToStart() ? frame : -1;
}

bool AvDecoder::Fill() {
    if (!mStream || mStreamEnded) {
        return false;
    }
    std::vector<std::int16_t> chunk;
    for (;;) {
        chunk.clear();
        std::optional<std::int64_t> stamp;
        if (!mStream->Next(chunk, stamp)) {
            mStreamEnded = true;
            return false;
        }
        std::int64_t start = 0;
        if (stamp) {
            start = *stamp - mOrigin;
        } else if (mFollowing) {
            start = mPendingAt + std::int64_t(mPending.size() / 2);
        } else {
            continue; // after a seek, where this stretch lies is not known
        }
        mPending.swap(chunk);
        mPendingAt = start;
        mPendingUsed = 0;
        mFollowing = true;
        return true;
    }
}

std::size_t AvDecoder::Read(std::int16_t* out, std::size_t maxFrames) {
    std::size_t made = 0;
    while (made < maxFrames && mPosition < mLengthFrames) {
        const std::int64_t wanted =
            std::min<std::int64_t>(std::int64_t(maxFrames - made), mLengthFrames - mPosition);
        const auto pendingFrames = std::int64_t(mPending.size() / 2);
        if (std::int64_t(mPendingUsed) >= pendingFrames && !Fill()) {
            // The stream ended before the length it answered (it cannot, unless the file
            // changed since): the rest is silence, so that the song still ends where it said.
            std::fill_n(out + made * 2, std::size_t(wanted) * 2, std::int16_t(0));
            made += std::size_t(wanted);
            mPosition += wanted;
            continue;
        }
        const std::int64_t at = mPendingAt + std::int64_t(mPendingUsed);
        const auto left = std::int64_t(mPending.size() / 2) - std::int64_t(mPendingUsed);
        if (at > mPosition) {
            // Stamps jump over a stretch that did not decode: it plays as silence.
            const std::int64_t gap = std::min(at - mPosition, wanted);
            std::fill_n(out + made * 2, std::size_t(gap) * 2, std::int16_t(0));
            made += std::size_t(gap);
            mPosition += gap;
        } else if (at < mPosition) {
            // Before the frame sought, or given twice.
            mPendingUsed += std::size_t(std::min(mPosition - at, left));
        } else {
            const std::int64_t copied = std::min(left, wanted);
            std::copy_n(mPending.data() + mPendingUsed * 2, std::size_t(copied) * 2,
                        out + made * 2);
            mPendingUsed += std::size_t(copied);
            made += std::size_t(copied);
            mPosition += copied;
        }
    }
    mAtEnd = mPosition >= mLengthFrames;
    return made;
}

} // namespace media
