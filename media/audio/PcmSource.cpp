#include "media/audio/PcmSource.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
// One MPEG audio frame; decoding less at a time only adds calls.
constexpr std::size_t kMinDecodeFrames = 1152;
} // namespace

void PcmSource::RestartRamp() {
    const int rate = mDecoder ? mDecoder->SampleRate() : 0;
    mFade.SetRampFrames(mEdgeRamps ? std::int64_t(std::lround(rate * EdgeFade::kRampMs / 1000.0))
                                   : 0);
    mFade.StartIn();
    mFadingOut = false;
    mSilence = 0;
    mStopAt = -1;
}

void PcmSource::LimitPlay(std::int64_t frames) {
    std::lock_guard lock(mMutex);
    mStopAt = frames > 0 && mDecoder ? mBase + std::int64_t(mConverter.Consumed()) + frames : -1;
}

std::unique_ptr<SongDecoder> PcmSource::Load(std::unique_ptr<SongDecoder> decoder) {
    std::lock_guard lock(mMutex);
    std::swap(mDecoder, decoder);
    mConverter.Reset();
    mConverter.SetRate(1.0);
    mTransport = Transport::Stopped;
    mBase = 0;
    mEnded = mDecoder && mDecoder->AtEnd();
    mQueued.store(0);
    mFade.SetLevel(1.0);
    RestartRamp();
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
    // The silence after a fall is the last of what the sink holds, and none of the song.
    const std::int64_t queuedSong = std::max<std::int64_t>(mQueued.load() - mSilence, 0);
    const double queued = double(queuedSong) * mConverter.Rate();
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
    RestartRamp();
    return true;
}

bool PcmSource::SetRate(double rate) {
    std::lock_guard lock(mMutex);
    return mDecoder && mConverter.SetRate(rate);
}

void PcmSource::SetTransport(Transport transport) {
    std::lock_guard lock(mMutex);
    if (transport == Transport::Running && mTransport != Transport::Running) {
        mFade.StartIn();
    }
    if (mFadingOut) {
        // The fall was played out, or given up: what the sink still holds is silence.
        mFadingOut = false;
        mSilence = 0;
        mFade.StartIn();
    }
    mTransport = transport;
}

void PcmSource::SetQueued(std::int64_t frames) {
    {
        std::lock_guard lock(mMutex);
        mQueued.store(frames, std::memory_order_relaxed);
    }
    mQueuedChanged.notify_all();
}

void PcmSource::SetEdgeRamps(bool on) {
    std::lock_guard lock(mMutex);
    mEdgeRamps = on;
    const int rate = mDecoder ? mDecoder->SampleRate() : 0;
    mFade.SetRampFrames(on ? std::int64_t(std::lround(rate * EdgeFade::kRampMs / 1000.0)) : 0);
}

void PcmSource::SetLevel(double level) {
    std::lock_guard lock(mMutex);
    mFade.SetLevel(level);
}

double PcmSource::Level() const {
    std::lock_guard lock(mMutex);
    return mFade.Level();
}

bool PcmSource::BeginFadeOut() {
    std::lock_guard lock(mMutex);
    if (!mDecoder || mTransport != Transport::Running || mFade.RampFrames() == 0) {
        return false;
    }
    mFade.StartOut();
    mFadingOut = true;
    return true;
}

void PcmSource::FadeAway(std::int64_t frames) {
    std::lock_guard lock(mMutex);
    if (!mDecoder || mTransport != Transport::Running) {
        return;
    }
    mFade.FallOver(frames);
    mFadingOut = true;
    mStopAt = -1;
}

bool PcmSource::FadeHeardLocked() const {
    return !mFadingOut || (mFade.OutFramesLeft() == 0 && mQueued.load() <= mSilence);
}

bool PcmSource::WaitFadeHeard(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    return mQueuedChanged.wait_for(lock, timeout, [this] { return FadeHeardLocked(); });
}

bool PcmSource::ReadAhead(std::int64_t maxFrames,
                          const std::function<bool(const std::int16_t*, std::size_t)>& visit) {
    std::lock_guard lock(mMutex);
    if (!mDecoder || mTransport == Transport::Running) {
        return false;
    }
    std::vector<std::int16_t> block(kMinDecodeFrames * 8 * 2);
    std::int64_t read = 0;
    while (read < maxFrames && !mDecoder->AtEnd()) {
        const auto wanted =
            std::size_t(std::min<std::int64_t>(maxFrames - read, kMinDecodeFrames * 8));
        const std::size_t got = mDecoder->Read(block.data(), wanted);
        read += std::int64_t(got);
        if (got == 0 || !visit(block.data(), got)) {
            break;
        }
    }
    // Back to where the song stands, as a seek there leaves it.
    const std::int64_t here = mBase + std::int64_t(mConverter.Consumed());
    const std::int64_t reached = mDecoder->Seek(here);
    mConverter.Reset();
    mBase = reached < 0 ? here : reached;
    mEnded = mDecoder->AtEnd();
    return true;
}

Transport PcmSource::CurrentTransport() const {
    std::lock_guard lock(mMutex);
    return mTransport;
}

bool PcmSource::WantsData() const {
    std::lock_guard lock(mMutex);
    return mDecoder && mTransport == Transport::Running && !mEnded && !mFadingOut;
}

std::size_t PcmSource::Pull(std::int16_t* out, std::size_t maxFrames) {
    std::lock_guard lock(mMutex);
    if (!mDecoder || mTransport != Transport::Running) {
        return 0;
    }
    std::size_t songFrames = maxFrames;
    if (!mFadingOut && mStopAt >= 0) {
        // The fall ends at the limit. The frames are the song's, so a rate other than 1.0
        // shortens the stretch by that much, to the frame.
        const std::int64_t fallFrom = mStopAt - mFade.RampFrames();
        const std::int64_t here = mBase + std::int64_t(mConverter.Consumed());
        const double rate = mConverter.Rate();
        if (here >= fallFrom) {
            mFade.StartOut();
            mFadingOut = true;
            mStopAt = -1;
        } else {
            songFrames =
                std::min(songFrames, std::size_t(std::ceil(double(fallFrom - here) / rate)));
        }
    }
    if (mFadingOut) {
        // The rest of the fall, then silence for as long as the sink asks.
        songFrames =
            std::size_t(std::min<std::int64_t>(mFade.OutFramesLeft(), std::int64_t(maxFrames)));
        const std::size_t made = mEnded ? 0 : ProduceLocked(out, songFrames);
        mFade.Apply(out, made);
        std::fill(out + made * 2, out + maxFrames * 2, std::int16_t(0));
        if (made < songFrames) {
            mFade.FinishOut(); // the song ended within the fall
        }
        mSilence += std::int64_t(maxFrames - made);
        return maxFrames;
    }
    if (mEnded) {
        return 0;
    }
    const std::size_t made = ProduceLocked(out, songFrames);
    mFade.Apply(out, made);
    return made;
}

std::size_t PcmSource::ProduceLocked(std::int16_t* out, std::size_t maxFrames) {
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
