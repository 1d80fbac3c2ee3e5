#pragma once

#include "media/audio/PcmSink.h"
#include "media/audio/SilentSink.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;

namespace media {

// The sound card, through Qt Multimedia's QAudioSink in pull mode. Every call may block on a
// sound server that is half up, which is why it only runs on the output thread. Should the
// server go away in the middle of a song, the song plays on into a silent sink.
class QtSink final : public QObject, public PcmSink {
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

    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<SilentSink> mFallback;
    QTimer mMeter; // tells the source how much the server still holds, while it plays
    PcmPullDevice* mDevice = nullptr;
    int mSampleRate = 0;
    bool mStarted = false;
    bool mSuspended = false;
};

} // namespace media
