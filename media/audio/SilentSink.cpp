#include "media/audio/SilentSink.h"

#include "media/audio/PcmPullDevice.h"

namespace media {

SilentSink::SilentSink() {
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(kPeriodMs);
    QObject::connect(&mTimer, &QTimer::timeout, this, &SilentSink::Tick);
}

bool SilentSink::Start(PcmPullDevice& device, int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    mDevice = &device;
    mSampleRate = sampleRate;
    mPlayedBefore = 0;
    mSupplied = 0;
    Resume();
    return true;
}

std::int64_t SilentSink::ClockFrames() const {
    const std::int64_t now = mRunning ? mClock.nsecsElapsed() * mSampleRate / 1000000000 : 0;
    return mPlayedBefore + now;
}

void SilentSink::Suspend() {
    if (!mRunning) {
        return;
    }
    mPlayedBefore = ClockFrames();
    mRunning = false;
    mTimer.stop();
}

void SilentSink::Resume() {
    if (mRunning || !mDevice) {
        return;
    }
    mClock.start();
    mRunning = true;
    mTimer.start();
    Tick();
}

void SilentSink::Tick() {
    if (!mDevice->Running()) {
        // A pause or stop on its way: the clock halts here, and what is queued stays unheard.
        Suspend();
        return;
    }
    const std::int64_t played = ClockFrames();
    if (mSupplied < played) {
        // The clock ran past the audio given: a real device would have gone silent here.
        if (mDevice->WantsData()) {
            mDevice->NoteUnderrun();
        }
        mSupplied = played;
    }
    std::int64_t wanted = played + std::int64_t(mSampleRate) * kLeadMs / 1000 - mSupplied;
    while (wanted > 0) {
        mBuffer.resize(std::size_t(wanted) * PcmSource::kBytesPerFrame);
        const qint64 got = mDevice->read(mBuffer.data(), qint64(mBuffer.size()));
        if (got <= 0) {
            break;
        }
        mSupplied += got / PcmSource::kBytesPerFrame;
        wanted -= got / PcmSource::kBytesPerFrame;
    }
    const std::int64_t queued = mSupplied - played;
    mDevice->SetQueued(queued);
    if (wanted > 0 && !mDevice->WantsData() && queued <= 0) {
        // The end of the song, all of it played: no need to wake until resumed.
        Suspend();
    }
}

} // namespace media
