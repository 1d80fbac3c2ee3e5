#pragma once

namespace media {

class PcmPullDevice;

// Where the PCM goes: the Qt audio sink or its silent stand-in. Created, driven and destroyed
// on the output thread only.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // Starts pulling 16-bit stereo frames at the given rate. False when the output refused.
    virtual bool Start(PcmPullDevice& device, int sampleRate) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

} // namespace media
