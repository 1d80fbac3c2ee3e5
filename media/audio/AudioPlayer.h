#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "media/audio/Player.h"

#include <memory>

namespace media {
class AudioOutput;
class PcmSource;
} // namespace media

// The one audio player: one song at a time (MP3, FLAC, Ogg, Opus, M4A, WAV, AIFF), times in
// seconds, -1 when no song is open. Decoding and output run on a thread of their own; every call
// here returns at once.
class c_XAudio final : public media::Player {
public:
    c_XAudio();
    ~c_XAudio() override;
    c_XAudio(const c_XAudio&) = delete;
    c_XAudio& operator=(const c_XAudio&) = delete;

    // Stops the song playing, then opens the file, stopped at 0 and at rate 1.0. 1 when the
    // file is a playable song, told by its content, 0 otherwise (and then no song is open).
    qint16 OpenFile(const QString& fileName) override;
    // The same for a path given as the file system's bytes (from a playlist or a scan).
    qint16 OpenFileNative(const QByteArray& path) override;
    // Every good frame of the song, across damage and joined parts (see Mp3Decoder::open and
    // AvDecoder).
    double Length() const override;
    // What has been heard: frames handed to the sink and still queued there do not count.
    double Position() const override;
    // Clamped to 0 .. Length; a NaN counts as 0. Nothing without a song.
    void SeekTo(double seconds) override;
    // Starts or resumes the song and clears the paused flag. 0 without a song.
    qint16 Play() override;
    // Stops and rewinds to 0; the paused flag stays as it was.
    void StopPlay() override;
    // Pauses when playing, resumes when paused (by the paused flag), once a file was opened.
    void PausePlay() override;
    // 2.0 plays twice as fast and an octave higher, like a tape; 1.0 is normal. Rates outside
    // 0.25 .. 4 are ignored.
    void SetRate(double rate) override;
    // Self-check: plays a random clip of "Temp.mp3" in the program folder.
    void Test();

    // The state of the song: -1 none open, 0 stopped, 1 paused, 2 running (also at its end).
    int State() const override;
    // How often the output ran dry while a song was running (a gap in the sound).
    int Underruns() const;
    // True while the song playing (or paused) goes to the silent stand-in, not a sound card.
    bool SilentOutput() const;
    // True while a start or stop given up on is still stuck in the sound server's client
    // library: see media::AudioOutput::soundHung().
    static bool SoundOutputHung();

private:
    void Run();
    void CloseOutput();
    void Release();

    std::shared_ptr<media::PcmSource> mSource;
    std::unique_ptr<media::AudioOutput> mOutput;
    bool mOpened = false; // OpenFile was called at least once, successfully or not
    bool mPaused = false;
};
