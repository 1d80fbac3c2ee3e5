#include "media/audio/PcmSource.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
// One MPEG audio frame; decoding less at a time only adds calls.
constexpr std::size_t kMinDecodeFrames = 1152;
} // namespace

std::unique_ptr<SongDecoder> PcmSource::Load(std::unique_ptr<SongDecoder> decoder) {
    std::lock_guard lock(m_mutex);
    std::swap(m_decoder, decoder);
    m_converter.Reset();
    m_converter.SetRate(1.0);
    m_transport = Transport::Stopped;
    m_base = 0;
    m_ended = m_decoder && m_decoder->AtEnd();
    m_queued.store(0);
    return decoder;
}

bool PcmSource::HasFile() const {
    std::lock_guard lock(m_mutex);
    return m_decoder != nullptr;
}

int PcmSource::SampleRate() const {
    std::lock_guard lock(m_mutex);
    return m_decoder ? m_decoder->SampleRate() : 0;
}

double PcmSource::LengthFramesLocked() const {
    return double(m_decoder->LengthFrames());
}

double PcmSource::LengthSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_decoder ? LengthFramesLocked() / m_decoder->SampleRate() : -1.0;
}

double PcmSource::PositionSeconds() const {
    std::lock_guard lock(m_mutex);
    if (!m_decoder) {
        return -1.0;
    }
    const double handedOut =
        m_ended ? LengthFramesLocked()
                : std::min(double(m_base) + m_converter.Consumed(), LengthFramesLocked());
    // Each output frame still queued holds Rate frames of the song.
    const double queued = double(std::max<std::int64_t>(m_queued.load(), 0)) * m_converter.Rate();
    return std::max(double(m_base), handedOut - queued) / m_decoder->SampleRate();
}

bool PcmSource::SeekSeconds(double seconds) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder) {
        return false;
    }
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const double length = LengthFramesLocked();
    const double frame = std::min(std::round(seconds * m_decoder->SampleRate()), length);
    const std::int64_t reached = m_decoder->Seek(std::int64_t(frame));
    if (reached < 0) {
        return false;
    }
    m_converter.Reset();
    m_base = reached;
    m_ended = m_decoder->AtEnd();
    m_queued.store(0);
    return true;
}

bool PcmSource::SetRate(double rate) {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_converter.SetRate(rate);
}

void PcmSource::SetTransport(Transport transport) {
    std::lock_guard lock(m_mutex);
    m_transport = transport;
}

Transport PcmSource::CurrentTransport() const {
    std::lock_guard lock(m_mutex);
    return m_transport;
}

bool PcmSource::WantsData() const {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_transport == Transport::Running && !m_ended;
}

std::size_t PcmSource::Pull(std::int16_t* out, std::size_t maxFrames) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport != Transport::Running || m_ended) {
        return 0;
    }
    std::size_t made = 0;
    while (made < maxFrames) {
        made += m_converter.Produce(out + made * 2, maxFrames - made);
        if (made == maxFrames) {
            break;
        }
        if (m_decoder->AtEnd()) {
            // The last frame or two that the rate change cannot reach are not worth a click.
            m_ended = true;
            break;
        }
        const std::size_t wanted =
            std::max(m_converter.InputWanted(maxFrames - made), kMinDecodeFrames);
        m_scratch.resize(wanted * 2);
        const std::size_t decoded = m_decoder->Read(m_scratch.data(), wanted);
        m_converter.Push(m_scratch.data(), decoded);
    }
    return made;
}

} // namespace media
