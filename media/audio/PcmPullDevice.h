#pragma once

#include "media/audio/PcmSource.h"

#include <QIODevice>

#include <atomic>
#include <memory>
#include <vector>

namespace media {

// What an audio sink reads from in pull mode: the song's PCM, as much as is asked for.
class PcmPullDevice : public QIODevice {
    Q_OBJECT

public:
    explicit PcmPullDevice(std::shared_ptr<PcmSource> source);

    // Hands out nothing from now on: the sink reading it has been given up, and may still
    // come back to life on its stuck thread.
    void Detach() { mDetached.store(true); }

    // Running and not at the end, so that getting nothing now means the sink ran dry.
    bool WantsData() const { return !mDetached.load() && mSource->WantsData(); }
    void NoteUnderrun() { mSource->NoteUnderrun(); }
    // The song is running (not paused or stopped), whether or not it has more to give.
    bool Running() const {
        return !mDetached.load() && mSource->CurrentTransport() == Transport::Running;
    }
    // Frames the sink was given and has not played yet: see PcmSource::setQueued.
    void SetQueued(std::int64_t frames) {
        if (!mDetached.load()) {
            mSource->SetQueued(frames);
        }
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::shared_ptr<PcmSource> mSource;
    std::atomic<bool> mDetached{false};
    std::vector<std::int16_t> mFrames;
};

} // namespace media
