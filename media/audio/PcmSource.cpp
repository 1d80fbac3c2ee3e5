#include "media/audio/PcmSource.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
// One MPEG audio frame; decoding less at a time only adds calls.
constexpr std::size_t MinDecodeFrames = 1152;
} // namespace

std::unique_ptr<SongDecoder> PcmSource::load(std::unique_ptr<SongDecoder> decoder) {
    std::lock_guard lock(m_mutex);
    std::swap(m_decoder, decoder);
    m_converter.reset();
    m_converter.setRate(1.0);
    m_transport = Transport::Stopped;
    m_base = 0;
    m_ended = m_decoder && m_decoder->atEnd();
    m_queued.store(0);
    return decoder;
}

bool PcmSource::hasFile() const {
    std::lock_guard lock(m_mutex);
    return m_decoder != nullptr;
}

int PcmSource::sampleRate() const {
    std::lock_guard lock(m_mutex);
    return m_decoder ? m_decoder->sampleRate() : 0;
}

double PcmSource::lengthFramesLocked() const {
    return double(m_decoder->lengthFrames());
}

double PcmSource::lengthSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_decoder ? lengthFramesLocked() / m_decoder->sampleRate() : -1.0;
}

double PcmSource::positionSeconds() const {
    std::lock_guard lock(m_mutex);
    if (!m_decoder) {
        return -1.0;
    }
    const double handedOut =
        m_ended ? lengthFramesLocked()
                : std::min(double(m_base) + m_converter.consumed(), lengthFramesLocked());
    // Each output frame still queued holds Rate frames of the song.
    const double queued = double(std::max<std::int64_t>(m_queued.load(), 0)) * m_converter.rate();
    return std::max(double(m_base), handedOut - queued) / m_decoder->sampleRate();
}

bool PcmSource::seekSeconds(double seconds) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder) {
        return false;
    }
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const double length = lengthFramesLocked();
    const double frame = std::min(std::round(seconds * m_decoder->sampleRate()), length);
    const std::int64_t reached = m_decoder->seek(std::int64_t(frame));
    if (reached < 0) {
        return false;
    }
    m_converter.reset();
    m_base = reached;
    m_ended = m_decoder->atEnd();
    m_queued.store(0);
    return true;
}

bool PcmSource::setRate(double rate) {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_converter.setRate(rate);
}

void PcmSource::setTransport(Transport transport) {
    std::lock_guard lock(m_mutex);
    m_transport = transport;
}

Transport PcmSource::transport() const {
    std::lock_guard lock(m_mutex);
    return m_transport;
}

bool PcmSource::wantsData() const {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_transport == Transport::Running && !m_ended;
}

std::size_t PcmSource::pull(std::int16_t* out, std::size_t maxFrames) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport != Transport::Running || m_ended) {
        return 0;
    }
    std::size_t made = 0;
    while (made < maxFrames) {
        made += m_converter.produce(out + made * 2, maxFrames - made);
        if (made == maxFrames) {
            break;
        }
        if (m_decoder->atEnd()) {
            // The last frame or two that the rate change cannot reach are not worth a click.
            m_ended = true;
            break;
        }
        const std::size_t wanted =
            std::max(m_converter.inputWanted(maxFrames - made), MinDecodeFrames);
        m_scratch.resize(wanted * 2);
        const std::size_t decoded = m_decoder->read(m_scratch.data(), wanted);
        m_converter.push(m_scratch.data(), decoded);
    }
    return made;
}

} // namespace media
