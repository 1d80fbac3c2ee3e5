#include "media/audio/AudioOutput.h"

#include "media/audio/PcmPullDevice.h"
#include "media/audio/QtSink.h"
#include "media/audio/SilentSink.h"

#include <QThread>

#include <atomic>
#include <future>

namespace media {

namespace {
std::atomic<bool> failedFlag{false};
std::atomic<bool> hungFlag{false};
} // namespace

// Everything the output thread touches. Given up whole (never freed) when that thread hangs,
// so that whatever it does when it wakes finds its objects still there.
struct AudioOutput::Core {
    QThread thread;
    std::unique_ptr<PcmPullDevice> device; // lives on the thread
    std::unique_ptr<PcmSink> sink;         // created, used and destroyed on the thread

    template <typename Call> void post(Call&& call) {
        QMetaObject::invokeMethod(device.get(), std::forward<Call>(call), Qt::QueuedConnection);
    }
};

bool AudioOutput::soundGivenUp() {
    return failedFlag.load();
}

bool AudioOutput::soundHung() {
    return hungFlag.load();
}

std::unique_ptr<AudioOutput> AudioOutput::start(Kind kind, std::shared_ptr<PcmSource> source,
                                                int sampleRate, std::chrono::milliseconds timeout) {
    auto core = std::make_unique<Core>();
    core->device = std::make_unique<PcmPullDevice>(std::move(source));
    core->thread.setObjectName(QStringLiteral("audio output"));
    core->device->moveToThread(&core->thread);
    core->thread.start();

    auto started = std::make_shared<std::promise<bool>>();
    std::future<bool> result = started->get_future();
    Core* shared = core.get();
    core->post([shared, kind, sampleRate, started] {
        if (kind == Kind::Sound) {
            shared->sink = std::make_unique<QtSink>();
        } else {
            shared->sink = std::make_unique<SilentSink>();
        }
        const bool ok = shared->sink->start(*shared->device, sampleRate);
        if (!ok) {
            shared->sink.reset();
        }
        started->set_value(ok);
    });

    if (result.wait_for(timeout) != std::future_status::ready) {
        // The sink is stuck inside the sound server's client library. Nothing can stop that
        // thread, so it keeps its objects, and its device hands out nothing should it wake.
        core->device->detach();
        failedFlag.store(true);
        hungFlag.store(true);
        (void)core.release();
        return nullptr;
    }
    if (!result.get()) {
        if (kind == Kind::Sound) {
            failedFlag.store(true);
        }
        core->thread.quit();
        core->thread.wait();
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new AudioOutput(kind, sampleRate, std::move(core)));
}

AudioOutput::AudioOutput(Kind kind, int sampleRate, std::unique_ptr<Core> core)
    : m_kind(kind), m_sampleRate(sampleRate), m_core(std::move(core)) {}

AudioOutput::~AudioOutput() {
    Core* shared = m_core.get();
    shared->device->detach();
    shared->post([shared] {
        shared->sink.reset();
        shared->thread.quit();
    });
    if (!shared->thread.wait(QDeadlineTimer(StopTimeout.count()))) {
        failedFlag.store(true);
        hungFlag.store(true);
        (void)m_core.release(); // see start(): a thread stuck in the sound server keeps its objects
    }
}

void AudioOutput::suspend() {
    Core* shared = m_core.get();
    shared->post([shared] {
        if (shared->sink) {
            shared->sink->suspend();
        }
    });
}

void AudioOutput::resume() {
    Core* shared = m_core.get();
    shared->post([shared] {
        if (shared->sink) {
            shared->sink->resume();
        }
    });
}

} // namespace media
