#pragma once

#include "media/audio/PcmSink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace media {

// Consumes PCM at the real rate by a monotonic clock and plays nothing: stands in where no
// sound output works, or QUIZOTUNE_AUDIO=null asks for none, so that position, pause and rate
// behave exactly as with sound. Like a device it keeps a little audio ahead of its clock and
// counts an underrun when the clock overtakes what it was given.
class SilentSink final : public QObject, public PcmSink {
public:
    static constexpr int kPeriodMs = 20;
    static constexpr int kLeadMs = 150;

    SilentSink();
    bool Start(PcmPullDevice& device, int sampleRate) override;
    void Suspend() override;
    void Resume() override;

private:
    void Tick();
    std::int64_t ClockFrames() const;

    QTimer mTimer;
    QElapsedTimer mClock;
    PcmPullDevice* mDevice = nullptr;
    int mSampleRate = 0;
    std::int64_t mPlayedBefore = 0; // frames the clock ran through before the last resume
    std::int64_t mSupplied = 0;     // frames read from the device
    bool mRunning = false;
    std::vector<char> mBuffer;
};

} // namespace media
