#pragma once

#include "media/audio/PcmSource.h"

#include <chrono>
#include <memory>

namespace media {

// A sink pulling the source's PCM on a thread of its own, so that a busy or blocked UI thread
// never starves it. Every call into the sink runs on that thread; the UI thread only posts to
// it, and waits (with a time-out) only for the start and the end.
class AudioOutput {
public:
    enum class Kind { Silent, Sound };

    static constexpr std::chrono::milliseconds kStartTimeout{2000};
    static constexpr std::chrono::milliseconds kStopTimeout{2000};

    // Starts a sink of the kind for 16-bit stereo at SampleRate and lets it pull at once.
    // Nullptr when it refused or did not start within the time-out; a sound output that hung
    // is left to its thread for good, and no sound output is tried again in this process.
    static std::unique_ptr<AudioOutput> Start(Kind kind, std::shared_ptr<PcmSource> source,
                                              int sampleRate,
                                              std::chrono::milliseconds timeout = kStartTimeout);
    // True once a sound output failed or hung: Qt's sound server connection is process-wide.
    static bool SoundGivenUp();
    // True while a thread given up on is still stuck in the sound server's client library.
    // Qt Multimedia's exit-time clean-up would wait for it (libpulse gives up after 30 s), so
    // a program that must end at once then ends with std::_Exit.
    static bool SoundHung();

    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void Suspend();
    void Resume();
    Kind OutputKind() const { return mKind; }
    int SampleRate() const { return mSampleRate; }

private:
    struct Core;
    AudioOutput(Kind kind, int sampleRate, std::unique_ptr<Core> core);

    Kind mKind;
    int mSampleRate;
    std::unique_ptr<Core> mCore;
};

} // namespace media
