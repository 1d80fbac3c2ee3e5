#include "media/audio/AudioPlayer.h"

#include "host/ProgramFolder.h"
#include "host/Random.h"
#include "media/SongFormat.h"
#include "media/SongPath.h"
#include "media/audio/AudioOutput.h"
#include "media/audio/AvDecoder.h"
#include "media/audio/ClipLevel.h"
#include "media/audio/ClipOptions.h"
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

void c_XAudio::FadeOutAndWait() {
    // The sink plays what it holds, the fall and silence; only then does it stop, so that
    // the song ends without a click.
    if (mOutput && mSource->BeginFadeOut()) {
        mSource->WaitFadeHeard(kFadeWait);
    }
}

void c_XAudio::Release() {
    FadeOutAndWait();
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
    // Read at each song, so that a change to the settings holds from the next one.
    mSource->SetEdgeRamps(media::ReadClipOptions().fadeEdges);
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
    FadeOutAndWait();
    CloseOutput();
    mSource->SeekSeconds(seconds);
    if (running) {
        Run();
    }
}

namespace {

// The frame after the song's current place where its sound begins (0: at once), -1 when none
// within the search.
std::int64_t SoundStartAfter(media::PcmSource& source) {
    media::SoundStartSearch search(source.SampleRate());
    source.ReadAhead(std::int64_t(c_XAudio::kSilenceSearchSeconds * source.SampleRate()),
                     [&search](const std::int16_t* frames, std::size_t count) {
                         return search.Feed(frames, count);
                     });
    return search.SoundStart();
}

} // namespace

void c_XAudio::SeekToClip(double seconds, double keepSeconds) {
    SeekTo(seconds);
    if (!mSource->HasFile() || mSource->CurrentTransport() == Transport::Running) {
        return;
    }
    const media::ClipOptions options = media::ReadClipOptions();
    const double rate = mSource->SampleRate();
    const double length = Length();
    if (options.skipSilentStart) {
        const double start = Position();
        const std::int64_t sound = SoundStartAfter(*mSource);
        if (sound != 0) {
            double moved = sound > 0 ? start + double(sound) / rate : length;
            if (length - moved < keepSeconds && length > keepSeconds) {
                // Silent on to the last start that leaves the clip its time (an end that fades
                // into a long silence): the song's first sound, when that leaves it.
                SeekTo(0.0);
                const std::int64_t first = SoundStartAfter(*mSource);
                if (first >= 0 && double(first) / rate <= length - keepSeconds) {
                    moved = double(first) / rate;
                }
            }
            // A song silent throughout keeps its start.
            SeekTo(moved < length ? moved : start);
        }
    }
    if (options.evenLoudness) {
        media::LoudnessMeter meter(mSource->SampleRate());
        mSource->ReadAhead(std::int64_t(kLevelSeconds * rate),
                           [&meter](const std::int16_t* frames, std::size_t count) {
                               meter.Add(frames, count);
                               return true;
                           });
        mSource->SetLevel(media::LevelGain(meter.Lufs(), meter.Peak()));
    }
}

double c_XAudio::ClipLevel() const {
    return mSource->Level();
}

void c_XAudio::LimitClip(double seconds) {
    mSource->LimitPlay(seconds > 0 ? std::int64_t(std::llround(seconds * mSource->SampleRate()))
                                   : 0);
}

void c_XAudio::FadeAway(double seconds) {
    mSource->FadeAway(std::int64_t(std::llround(std::max(seconds, 0.0) * mSource->SampleRate())));
}

bool c_XAudio::SoundMissing() {
    if (SilenceRequested()) {
        return false;
    }
    static bool soundFound = false;
    if (!soundFound && !AudioOutput::SoundGivenUp()) {
        // A sink on a source without a song: it opens the output and plays nothing.
        auto probe = AudioOutput::Start(AudioOutput::Kind::Sound,
                                        std::make_shared<media::PcmSource>(), 44100);
        soundFound = probe != nullptr;
    }
    return !soundFound;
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
    FadeOutAndWait();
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
            if (mOutput && mSource->BeginFadeOut()) {
                // What the sink holds after the fall is silence: a fresh sink takes up the
                // song where it was paused.
                mSource->WaitFadeHeard(kFadeWait);
                mSource->SetTransport(Transport::Paused);
                CloseOutput();
            } else {
                mSource->SetTransport(Transport::Paused);
                if (mOutput) {
                    mOutput->Suspend();
                }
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
