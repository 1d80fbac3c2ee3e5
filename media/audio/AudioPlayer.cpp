#include "media/audio/AudioPlayer.h"

#include "host/ProgramFolder.h"
#include "host/Random.h"
#include "media/SongFormat.h"
#include "media/SongPath.h"
#include "media/audio/AudioOutput.h"
#include "media/audio/AvDecoder.h"
#include "media/audio/Mp3Decoder.h"
#include "media/audio/PcmSource.h"

#include <QFile>

using media::AudioOutput;
using media::Transport;

namespace {

bool SilenceRequested() {
    return qgetenv("QUIZOTUNE_AUDIO") == "null";
}

} // namespace

c_XAudio::c_XAudio() : mSource(std::make_shared<media::PcmSource>()) {}

c_XAudio::~c_XAudio() {
    Release();
}

void c_XAudio::Release() {
    // The song falls silent at once: the sink gets no more of it from here on.
    mSource->SetTransport(Transport::Stopped);
    CloseOutput();
    mSource->Load(nullptr);
}

void c_XAudio::CloseOutput() {
    mOutput.reset();
    mSource->SetQueued(0); // what the sink held is gone unheard
}

qint16 c_XAudio::OpenFile(const QString& fileName) {
    return OpenFileNative(media::PathBytes(fileName));
}

qint16 c_XAudio::OpenFileNative(const QByteArray& path) {
    mOpened = true;
    Release();
    // The format is told by the file's head: MP3 stays with libmpg123 and its handling of
    // damage, everything else goes to FFmpeg.
    const media::SongFormat format = media::SongFormatOfFile(path);
    if (media::IsOtherFormat(format)) {
        auto decoder = std::make_unique<media::AvDecoder>();
        if (!decoder->Open(path, format)) {
            return 0;
        }
        mSource->Load(std::move(decoder));
        return 1;
    }
    auto decoder = std::make_unique<media::Mp3Decoder>();
    if (!decoder->Open(path)) {
        return 0;
    }
    mSource->Load(std::move(decoder));
    return 1;
}

double c_XAudio::Length() const {
    return mSource->LengthSeconds();
}

double c_XAudio::Position() const {
    return mSource->PositionSeconds();
}

void c_XAudio::SeekTo(double seconds) {
    if (!mSource->HasFile()) {
        return;
    }
    const bool running = mSource->CurrentTransport() == Transport::Running;
    // A sink still holds a moment of the old place; a fresh one starts at the new place.
    CloseOutput();
    mSource->SeekSeconds(seconds);
    if (running) {
        Run();
    }
}

void c_XAudio::Run() {
    mSource->SetTransport(Transport::Running);
    if (mOutput && mOutput->SampleRate() != mSource->SampleRate()) {
        CloseOutput();
    }
    if (!mOutput) {
        const int rate = mSource->SampleRate();
        if (!SilenceRequested() && !AudioOutput::SoundGivenUp()) {
            mOutput = AudioOutput::Start(AudioOutput::Kind::Sound, mSource, rate);
        }
        if (!mOutput) {
            mOutput = AudioOutput::Start(AudioOutput::Kind::Silent, mSource, rate);
        }
    } else {
        mOutput->Resume();
    }
}

qint16 c_XAudio::Play() {
    if (!mSource->HasFile()) {
        return 0;
    }
    Run();
    mPaused = false;
    return 1;
}

void c_XAudio::StopPlay() {
    if (!mOpened) {
        return;
    }
    mSource->SetTransport(Transport::Stopped);
    CloseOutput();
    mSource->SeekSeconds(0.0);
}

void c_XAudio::PausePlay() {
    if (!mOpened) {
        return;
    }
    if (mPaused) {
        if (mSource->HasFile()) {
            Run();
        }
        mPaused = false;
    } else {
        if (mSource->HasFile()) {
            mSource->SetTransport(Transport::Paused);
            if (mOutput) {
                mOutput->Suspend();
            }
        }
        mPaused = true;
    }
}

void c_XAudio::SetRate(double rate) {
    mSource->SetRate(rate);
}

void c_XAudio::Test() {
    host::Randomize();
    OpenFile(host::ProgramFile(QStringLiteral("Temp.mp3")));
    const double length = Length();
    // A 180 s song and a draw of 0.5 give 87 s; a song under 6 s gives a negative time, which
    // clamps to 0.
    SeekTo(host::Rnd() * (length - 6.0));
    Play();
}

int c_XAudio::State() const {
    return mSource->HasFile() ? int(mSource->CurrentTransport()) : -1;
}

int c_XAudio::Underruns() const {
    return mSource->Underruns();
}

bool c_XAudio::SilentOutput() const {
    return mOutput && mOutput->OutputKind() == AudioOutput::Kind::Silent;
}

bool c_XAudio::SoundOutputHung() {
    return AudioOutput::SoundHung();
}
