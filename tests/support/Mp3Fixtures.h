#pragma once

#include "tests/support/FileFixtures.h"
#include "tools/mp3kit/Mp3Kit.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <random>
#include <vector>

// Small MP3 files made at test time, good and broken, for every test that needs songs.
namespace fixtures {

enum class Encoding {
    Cbr,            // constant bit rate with an info frame
    CbrWithoutInfo, // constant bit rate, no info frame at all
    VbrWithXing,    // variable bit rate; the Xing frame gives the exact length
    VbrWithoutXing, // variable bit rate; only a scan of the frames gives the length
};

struct SongOptions {
    double seconds = 2.0;
    Encoding encoding = Encoding::Cbr;
    double hertz = 440.0;
    int sampleRate = 44100;
    int channels = 2;
    std::optional<mp3kit::Id3v1Tag> tag; // appended as the last 128 bytes when set
};

// Encodes a sine tone as described. False when anything failed.
bool writeMp3(const QString& path, const SongOptions& song = {});

// A tag with title and artist only (genre 255, no name).
mp3kit::Id3v1Tag tag(const QByteArray& title, const QByteArray& artist = {});

// A title of more than 30 characters stored the way the tag editor stores it: the title field
// holds the first 29 characters and "|", the comment field the rest with "|" for every space.
mp3kit::Id3v1Tag longTitleTag(const QByteArray& title, const QByteArray& artist = {});

enum class Broken {
    Empty,       // zero bytes
    FewBytes,    // three bytes that begin like a frame header
    TextRenamed, // a plain text file named .mp3
    Truncated,   // a 2-second MP3 cut off in the middle of a frame, about half way
};

// Writes a broken file of the given kind. False when the file could not be written.
bool writeBroken(const QString& path, Broken kind);

// Writes the MP3 described by Song and keeps only the first Fraction of its bytes (cut in the
// middle of a frame).
bool writeTruncatedMp3(const QString& path, const SongOptions& song, double fraction);

// Damaged and joined files, as real collections hold them.

// A tone that rises by 100 Hz every second, 400 Hz in second 0: the pitch of a decoded stretch
// tells which second of the song it comes from. FirstSecond starts the steps later, so that
// songs joined one after another go on rising.
mp3kit::Pcm steppedTone(double seconds, int firstSecond = 0, int sampleRate = 44100);
// The song encoded as Song says (its tone ignored), as bytes. Empty when anything failed.
QByteArray steppedMp3(const SongOptions& song, int firstSecond = 0);

// Bytes that are no audio at all, the same for the same seed.
QByteArray garbage(int bytes, unsigned seed);
// Garbage that begins with a frame header of another sample rate or layout than the song's:
// a Layer III header with the given MPEG version (1 or 2), sample rate and channel mode.
QByteArray garbageLookingLikeAFrame(int bytes, int mpegVersion, int sampleRate, bool mono);
// An ID3v2.3 tag of the given size with one title frame.
QByteArray id3v2TagOfSize(const QByteArray& title, int bytes);

// Inserts each piece of damage where a frame begins, at or after the given fraction of the
// file's bytes (so that its header is read as one).
struct Damage {
    double at;
    QByteArray bytes;
};
QByteArray damaged(const QByteArray& mp3, const std::vector<Damage>& damage);

// The offset of the first frame header at or after Offset that the next frame header follows
// at the distance the first one announces; -1 when there is none.
qsizetype frameStartAtOrAfter(const QByteArray& mp3, qsizetype offset);
// The size that the Layer III frame header at Offset announces; 0 when none is there.
int frameSizeAt(const QByteArray& mp3, qsizetype offset);

// A chord over noise that never repeats, so that a stretch of it is found at one place only.
mp3kit::Pcm noisyChord(double seconds, int sampleRate = 44100, unsigned seed = 1);
// The song encoded as Song says (its tone ignored), as bytes. Empty when anything failed.
QByteArray noisyMp3(const SongOptions& song, unsigned seed = 1);

// More damage, each placed where a frame begins at or after the fraction of the file's bytes:
// Count whole frames taken out; a copy of a frame's 4-byte header put before it; Bytes
// overwritten with zeros; the file cut in the middle of its last frame; Count bytes changed at
// random places (the same places for the same seed).
QByteArray withoutFrames(const QByteArray& mp3, double at, int count);
QByteArray withHeaderDuplicated(const QByteArray& mp3, double at);
QByteArray withZerosOver(const QByteArray& mp3, double at, int bytes);
QByteArray withLastFrameCut(const QByteArray& mp3);
QByteArray withBytesChanged(const QByteArray& mp3, int count, unsigned seed);

// Short songs (0.3 s) at every sample rate family and every encoding, for random damage.
std::vector<QByteArray> shortSongs();
// One of the songs, or two joined, with one to eight pieces of damage drawn from Draw: a byte
// changed, bytes cut out, bytes repeated, garbage like a header inserted, a header duplicated,
// the end cut off. The same draw gives the same file.
QByteArray randomlyDamaged(const std::vector<QByteArray>& songs, std::mt19937& draw);

} // namespace fixtures
