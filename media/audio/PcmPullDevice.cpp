#include "media/audio/PcmPullDevice.h"

#include <cstring>

namespace media {

PcmPullDevice::PcmPullDevice(std::shared_ptr<PcmSource> source) : mSource(std::move(source)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmPullDevice::readData(char* data, qint64 maxSize) {
    if (mDetached.load() || maxSize < PcmSource::kBytesPerFrame) {
        return 0;
    }
    const auto frames = std::size_t(maxSize / PcmSource::kBytesPerFrame);
    mFrames.resize(frames * SongDecoder::channels);
    const std::size_t got = mSource->Pull(mFrames.data(), frames);
    const std::size_t bytes = got * PcmSource::kBytesPerFrame;
    std::memcpy(data, mFrames.data(), bytes);
    return qint64(bytes);
}

qint64 PcmPullDevice::writeData(const char*, qint64) {
    return -1;
}

} // namespace media
