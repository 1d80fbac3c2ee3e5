#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <array>
#include <functional>
#include <utility>

#include "ui/Colors.h"

class c_M3U;

namespace host {
class Random;
}

// The rules both games play by, apart from their screens: points, bets and the random draws.
namespace games {

inline constexpr int kRoundsPerGame = 6;
inline constexpr int kMinimumSongs = 10;
// Four wrong titles and the right one need five different songs.
inline constexpr int kMinimumDistinctSongs = 5;
inline constexpr int kHintCost = 10000;
// The Hint button's caption, with the points it takes: "Hint −10,000".
QString HintCaption();
// The clip starts at a random point that leaves this much of the song after it.
inline constexpr double kClipSeconds = 25.0;
// The answer clock starts when the clip is first heard, or this long after Play when the sound
// output never reports it (a song that plays nothing must not hold the clock at 0).
inline constexpr std::int64_t kUnheardClipMs = 3000;
// The last clip fades out over this long when the final scores show.
inline constexpr double kFinalFadeSeconds = 1.0;

// Points for a right answer after Elapsed seconds: they fall in steps from 120,000 (at once) to
// 100 (26 seconds and later). The difference to the step's end is taken in single precision,
// as the answer time itself is, so the float nearest 1.9 s gives 81999.
qint32 AnswerPoints(float elapsed);

// The bet behind choice button 1..4: its caption, the seconds of clip it allows and the points a
// right answer then scores. The fourth button bets 5 seconds. 0 / empty outside 1..4.
int BetSeconds(int button);
qint32 BetPoints(int button);
QString BetCaption(int button);

// Where a clip starts in a song of Length seconds: at random, leaving kClipSeconds after it; at
// the beginning of a song no longer than that (or one that did not open, Length -1).
double ClipStart(double length, host::Random& random);

// Four different playlist indexes whose paths differ from Song (without regard to case), each
// drawn as an index rounded half to even over the whole list (so both ends are half as
// likely). The playlist must hold at least kMinimumDistinctSongs different paths.
// Given TitleOf, a song whose title (without regard to case) is Song's or one drawn already is
// drawn again, so that a copy of a song under another name is never offered as a wrong answer;
// once every song has been turned away, titles may repeat, so the draw always ends.
std::array<int, 4> DrawWrongSongs(const c_M3U& playlist, const QByteArray& song,
                                  host::Random& random,
                                  const std::function<QString(const QByteArray&)>& titleOf = {});
// The choice (0..3) that gets the right title; 0 and 3 are half as likely as 1 and 2.
int DrawCorrectChoice(host::Random& random);
// The two wrong choices (0..3) the hint takes away, in the order drawn.
std::pair<int, int> DrawHintChoices(int correct, host::Random& random);

// True when the playlist names at least Needed different paths, compared as the wrong-title
// draw compares them (without regard to case).
bool HasDistinctSongs(const c_M3U& playlist, int needed = kMinimumDistinctSongs);

// One "Wrong" scattered over the wrong-answer screen: a font size from 14 up to 72 points, a
// dark colour and a place, drawn in the order size, red, green, blue, left, top.
struct ScatteredWord {
    double points;
    ui::Color color;
    double left;
    double top;
};
inline constexpr int kScatteredWords = 60;
ScatteredWord DrawScatteredWord(host::Random& random);

// "You are Correct!" for one player, "Player 3 is Correct!" for several (Outcome "Correct" or
// "Wrong").
QString PlayerOutcome(int players, int player, const QString& outcome);
// The line under it on the right-answer screen, from the whole seconds taken.
QString AnsweredIn(int wholeSeconds);

// The answer time as the display shows it: at least two digits before the locale's decimal
// separator and exactly two after ("03.46"; "125.50").
QString FormatAnswerTime(double seconds, const QLocale& locale);

} // namespace games
