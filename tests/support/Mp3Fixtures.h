#pragma once

#include "tests/support/FileFixtures.h"
#include "tools/mp3kit/Mp3Kit.h"

#include <QByteArray>
#include <QString>

#include <optional>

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

} // namespace fixtures
