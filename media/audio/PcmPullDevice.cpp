#include "media/audio/PcmPullDevice.h"

#include <cstring>

namespace media {

PcmPullDevice::PcmPullDevice(std::shared_ptr<PcmSource> source) : m_source(std::move(source)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmPullDevice::readData(char* data, qint64 maxSize) {
    if (m_detached.load() || maxSize < PcmSource::kBytesPerFrame) {
        return 0;
    }
    const auto frames = std::size_t(maxSize / PcmSource::kBytesPerFrame);
    m_frames.resize(frames * SongDecoder::channels);
    const std::size_t got = m_source->Pull(m_frames.data(), frames);
    const std::size_t bytes = got * PcmSource::kBytesPerFrame;
    std::memcpy(data, m_frames.data(), bytes);
    return qint64(bytes);
}

qint64 PcmPullDevice::writeData(const char*, qint64) {
    return -1;
}

} // namespace media
