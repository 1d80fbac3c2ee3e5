#pragma once

#include <string_view>
#include <vector>

// The written form of the demo tunes: melodies and chord charts as short texts, parsed and
// checked bar by bar so that a slip in a note list stops the build instead of going unheard.
namespace demosongs {

// Pitches are MIDI numbers: C4 = 60, A4 = 69 (440 Hz).
int ParsePitch(std::string_view name);

struct Note {
    double start = 0; // beats from the start of its bar (negative in the pick-up)
    double beats = 1;
    int midi = 60;
};

// Notes separated by spaces, "|" between bars: "E4 E4:1.5 D4:.5 | r:2 C#5:2". A note is a letter,
// "#" or "b" (once or twice), an octave and an optional ":beats" (default 1); "r" is a rest.
// A note ending in "~" is tied to the next one, which must have the same pitch. Every bar
// holds exactly a bar's beats, except that the first may be shorter (a pick-up) and the last
// too (the pick-up completes it when the tune repeats).
struct Melody {
    std::vector<Note> pickup; // starts are negative: beats before bar 1
    double pickupBeats = 0;
    std::vector<std::vector<Note>> bars; // bar 1 is bars[0]
    double lastBarBeats = 0;
};
Melody ParseMelody(std::string_view text, int beatsPerBar);

// A chord symbol: root letter, accidental, quality ("", "m", "7", "m7", "maj7", "dim", "aug"
// or "+", "sus4", "sus2", "6"), an optional "/bass"; "-" is no chord.
struct Chord {
    int root = -1; // pitch class; -1 for no chord
    std::vector<int> intervals;
    int bass = -1; // pitch class of the bass note
    double start = 0;
    double beats = 0;

    bool Empty() const { return root < 0; }
};
Chord ParseChordSymbol(std::string_view symbol);

// The note a diatonic third below Midi in the major or natural minor scale on Tonic (a pitch
// class). A note outside the scale gets the third below that is in it, major before minor.
int DiatonicThirdBelow(int midi, int tonic, bool minor);

// One entry per full bar of the melody, "|" between bars, chords within a bar separated by
// spaces; "G:2 D7:1" gives explicit beats, otherwise the bar is shared out evenly.
std::vector<std::vector<Chord>> ParseChords(std::string_view text, int beatsPerBar);

} // namespace demosongs
