#include "media/audio/QtSink.h"

#include "media/audio/PcmPullDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace media {

QtSink::QtSink() = default;

QtSink::~QtSink() {
    if (m_sink) {
        m_sink->stop();
    }
}

bool QtSink::start(PcmPullDevice& device, int sampleRate) {
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    m_device = &device;
    m_sink = std::make_unique<QAudioSink>(output, format);
    m_sink->setBufferSize(int(format.bytesForDuration(qint64(BufferMs) * 1000)));
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, [this, &device](QAudio::State state) {
        // Idle while the song still has audio: the sink asked faster than it was fed.
        if (state == QAudio::IdleState && m_sink->error() == QAudio::UnderrunError &&
            device.wantsData()) {
            device.noteUnderrun();
        }
    });
    m_sink->start(&device);
    return m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState;
}

void QtSink::suspend() {
    m_sink->suspend();
}

void QtSink::resume() {
    m_sink->resume();
    // A pull-mode sink that once read nothing (a pause on its way) waits for this signal.
    emit m_device->readyRead();
}

} // namespace media
