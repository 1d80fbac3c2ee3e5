#include "media/audio/PcmSource.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
// One MPEG audio frame; decoding less at a time only adds calls.
constexpr std::size_t kMinDecodeFrames = 1152;
} // namespace

std::unique_ptr<SongDecoder> PcmSource::Load(std::unique_ptr<SongDecoder> decoder) {
    std::lock_guard lock(mMutex);
    std::swap(mDecoder, decoder);
    mConverter.Reset();
    mConverter.SetRate(1.0);
    mTransport = Transport::Stopped;
    mBase = 0;
    mEnded = mDecoder && mDecoder->AtEnd();
    mQueued.store(0);
    return decoder;
}

bool PcmSource::HasFile() const {
    std::lock_guard lock(mMutex);
    return mDecoder != nullptr;
}

int PcmSource::SampleRate() const {
    std::lock_guard lock(mMutex);
    return mDecoder ? mDecoder->SampleRate() : 0;
}

double PcmSource::LengthFramesLocked() const {
    return double(mDecoder->LengthFrames());
}

double PcmSource::LengthSeconds() const {
    std::lock_guard lock(mMutex);
    return mDecoder ? LengthFramesLocked() / mDecoder->SampleRate() : -1.0;
}

double PcmSource::PositionSeconds() const {
    std::lock_guard lock(mMutex);
    if (!mDecoder) {
        return -1.0;
    }
    const double handedOut =
        mEnded ? LengthFramesLocked()
               : std::min(double(mBase) + mConverter.Consumed(), LengthFramesLocked());
    // Each output frame still queued holds Rate frames of the song.
    const double queued = double(std::max<std::int64_t>(mQueued.load(), 0)) * mConverter.Rate();
    return std::max(double(mBase), handedOut - queued) / mDecoder->SampleRate();
}

bool PcmSource::SeekSeconds(double seconds) {
    std::lock_guard lock(mMutex);
    if (!mDecoder) {
        return false;
    }
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const double length = LengthFramesLocked();
    const double frame = std::min(std::round(seconds * mDecoder->SampleRate()), length);
    const std::int64_t reached = mDecoder->Seek(std::int64_t(frame));
    if (reached < 0) {
        return false;
    }
    mConverter.Reset();
    mBase = reached;
    mEnded = mDecoder->AtEnd();
    mQueued.store(0);
    return true;
}

bool PcmSource::SetRate(double rate) {
    std::lock_guard lock(mMutex);
    return mDecoder && mConverter.SetRate(rate);
}

void PcmSource::SetTransport(Transport transport) {
    std::lock_guard lock(mMutex);
    mTransport = transport;
}

Transport PcmSource::CurrentTransport() const {
    std::lock_guard lock(mMutex);
    return mTransport;
}

bool PcmSource::WantsData() const {
    std::lock_guard lock(mMutex);
    return mDecoder && mTransport == Transport::Running && !mEnded;
}

std::size_t PcmSource::Pull(std::int16_t* out, std::size_t maxFrames) {
    std::lock_guard lock(mMutex);
    if (!mDecoder || mTransport != Transport::Running || mEnded) {
        return 0;
    }
    std::size_t made = 0;
    while (made < maxFrames) {
        made += mConverter.Produce(out + made * 2, maxFrames - made);
        if (made == maxFrames) {
            break;
        }
        if (mDecoder->AtEnd()) {
            // The last frame or two that the rate change cannot reach are not worth a click.
            mEnded = true;
            break;
        }
        const std::size_t wanted =
            std::max(mConverter.InputWanted(maxFrames - made), kMinDecodeFrames);
        mScratch.resize(wanted * 2);
        const std::size_t decoded = mDecoder->Read(mScratch.data(), wanted);
        mConverter.Push(mScratch.data(), decoded);
    }
    return made;
}

} // namespace media
