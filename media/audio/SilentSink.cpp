#include "media/audio/SilentSink.h"

#include "media/audio/PcmPullDevice.h"

namespace media {

SilentSink::SilentSink() {
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(kPeriodMs);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
}

bool SilentSink::Start(PcmPullDevice& device, int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    m_device = &device;
    m_sampleRate = sampleRate;
    m_playedBefore = 0;
    m_supplied = 0;
    Resume();
    return true;
}

std::int64_t SilentSink::ClockFrames() const {
    const std::int64_t now = m_running ? mClock.nsecsElapsed() * m_sampleRate / 1000000000 : 0;
    return m_playedBefore + now;
}

void SilentSink::Suspend() {
    if (!m_running) {
        return;
    }
    m_playedBefore = ClockFrames();
    m_running = false;
    mTimer.stop();
}

void SilentSink::Resume() {
    if (m_running || !m_device) {
        return;
    }
    mClock.start();
    m_running = true;
    mTimer.start();
    Tick();
}

void SilentSink::Tick() {
    if (!m_device->Running()) {
        // A pause or stop on its way: the clock halts here, and what is queued stays unheard.
        Suspend();
        return;
    }
    const std::int64_t played = ClockFrames();
    if (m_supplied < played) {
        // The clock ran past the audio given: a real device would have gone silent here.
        if (m_device->WantsData()) {
            m_device->NoteUnderrun();
        }
        m_supplied = played;
    }
    std::int64_t wanted = played + std::int64_t(m_sampleRate) * kLeadMs / 1000 - m_supplied;
    while (wanted > 0) {
        m_buffer.resize(std::size_t(wanted) * PcmSource::kBytesPerFrame);
        const qint64 got = m_device->read(m_buffer.data(), qint64(m_buffer.size()));
        if (got <= 0) {
            break;
        }
        m_supplied += got / PcmSource::kBytesPerFrame;
        wanted -= got / PcmSource::kBytesPerFrame;
    }
    const std::int64_t queued = m_supplied - played;
    m_device->SetQueued(queued);
    if (wanted > 0 && !m_device->WantsData() && queued <= 0) {
        // The end of the song, all of it played: no need to wake until resumed.
        Suspend();
    }
}

} // namespace media
