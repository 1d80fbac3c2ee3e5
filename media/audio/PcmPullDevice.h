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
    void Detach() { m_detached.store(true); }

    // Running and not at the end, so that getting nothing now means the sink ran dry.
    bool WantsData() const { return !m_detached.load() && m_source->WantsData(); }
    void NoteUnderrun() { m_source->NoteUnderrun(); }
    // The song is running (not paused or stopped), whether or not it has more to give.
    bool Running() const {
        return !m_detached.load() && m_source->CurrentTransport() == Transport::Running;
    }
    // Frames the sink was given and has not played yet: see PcmSource::setQueued.
    void SetQueued(std::int64_t frames) {
        if (!m_detached.load()) {
            m_source->SetQueued(frames);
        }
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::shared_ptr<PcmSource> m_source;
    std::atomic<bool> m_detached{false};
    std::vector<std::int16_t> m_frames;
};

} // namespace media
