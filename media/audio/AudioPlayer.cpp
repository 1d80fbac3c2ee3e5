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

bool silenceRequested() {
    return qgetenv("QUIZOTUNE_AUDIO") == "null";
}

} // namespace

c_XAudio::c_XAudio() : mSource(std::make_shared<media::PcmSource>()) {}

c_XAudio::~c_XAudio() {
    release();
}

void c_XAudio::fadeOut() {
    // The sink plays what it holds, the fall and silence; only then does it stop, so that
    // the song ends without a click.
    if (mOutput && mSource->beginFadeOut()) {
        mSource->waitFadeHeard(FadeWait);
    }
}

void c_XAudio::release() {
    fadeOut();
    mSource->setTransport(Transport::Stopped);
    closeOutput();
    mSource->load(nullptr);
}

void c_XAudio::closeOutput() {
    mOutput.reset();
    mSource->setQueued(0); // what the sink held is gone unheard
}

qint16 c_XAudio::OpenFile(const QString& fileName) {
    return OpenFileNative(media::PathBytes(fileName));
}

qint16 c_XAudio::OpenFileNative(const QByteArray& path) {
    mOpened = true;
    release();
    // Read at each song, so that a change to the settings holds from the next one.
    mSource->setEdgeRamps(media::ReadClipOptions().fadeEdges);
    // The format is told by the file's head: MP3 stays with libmpg123 and its handling of
    // damage, everything else goes to FFmpeg.
    const media::SongFormat format = media::SongFormatOfFile(path);
    if (media::IsOtherFormat(format)) {
        auto decoder = std::make_unique<media::AvDecoder>();
        if (!decoder->open(path, format)) {
            return 0;
        }
        mSource->load(std::move(decoder));
        return 1;
    }
    auto decoder = std::make_unique<media::Mp3Decoder>();
    if (!decoder->open(path)) {
        return 0;
    }
    mSource->load(std::move(decoder));
    return 1;
}

double c_XAudio::Length() const {
    return mSource->lengthSeconds();
}

double c_XAudio::Position() const {
    return mSource->positionSeconds();
}

void c_XAudio::SeekTo(double seconds) {
    if (!mSource->hasFile()) {
        return;
    }
    const bool running = mSource->transport() == Transport::Running;
    // A sink still holds a moment of the old place; a fresh one starts at the new place.
    fadeOut();
    closeOutput();
    mSource->seekSeconds(seconds);
    if (running) {
        run();
    }
}

namespace {

// The frame after the song's current place where its sound begins (0: at once), -1 when none
// within the search.
std::int64_t soundStart(media::PcmSource& source) {
    media::SoundStartSearch search(source.sampleRate());
    source.readAhead(std::int64_t(c_XAudio::SilenceSearchSeconds * source.sampleRate()),
                     [&search](const std::int16_t* frames, std::size_t count) {
                         return search.feed(frames, count);
                     });
    return search.soundStart();
}

} // namespace

void c_XAudio::SeekToClip(double seconds, double keepSeconds) {
    SeekTo(seconds);
    if (!mSource->hasFile() || mSource->transport() == Transport::Running) {
        return;
    }
    const media::ClipOptions options = media::ReadClipOptions();
    const double rate = mSource->sampleRate();
    const double length = Length();
    if (options.skipSilentStart) {
        const double start = Position();
        const std::int64_t sound = soundStart(*mSource);
        if (sound != 0) {
            double moved = sound > 0 ? start + double(sound) / rate : length;
            if (length - moved < keepSeconds && length > keepSeconds) {
                // Silent on to the last start that leaves the clip its time (an end that fades
                // into a long silence): the song's first sound, when that leaves it.
                SeekTo(0.0);
                const std::int64_t first = soundStart(*mSource);
                if (first >= 0 && double(first) / rate <= length - keepSeconds) {
                    moved = double(first) / rate;
                }
            }
            // A song silent throughout keeps its start.
            SeekTo(moved < length ? moved : start);
        }
    }
    if (options.evenLoudness) {
        media::LoudnessMeter meter(mSource->sampleRate());
        mSource->readAhead(std::int64_t(LevelSeconds * rate),
                           [&meter](const std::int16_t* frames, std::size_t count) {
                               meter.add(frames, count);
                               return true;
                           });
        mSource->setLevel(media::LevelGain(meter.lufs(), meter.peak()));
    }
}

double c_XAudio::ClipLevel() const {
    return mSource->level();
}

void c_XAudio::LimitClip(double seconds) {
    mSource->limitPlay(seconds > 0 ? std::int64_t(std::llround(seconds * mSource->sampleRate()))
                                   : 0);
}

void c_XAudio::FadeAway(double seconds) {
    mSource->fadeAway(std::int64_t(std::llround(std::max(seconds, 0.0) * mSource->sampleRate())));
}

bool c_XAudio::SoundMissing() {
    if (silenceRequested()) {
        return false;
    }
    static bool soundFound = false;
    if (!soundFound && !AudioOutput::soundGivenUp()) {
        // A sink on a source without a song: it opens the output and plays nothing.
        auto probe = AudioOutput::start(AudioOutput::Kind::Sound,
                                        std::make_shared<media::PcmSource>(), 44100);
        soundFound = probe != nullptr;
    }
    return !soundFound;
}

void c_XAudio::run() {
    mSource->setTransport(Transport::Running);
    if (mOutput && mOutput->sampleRate() != mSource->sampleRate()) {
        closeOutput();
    }
    if (!mOutput) {
        const int rate = mSource->sampleRate();
        if (!silenceRequested() && !AudioOutput::soundGivenUp()) {
            mOutput = AudioOutput::start(AudioOutput::Kind::Sound, mSource, rate);
        }
        if (!mOutput) {
            mOutput = AudioOutput::start(AudioOutput::Kind::Silent, mSource, rate);
        }
    } else {
        mOutput->resume();
    }
}

qint16 c_XAudio::Play() {
    if (!mSource->hasFile()) {
        return 0;
    }
    run();
    mPaused = false;
    return 1;
}

void c_XAudio::StopPlay() {
    if (!mOpened) {
        return;
    }
    fadeOut();
    mSource->setTransport(Transport::Stopped);
    closeOutput();
    mSource->seekSeconds(0.0);
}

void c_XAudio::PausePlay() {
    if (!mOpened) {
        return;
    }
    if (mPaused) {
        if (mSource->hasFile()) {
            run();
        }
        mPaused = false;
    } else {
        if (mSource->hasFile()) {
            if (mOutput && mSource->beginFadeOut()) {
                // What the sink holds after the fall is silence: a fresh sink takes up the
                // song where it was paused.
                mSource->waitFadeHeard(FadeWait);
                mSource->setTransport(Transport::Paused);
                closeOutput();
            } else {
                mSource->setTransport(Transport::Paused);
                if (mOutput) {
                    mOutput->suspend();
                }
            }
        }
        mPaused = true;
    }
}

void c_XAudio::SetRate(double rate) {
    mSource->setRate(rate);
}

void c_XAudio::Test() {
    host::Randomize();
    OpenFile(host::ProgramFile(QStringLiteral("Temp.mp3")));
    const double length = Length();
    SeekTo(host::Rnd() * (length - 6.0));
    Play();
}

int c_XAudio::State() const {
    return mSource->hasFile() ? int(mSource->transport()) : -1;
}

int c_XAudio::Underruns() const {
    return mSource->underruns();
}

bool c_XAudio::SilentOutput() const {
    return mOutput && mOutput->kind() == AudioOutput::Kind::Silent;
}

bool c_XAudio::SoundOutputHung() {
    return AudioOutput::soundHung();
}
