#pragma once

#include <vector>

// One demo piece as data: what is played (melody and chords as text, see Score.h), how it
// is accompanied, with which sounds, and how often and how varied it comes round.
namespace demosongs {

// The sounds of Instruments.h. The first group gives each piece its own lead colour.
enum class Colour {
    ElectricPiano,
    Piano,
    NylonGuitar,
    Marimba,
    MusicBox,
    DrawbarOrgan,
    SquareLead,
    Brass,
    Bassoon,
    Strings,
    Harpsichord,
    Flute,
    Accordion,
    Banjo,
    // Accompaniment only.
    SoftBass,
    UprightBass,
    Pizzicato,
    Pad,
    SleighBells,
};

// The accompaniment pattern of one bar (Grooves.h).
enum class Groove {
    Alberti,        // bass half notes, broken chord in eighths (4/4)
    GuitarWaltz,    // one low bass note, then the chord picked upwards and back (3/4)
    Waltz,          // bass on one, chord on two and three (3/4)
    March,          // bass root and fifth, chord on the off-beats (2/4, 4/4)
    Hymn,           // held chords over a held bass (any metre)
    BrokenLeftHand, // low root, fifth and octave in sixteenths, held (3/8 counted in eighths)
    Pizzicato,      // plucked root and fifth on every beat, short chords on two and four (4/4)
    GroundBass,     // bass on every beat with the chord held over it (4/4, a chord per beat)
    TwoPartBass,    // a bass line of root and fifth under a two-part texture (3/4)
};

enum class Percussion { None, SleighBells };

// One time through (part of) the tune. Bars count from 1; 0 in To means the last bar.
struct Pass {
    int from = 1;
    int to = 0;
    int transpose = 0;         // melody only, in semitones
    bool thirds = false;       // a second voice a diatonic third below the melody
    bool octaveDouble = false; // a second voice an octave above the melody
    double tempo = 1.0;        // factor on the tune's tempo
};

struct Tune {
    const char* title;    // also the file name; at most 30 Latin-1 characters (ID3v1)
    const char* composer; // the tag's artist
    int genre;            // ID3v1 genre number
    Colour lead;
    Colour comp;
    Colour bass;
    Groove groove;
    int key;    // tonic pitch class, for the thirds
    bool minor; // natural minor scale for the thirds
    double bpm; // beats per minute, a beat being the unit of the note lengths
    int beatsPerBar;
    const char* melody;
    const char* chords;
    std::vector<Pass> passes;
    int introBars = 1;
    // The close: the held chord (empty: the last bar's chord) and a closing melody note
    // (0: the last melody note is held instead) lasting EndBeats.
    const char* endChord = "";
    int endNote = 0;
    double endBeats = 4;
    // A round: Voices in all, each entering RoundBars after the one before, from pass
    // RoundFromPass (0-based) on.
    int roundVoices = 1;
    int roundBars = 0;
    int roundFromPass = 0;
    double legato = 0.9; // fraction of a note's length that it is held
    float reverb = 0.2f; // wet level
    float echo = 0.0f;   // level of a stereo echo of the whole mix
    int compLow = 55;    // lowest note of the held chords
    int bassLow = 36;    // lowest bass root
    Percussion percussion = Percussion::None;
};

} // namespace demosongs
