#include "media/audio/SilentSink.h"

#include "media/audio/PcmPullDevice.h"

namespace media {

SilentSink::SilentSink() {
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(PeriodMs);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
}

bool SilentSink::start(PcmPullDevice& device, int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    m_device = &device;
    m_sampleRate = sampleRate;
    m_playedBefore = 0;
    m_supplied = 0;
    resume();
    return true;
}

std::int64_t SilentSink::clockFrames() const {
    const std::int64_t now = m_running ? mClock.nsecsElapsed() * m_sampleRate / 1000000000 : 0;
    return m_playedBefore + now;
}

void SilentSink::suspend() {
    if (!m_running) {
        return;
    }
    m_playedBefore = clockFrames();
    m_running = false;
    mTimer.stop();
}

void SilentSink::resume() {
    if (m_running || !m_device) {
        return;
    }
    mClock.start();
    m_running = true;
    mTimer.start();
    tick();
}

void SilentSink::tick() {
    if (!m_device->running()) {
        // A pause or stop on its way: the clock halts here, and what is queued stays unheard.
        suspend();
        return;
    }
    const std::int64_t played = clockFrames();
    if (m_supplied < played) {
        // The clock ran past the audio given: a real device would have gone silent here.
        if (m_device->wantsData()) {
            m_device->noteUnderrun();
        }
        m_supplied = played;
    }
    std::int64_t wanted = played + std::int64_t(m_sampleRate) * LeadMs / 1000 - m_supplied;
    while (wanted > 0) {
        m_buffer.resize(std::size_t(wanted) * PcmSource::BytesPerFrame);
        const qint64 got = m_device->read(m_buffer.data(), qint64(m_buffer.size()));
        if (got <= 0) {
            break;
        }
        m_supplied += got / PcmSource::BytesPerFrame;
        wanted -= got / PcmSource::BytesPerFrame;
    }
    const std::int64_t queued = m_supplied - played;
    m_device->setQueued(queued);
    if (wanted > 0 && !m_device->wantsData() && queued <= 0) {
        // The end of the song, all of it played: no need to wake until resumed.
        suspend();
    }
}

} // namespace media
