#include "media/audio/AudioOutput.h"

#include "media/audio/PcmPullDevice.h"
#include "media/audio/QtSink.h"
#include "media/audio/SilentSink.h"

#include <QThread>

#include <atomic>
#include <future>

namespace media {

namespace {

std::atomic<bool> soundFailed{false};
std::atomic<int> stuckCalls{0};

// One call on the output thread that the UI thread waits for, and may give up on. Whichever
// side comes second settles the count of calls still stuck.
class WaitedCall {
public:
    // On the output thread, when the call is done.
    void Finish() {
        if (mState.exchange(Finished) == GivenUp) {
            stuckCalls.fetch_sub(1);
        }
    }
    // On the UI thread, after the time-out. False when the call finished just now after all.
    bool GiveUp() {
        stuckCalls.fetch_add(1);
        if (mState.exchange(GivenUp) == Finished) {
            stuckCalls.fetch_sub(1);
            return false;
        }
        return true;
    }

private:
    enum { Running, Finished, GivenUp };
    std::atomic<int> mState{Running};
};

} // namespace

// Everything the output thread touches. Given up whole (never freed) when that thread hangs,
// so that whatever it does when it wakes finds its objects still there.
struct AudioOutput::Core {
    QThread thread;
    std::unique_ptr<PcmPullDevice> device; // lives on the thread
    std::unique_ptr<PcmSink> sink;         // created, used and destroyed on the thread
    WaitedCall starting;
    WaitedCall stopping;

    template <typename Call> void Post(Call&& call) {
        QMetaObject::invokeMethod(device.get(), std::forward<Call>(call), Qt::QueuedConnection);
    }
};

bool AudioOutput::SoundGivenUp() {
    return soundFailed.load();
}

bool AudioOutput::SoundHung() {
    return stuckCalls.load() > 0;
}

std::unique_ptr<AudioOutput> AudioOutput::Start(Kind kind, std::shared_ptr<PcmSource> source,
                                                int sampleRate, std::chrono::milliseconds timeout) {
    auto owned = std::make_unique<Core>();
    owned->device = std::make_unique<PcmPullDevice>(std::move(source));
    owned->thread.setObjectName(QStringLiteral("audio output"));
    owned->device->moveToThread(&owned->thread);
    owned->thread.start();

    auto started = std::make_shared<std::promise<bool>>();
    std::future<bool> result = started->get_future();
    Core* core = owned.get();
    core->Post([core, kind, sampleRate, started] {
        if (kind == Kind::Sound) {
            core->sink = std::make_unique<QtSink>();
        } else {
            core->sink = std::make_unique<SilentSink>();
        }
        const bool ok = core->sink->Start(*core->device, sampleRate);
        if (!ok) {
            core->sink.reset();
        }
        started->set_value(ok);
        core->starting.Finish();
    });

    if (result.wait_for(timeout) != std::future_status::ready && core->starting.GiveUp()) {
        // The sink is stuck inside the sound server's client library. Nothing can stop that
        // thread, so it keeps its objects, and its device hands out nothing should it wake.
        core->device->Detach();
        soundFailed.store(true);
        (void)owned.release();
        return nullptr;
    }
    if (!result.get()) {
        if (kind == Kind::Sound) {
            soundFailed.store(true);
        }
        core->thread.quit();
        core->thread.wait();
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new AudioOutput(kind, sampleRate, std::move(owned)));
}

AudioOutput::AudioOutput(Kind kind, int sampleRate, std::unique_ptr<Core> core)
    : mKind(kind), mSampleRate(sampleRate), mCore(std::move(core)) {}

AudioOutput::~AudioOutput() {
    Core* core = mCore.get();
    core->device->Detach();
    core->Post([core] {
        core->sink.reset();
        core->thread.quit();
        core->stopping.Finish();
    });
    if (!core->thread.wait(QDeadlineTimer(kStopTimeout.count())) && core->stopping.GiveUp()) {
        soundFailed.store(true);
        (void)mCore.release(); // see start(): a thread stuck in the sound server keeps its objects
        return;
    }
    core->thread.wait();
}

void AudioOutput::Suspend() {
    Core* core = mCore.get();
    core->Post([core] {
        if (core->sink) {
            core->sink->Suspend();
        }
    });
}

void AudioOutput::Resume() {
    Core* core = mCore.get();
    core->Post([core] {
        if (core->sink) {
            core->sink->Resume();
        }
    });
}

} // namespace media
