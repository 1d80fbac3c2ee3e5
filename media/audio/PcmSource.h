#pragma once

#include "media/audio/EdgeFade.h"
#include "media/audio/RateConverter.h"
#include "media/audio/SongDecoder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

// The values the media service's state query answers.
enum class Transport { Stopped = 0, Paused = 1, Running = 2 };

// The song being played, shared by the player (UI thread) and the sink that pulls its PCM (the
// output thread). The position is what is heard: our own count of the song's frames handed
// out, less those the sink still holds (it keeps a little ahead of what it plays). Every member
// is guarded by one mutex, held by the sink only while it decodes the few milliseconds it
// asked for.
class PcmSource {
public:
    static constexpr int kBytesPerFrame = int(sizeof(std::int16_t)) * SongDecoder::channels;

    // Puts in the song to play (or none) stopped at 0, at rate 1.0, and hands back the previous
    // decoder so that the caller frees it outside the lock.
    std::unique_ptr<SongDecoder> Load(std::unique_ptr<SongDecoder> decoder);

    bool HasFile() const;
    int SampleRate() const;         // 0 without a song
    double LengthSeconds() const;   // -1 without a song
    double PositionSeconds() const; // -1 without a song; what has been heard
    // Clamped to 0 .. length; a NaN counts as 0. False without a song or when the seek failed.
    bool SeekSeconds(double seconds);
    bool SetRate(double rate);
    void SetTransport(Transport transport);
    Transport CurrentTransport() const;

    // For the sink: decoded frames while running, none while stopped or paused or at the end.
    std::size_t Pull(std::int16_t* out, std::size_t maxFrames);
    // Running and not yet at the end: a sink that gets nothing now has run dry.
    bool WantsData() const;
    // For the sink: how many of the frames it was given it has not played yet. A new song, a
    // seek and a sink that is closed start again from none.
    void SetQueued(std::int64_t frames);
    void NoteUnderrun() { mUnderruns.fetch_add(1, std::memory_order_relaxed); }
    int Underruns() const { return mUnderruns.load(std::memory_order_relaxed); }

    // The ramps at a clip's edges (on by default) and its level (1.0, as the file is; a new
    // song starts at 1.0 again).
    void SetEdgeRamps(bool on);
    void SetLevel(double level);
    double Level() const;
    // While running: the song falls silent over a ramp, and silence follows, which the sink
    // plays out without a click. False when not running or without the ramps (nothing to wait
    // for). Any change of transport ends it.
    bool BeginFadeOut();
    // The same over Frames rather than the short ramp, without waiting for it (the song stays
    // running, silent); a later start rises over the short ramp again.
    void FadeAway(std::int64_t frames);
    // Waits until the sink has played the whole fall (true), at most Timeout.
    bool WaitFadeHeard(std::chrono::milliseconds timeout);
    // Reads the song on from the current place (stopped or paused only) in blocks, handing each
    // to Visit until it answers false or MaxFrames were read; the place stays where it was.
    // False without a song or while running.
    // From the current place, the song falls silent after Frames more have been handed out, as
    // beginFadeOut does; 0 for no limit. Load, seek and the fall end it.
    void LimitPlay(std::int64_t frames);
    bool ReadAhead(std::int64_t maxFrames,
                   const std::function<bool(const std::int16_t*, std::size_t)>& visit);

private:
    double LengthFramesLocked() const;
    bool FadeHeardLocked() const;
    void RestartRamp();
    std::size_t ProduceLocked(std::int16_t* out, std::size_t maxFrames);

    mutable std::mutex mMutex;
    std::unique_ptr<SongDecoder> mDecoder;
    RateConverter mConverter;
    std::vector<std::int16_t> mScratch;
    Transport mTransport = Transport::Stopped;
    std::int64_t mBase = 0; // the frame the converter started counting from
    bool mEnded = false;    // every frame has been handed out
    std::atomic<int> mUnderruns{0};
    std::atomic<std::int64_t> mQueued{0}; // frames of output, not of the song
    EdgeFade mFade;
    bool mEdgeRamps = true;
    bool mFadingOut = false;
    std::int64_t mSilence = 0; // frames of silence handed out after the fall, last in the queue
    std::int64_t mStopAt = -1; // the song's frame where a limited clip has fallen silent
    std::condition_variable mQueuedChanged;
};

} // namespace media
