#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace media {

// What the games and the preview player ask of the audio player. c_XAudio is the real one;
// tests stand a scripted player in its place whose position follows the test seam's clock.
// Times are seconds; -1 when no song is open.
class Player {
public:
    virtual ~Player() = default;

    // 1 when the file is a playable song (then open, stopped at 0, rate 1.0), 0 otherwise.
    virtual qint16 OpenFile(const QString& fileName) = 0;
    virtual qint16 OpenFileNative(const QByteArray& path) = 0;
    virtual double Length() const = 0;
    virtual double Position() const = 0;
    virtual void SeekTo(double seconds) = 0;
    // A game's clip: seeks as SeekTo does; a player that can also moves a start that lands in
    // silence on to where the sound begins (keeping KeepSeconds of song where the song allows)
    // and levels the clip's loudness.
    virtual void SeekToClip(double seconds, double keepSeconds) {
        (void)keepSeconds;
        SeekTo(seconds);
    }
    virtual qint16 Play() = 0;
    virtual void StopPlay() = 0;
    virtual void PausePlay() = 0;
    virtual void SetRate(double rate) = 0;
    // -1 none open, 0 stopped, 1 paused, 2 running (also at its end).
    virtual int State() const = 0;
    // From the next Play on, the clip falls silent once Seconds of it have been heard, the
    // song still running (a bet's time limit, cut to the sample rather than at the answer
    // timer's next tick); 0 or less for no limit. A new song, a seek or a pause ends it.
    virtual void LimitClip(double seconds) = 0;
    // True when there is no sound output at all (no sound server, no device), so that clips
    // go to the silent stand-in; false when silence was asked for (QUIZOTUNE_AUDIO=null).
    virtual bool SoundMissing() { return false; }
    // The song playing falls silent over Seconds and stays running in silence (the end of a
    // game); nothing when it is not running.
    virtual void FadeAway(double seconds) = 0;
};

} // namespace media
