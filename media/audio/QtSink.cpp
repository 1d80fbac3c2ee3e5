#include "media/audio/QtSink.h"

#include "media/audio/PcmPullDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace media {

QtSink::QtSink() {
    mMeter.setInterval(SilentSink::kPeriodMs);
    QObject::connect(&mMeter, &QTimer::timeout, this, &QtSink::Meter);
}

QtSink::~QtSink() {
    // Qt's sink runs this thread's pending events while it is destroyed, timers included:
    // neither the meter nor a state report may reach it then (the pointer to it is already
    // null while it is destroyed).
    mMeter.stop();
    mMeter.disconnect();
    if (mSink) {
        mSink->disconnect();
        mSink->stop();
        mSink.reset();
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
    mDevice = &device;
    mSampleRate = sampleRate;
    mSink = std::make_unique<QAudioSink>(output, format);
    mSink->setBufferSize(int(format.bytesForDuration(qint64(kBufferMs) * 1000)));
    // The sink object as context: the server's own thread reports underflows, and the handler
    // must run here.
    QObject::connect(mSink.get(), &QAudioSink::stateChanged, mSink.get(),
                     [this] { StateChanged(); });
    mSink->start(&device);
    mStarted = mSink->error() == QAudio::NoError && mSink->state() != QAudio::StoppedState;
    if (mStarted) {
        mMeter.start();
    }
    return mStarted;
}

void QtSink::Meter() {
    if (!mSink || mFallback || mSuspended) {
        mMeter.stop();
        return;
    }
    // What the server was given and has not played: the position lags by it.
    const qint64 bytes = qMax<qint64>(0, mSink->bufferSize() - mSink->bytesFree());
    const std::int64_t queued = bytes / PcmSource::kBytesPerFrame;
    mDevice->SetQueued(queued);
    if (queued == 0 && !mDevice->WantsData()) {
        mMeter.stop(); // the end of the song, all of it played
    }
}

void QtSink::StateChanged() {
    if (!mStarted || mFallback) {
        return;
    }
    const QAudio::State state = mSink->state();
    const QAudio::Error error = mSink->error();
    if (state == QAudio::IdleState && error == QAudio::UnderrunError && mDevice->WantsData()) {
        // Idle while the song still has audio: the server asked faster than it was fed.
        mDevice->NoteUnderrun();
    } else if (state == QAudio::StoppedState && error != QAudio::NoError) {
        // The server went away. What is left of the song is consumed in silence.
        mMeter.stop();
        mFallback = std::make_unique<SilentSink>();
        mFallback->Start(*mDevice, mSampleRate);
        if (mSuspended) {
            mFallback->Suspend();
        }
    }
}

void QtSink::Suspend() {
    mSuspended = true;
    mMeter.stop();
    if (mFallback) {
        mFallback->Suspend();
    } else {
        mSink->suspend();
    }
}

void QtSink::Resume() {
    mSuspended = false;
    if (mFallback) {
        mFallback->Resume();
        return;
    }
    mSink->resume();
    mMeter.start();
    // A pull-mode sink that once read nothing (a pause on its way) waits for this signal.
    emit mDevice->readyRead();
}

} // namespace media
