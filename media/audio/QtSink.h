#pragma once

#include "media/audio/PcmSink.h"

#include <memory>

class QAudioSink;

namespace media {

// The sound card, through Qt Multimedia's QAudioSink in pull mode. Every call may block on a
// sound server that is half up, which is why it only runs on the output thread.
class QtSink final : public PcmSink {
public:
    static constexpr int BufferMs = 200;

    QtSink();
    ~QtSink() override;
    bool start(PcmPullDevice& device, int sampleRate) override;
    void suspend() override;
    void resume() override;

private:
    std::unique_ptr<QAudioSink> m_sink;
    PcmPullDevice* m_device = nullptr;
};

} // namespace media
