#include "media/audio/QtSink.h"

#include "media/audio/PcmPullDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace media {

QtSink::QtSink() {
    m_meter.setInterval(SilentSink::kPeriodMs);
    QObject::connect(&m_meter, &QTimer::timeout, [this] { Meter(); });
}

QtSink::~QtSink() {
    // Qt's sink runs this thread's pending events while it is destroyed, timers included:
    // neither the meter nor a state report may reach it then (the pointer to it is already
    // null while it is destroyed).
    m_meter.stop();
    m_meter.disconnect();
    if (m_sink) {
        m_sink->disconnect();
        m_sink->stop();
        m_sink.reset();
    }
}

bool QtSink::Start(PcmPullDevice& device, int sampleRate) {
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    m_device = &device;
    m_sampleRate = sampleRate;
    m_sink = std::make_unique<QAudioSink>(output, format);
    m_sink->setBufferSize(int(format.bytesForDuration(qint64(kBufferMs) * 1000)));
    // The sink object as context: the server's own thread reports underflows, and the handler
    // must run here.
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(),
                     [this] { StateChanged(); });
    m_sink->start(&device);
    m_started = m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState;
    if (m_started) {
        m_meter.start();
    }
    return m_started;
}

void QtSink::Meter() {
    if (!m_sink || m_fallback || m_suspended) {
        m_meter.stop();
        return;
    }
    // What the server was given and has not played: the position lags by it.
    const qint64 bytes = qMax<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
    const std::int64_t queued = bytes / PcmSource::kBytesPerFrame;
    m_device->SetQueued(queued);
    if (queued == 0 && !m_device->WantsData()) {
        m_meter.stop(); // the end of the song, all of it played
    }
}

void QtSink::StateChanged() {
    if (!m_started || m_fallback) {
        return;
    }
    const QAudio::State state = m_sink->state();
    const QAudio::Error error = m_sink->error();
    if (state == QAudio::IdleState && error == QAudio::UnderrunError && m_device->WantsData()) {
        // Idle while the song still has audio: the server asked faster than it was fed.
        m_device->NoteUnderrun();
    } else if (state == QAudio::StoppedState && error != QAudio::NoError) {
        // The server went away. What is left of the song is consumed in silence.
        m_meter.stop();
        m_fallback = std::make_unique<SilentSink>();
        m_fallback->Start(*m_device, m_sampleRate);
        if (m_suspended) {
            m_fallback->Suspend();
        }
    }
}

void QtSink::Suspend() {
    m_suspended = true;
    m_meter.stop();
    if (m_fallback) {
        m_fallback->Suspend();
    } else {
        m_sink->suspend();
    }
}

void QtSink::Resume() {
    m_suspended = false;
    if (m_fallback) {
        m_fallback->Resume();
        return;
    }
    m_sink->resume();
    m_meter.start();
    // A pull-mode sink that once read nothing (a pause on its way) waits for this signal.
    emit m_device->readyRead();
}

} // namespace media
