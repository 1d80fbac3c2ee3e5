#pragma once

#include "media/audio/PcmSink.h"
#include "media/audio/SilentSink.h"

#include <QTimer>

#include <memory>

class QAudioSink;

namespace media {

// The sound card, through Qt Multimedia's QAudioSink in pull mode. Every call may block on a
// sound server that is half up, which is why it only runs on the output thread. Should the
// server go away in the middle of a song, the song plays on into a silent sink.
class QtSink final : public PcmSink {
public:
    static constexpr int kBufferMs = 200;

    QtSink();
    ~QtSink() override;
    bool Start(PcmPullDevice& device, int sampleRate) override;
    void Suspend() override;
    void Resume() override;

private:
    void StateChanged();
    void Meter();

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<SilentSink> m_fallback;
    QTimer m_meter; // tells the source how much the server still holds, while it plays
    PcmPullDevice* m_device = nullptr;
    int m_sampleRate = 0;
    bool m_started = false;
    bool m_suspended = false;
};

} // namespace media
