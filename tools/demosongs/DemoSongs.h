#pragma once

#include "Tune.h"
#include "tools/mp3kit/Mp3Kit.h"

#include <QString>

// The demo songs as files: names, tags, rendering and encoding, and the checks a finished
// song must pass.
namespace demosongs {

// The song folder inside the program folder.
inline const char* const kSongsFolder = "Demo Songs";

// Every demo song lasts this long, its closing ring included.
constexpr double kShortestSeconds = 35.0;
constexpr double kLongestSeconds = 60.0;

QString SongFileName(const Tune& tune); // "Ode to Joy.mp3"
mp3kit::Id3v1Tag SongTag(const Tune& tune);
mp3kit::EncodeOptions SongEncoding(); // 128 kbit/s stereo, lame quality 7

// Seconds the finished song lasts, from the arrangement alone (nothing is rendered).
double SongSeconds(const Tune& tune);

// Why the tune cannot become a demo song (title or composer too long for the tag or not
// Latin-1, a length outside the bounds, a text that does not parse); empty when it can.
QString TuneProblem(const Tune& tune);

// Renders and encodes the tune into Folder. False with Error set when that failed.
bool WriteSong(const Tune& tune, const QString& folder, QString* error);

} // namespace demosongs
