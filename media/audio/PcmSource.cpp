#include "media/audio/PcmSource.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
// One MPEG audio frame; decoding less at a time only adds calls.
constexpr std::size_t MinDecodeFrames = 1152;
} // namespace

void PcmSource::restartRamp() {
    const int rate = m_decoder ? m_decoder->sampleRate() : 0;
    m_fade.setRampFrames(m_edgeRamps ? std::int64_t(std::lround(rate * EdgeFade::RampMs / 1000.0))
                                     : 0);
    m_fade.startIn();
    m_fadingOut = false;
    m_silence = 0;
    m_stopAt = -1;
}

void PcmSource::limitPlay(std::int64_t frames) {
    std::lock_guard lock(m_mutex);
    m_stopAt =
        frames > 0 && m_decoder ? m_base + std::int64_t(m_converter.consumed()) + frames : -1;
}

std::unique_ptr<SongDecoder> PcmSource::load(std::unique_ptr<SongDecoder> decoder) {
    std::lock_guard lock(m_mutex);
    std::swap(m_decoder, decoder);
    m_converter.reset();
    m_converter.setRate(1.0);
    m_transport = Transport::Stopped;
    m_base = 0;
    m_ended = m_decoder && m_decoder->atEnd();
    m_queued.store(0);
    m_fade.setLevel(1.0);
    restartRamp();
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
    // The silence after a fall is the last of what the sink holds, and none of the song.
    const std::int64_t queuedSong = std::max<std::int64_t>(m_queued.load() - m_silence, 0);
    const double queued = double(queuedSong) * m_converter.rate();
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
    restartRamp();
    return true;
}

bool PcmSource::setRate(double rate) {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_converter.setRate(rate);
}

void PcmSource::setTransport(Transport transport) {
    std::lock_guard lock(m_mutex);
    if (transport == Transport::Running && m_transport != Transport::Running) {
        m_fade.startIn();
    }
    if (m_fadingOut) {
        // The fall was played out, or given up: what the sink still holds is silence.
        m_fadingOut = false;
        m_silence = 0;
        m_fade.startIn();
    }
    m_transport = transport;
}

void PcmSource::setQueued(std::int64_t frames) {
    {
        std::lock_guard lock(m_mutex);
        m_queued.store(frames, std::memory_order_relaxed);
    }
    m_queuedChanged.notify_all();
}

void PcmSource::setEdgeRamps(bool on) {
    std::lock_guard lock(m_mutex);
    m_edgeRamps = on;
    const int rate = m_decoder ? m_decoder->sampleRate() : 0;
    m_fade.setRampFrames(on ? std::int64_t(std::lround(rate * EdgeFade::RampMs / 1000.0)) : 0);
}

void PcmSource::setLevel(double level) {
    std::lock_guard lock(m_mutex);
    m_fade.setLevel(level);
}

double PcmSource::level() const {
    std::lock_guard lock(m_mutex);
    return m_fade.level();
}

bool PcmSource::beginFadeOut() {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport != Transport::Running || m_fade.rampFrames() == 0) {
        return false;
    }
    m_fade.startOut();
    m_fadingOut = true;
    return true;
}

void PcmSource::fadeAway(std::int64_t frames) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport != Transport::Running) {
        return;
    }
    m_fade.fallOver(frames);
    m_fadingOut = true;
    m_stopAt = -1;
}

bool PcmSource::fadeHeardLocked() const {
    return !m_fadingOut || (m_fade.outFramesLeft() == 0 && m_queued.load() <= m_silence);
}

bool PcmSource::waitFadeHeard(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_queuedChanged.wait_for(lock, timeout, [this] { return fadeHeardLocked(); });
}

bool PcmSource::readAhead(std::int64_t maxFrames,
                          const std::function<bool(const std::int16_t*, std::size_t)>& visit) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport == Transport::Running) {
        return false;
    }
    std::vector<std::int16_t> block(MinDecodeFrames * 8 * 2);
    std::int64_t read = 0;
    while (read < maxFrames && !m_decoder->atEnd()) {
        const auto wanted =
            std::size_t(std::min<std::int64_t>(maxFrames - read, MinDecodeFrames * 8));
        const std::size_t got = m_decoder->read(block.data(), wanted);
        read += std::int64_t(got);
        if (got == 0 || !visit(block.data(), got)) {
            break;
        }
    }
    // Back to where the song stands, as a seek there leaves it.
    const std::int64_t here = m_base + std::int64_t(m_converter.consumed());
    const std::int64_t reached = m_decoder->seek(here);
    m_converter.reset();
    m_base = reached < 0 ? here : reached;
    m_ended = m_decoder->atEnd();
    return true;
}

Transport PcmSource::transport() const {
    std::lock_guard lock(m_mutex);
    return m_transport;
}

bool PcmSource::wantsData() const {
    std::lock_guard lock(m_mutex);
    return m_decoder && m_transport == Transport::Running && !m_ended && !m_fadingOut;
}

std::size_t PcmSource::pull(std::int16_t* out, std::size_t maxFrames) {
    std::lock_guard lock(m_mutex);
    if (!m_decoder || m_transport != Transport::Running) {
        return 0;
    }
    std::size_t songFrames = maxFrames;
    if (!m_fadingOut && m_stopAt >= 0) {
        // The fall ends at the limit. The frames are the song's, so a rate other than 1.0
        // shortens the stretch by that much, to the frame.
        const std::int64_t fallFrom = m_stopAt - m_fade.rampFrames();
        const std::int64_t here = m_base + std::int64_t(m_converter.consumed());
        const double rate = m_converter.rate();
        if (here >= fallFrom) {
            m_fade.startOut();
            m_fadingOut = true;
            m_stopAt = -1;
        } else {
            songFrames =
                std::min(songFrames, std::size_t(std::ceil(double(fallFrom - here) / rate)));
        }
    }
    if (m_fadingOut) {
        // The rest of the fall, then silence for as long as the sink asks.
        songFrames =
            std::size_t(std::min<std::int64_t>(m_fade.outFramesLeft(), std::int64_t(maxFrames)));
        const std::size_t made = m_ended ? 0 : produceLocked(out, songFrames);
        m_fade.apply(out, made);
        std::fill(out + made * 2, out + maxFrames * 2, std::int16_t(0));
        if (made < songFrames) {
            m_fade.finishOut(); // the song ended within the fall
        }
        m_silence += std::int64_t(maxFrames - made);
        return maxFrames;
    }
    if (m_ended) {
        return 0;
    }
    const std::size_t made = produceLocked(out, songFrames);
    m_fade.apply(out, made);
    return made;
}

std::size_t PcmSource::produceLocked(std::int16_t* out, std::size_t maxFrames) {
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
