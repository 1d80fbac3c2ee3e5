#include "Catalogue.h"

// Themes from the concert hall. Keys and octaves are chosen for the sounds, not always the
// original's; the notes and rhythms are the composers'.
namespace demosongs {

namespace {

constexpr int kClassical = 32; // ID3v1 genre

} // namespace

std::vector<Tune> ClassicalTunes() {
    std::vector<Tune> tunes;

    // Symphony no. 9, finale: the theme in its plain form, then its second half an octave up
    // with a second voice.
    tunes.push_back({
        .title = "Ode to Joy",
        .composer = "Beethoven",
        .genre = kClassical,
        .lead = Colour::ElectricPiano,
        .comp = Colour::ElectricPiano,
        .bass = Colour::SoftBass,
        .groove = Groove::Alberti,
        .key = 0,
        .minor = false,
        .bpm = 126,
        .beatsPerBar = 4,
        .melody = "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | E4:1.5 D4:.5 D4:2 |"
                  "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | D4:1.5 C4:.5 C4:2 |"
                  "D4 D4 E4 C4 | D4 E4:.5 F4:.5 E4 C4 | D4 E4:.5 F4:.5 E4 D4 | C4 D4 G3:2 |"
                  "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | D4:1.5 C4:.5 C4:2",
        .chords = "C | G7 | C | C:2 G:2 | C | G7 | C | G:2 C:2 |"
                  "G:2 C:2 | G:2 C:2 | G | D7:2 G:2 | C | G7 | C | G:2 C:2",
        .passes = {{}, {.from = 9, .transpose = 12, .thirds = true}},
        .compLow = 54,
    });

    // Bagatelle in A minor: the opening section, with its left hand, four times round; the
    // third time an octave higher.
    tunes.push_back({
        .title = "Für Elise",
        .composer = "Beethoven",
        .genre = kClassical,
        .lead = Colour::Piano,
        .comp = Colour::Piano,
        .bass = Colour::Piano,
        .groove = Groove::BrokenLeftHand,
        .key = 9,
        .minor = true,
        .bpm = 132, // eighth notes, three to the bar
        .beatsPerBar = 3,
        .melody = "E5:.5 D#5:.5 |"
                  "E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 r:.5 C4:.5 E4:.5 A4:.5 |"
                  "B4:1 r:.5 E4:.5 G#4:.5 B4:.5 | C5:1 r:.5 E4:.5 E5:.5 D#5:.5 |"
                  "E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 r:.5 C4:.5 E4:.5 A4:.5 |"
                  "B4:1 r:.5 E4:.5 C5:.5 B4:.5 | A4:1 r:1",
        .chords = "- | Am | E | Am | - | Am | E | Am",
        .passes = {{}, {}, {.transpose = 12}, {}},
        .introBars = 0,
        .endBeats = 3,
        .legato = 0.95,
        .reverb = 0.25f,
        .compLow = 52,
        .bassLow = 45,
    });

    // Peer Gynt: the trolls' march, faster every time round, up an octave and then doubled,
    // until it breaks off on the tonic.
    tunes.push_back({
        .title = "Hall of the Mountain King",
        .composer = "Grieg",
        .genre = kClassical,
        .lead = Colour::Bassoon,
        .comp = Colour::Pizzicato,
        .bass = Colour::Pizzicato,
        .groove = Groove::Pizzicato,
        .key = 11,
        .minor = true,
        .bpm = 120,
        .beatsPerBar = 4,
        .melody = "B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4 |"
                  "F4:.5 C#4:.5 F4 E4:.5 C4:.5 E4 |"
                  "B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4:.5 B4:.5 |"
                  "A4:.5 F#4:.5 D4:.5 F#4:.5 A4:2 |"
                  "F#4:.5 G#4:.5 A#4:.5 B4:.5 C#5:.5 A#4:.5 C#5 |"
                  "D5:.5 A#4:.5 D5 C#5:.5 A#4:.5 C#5 |"
                  "F#4:.5 G#4:.5 A#4:.5 B4:.5 C#5:.5 A#4:.5 C#5 |"
                  "D5:.5 A#4:.5 D5 C#5:2",
        .chords = "Bm | C#7:2 C:2 | Bm | D | F# | F# | F# | F#",
        .passes = {{},
                   {.transpose = 12, .tempo = 1.22},
                   {.octaveDouble = true, .tempo = 1.5},
                   {.transpose = 12, .octaveDouble = true, .tempo = 1.85}},
        .endChord = "Bm",
        .endNote = 71,
        .endBeats = 6,
        .legato = 0.55,
        .reverb = 0.22f,
        .compLow = 50,
        .bassLow = 35,
    });

    // The canon over its ground bass: the bass alone first, then three violins each two
    // bars behind the one before, through four variations.
    tunes.push_back({
        .title = "Canon in D",
        .composer = "Pachelbel",
        .genre = kClassical,
        .lead = Colour::Strings,
        .comp = Colour::Pad,
        .bass = Colour::Strings,
        .groove = Groove::GroundBass,
        .key = 2,
        .minor = false,
        .bpm = 70,
        .beatsPerBar = 4,
        .melody = "F#5 E5 D5 C#5 | B4 A4 B4 C#5 | D5 C#5 B4 A4 | G4 F#4 G4 E4 |"
                  "D4:.5 F#4:.5 A4:.5 G4:.5 F#4:.5 D4:.5 F#4:.5 E4:.5 |"
                  "D4:.5 B3:.5 D4:.5 A4:.5 G4:.5 B4:.5 A4:.5 G4:.5 |"
                  "D5:.25 C#5:.25 D5:.25 D4:.25 C#4:.25 A4:.25 E4:.25 F#4:.25 "
                  "D4:.25 D5:.25 C#5:.25 B4:.25 C#5:.25 F#5:.25 A5:.25 B5:.25 |"
                  "G5:.25 F#5:.25 E5:.25 G5:.25 F#5:.25 E5:.25 D5:.25 C#5:.25 "
                  "B4:.25 A4:.25 G4:.25 F#4:.25 E4:.25 G4:.25 F#4:.25 E4:.25",
        .chords = "D A Bm F#m | G D G A | D A Bm F#m | G D G A |"
                  "D A Bm F#m | G D G A | D A Bm F#m | G D G A",
        .passes = {{}},
        .introBars = 2,
        .endChord = "D",
        .endNote = 74,
        .endBeats = 4,
        .roundVoices = 3,
        .roundBars = 2,
        .legato = 0.98,
        .reverb = 0.3f,
        .compLow = 50,
        .bassLow = 38,
    });

    // Minuet in G major from the Notebook for Anna Magdalena Bach, long taken for Bach's own:
    // both halves, on harpsichord.
    tunes.push_back({
        .title = "Minuet in G",
        .composer = "Petzold",
        .genre = kClassical,
        .lead = Colour::Harpsichord,
        .comp = Colour::Harpsichord,
        .bass = Colour::Harpsichord,
        .groove = Groove::TwoPartBass,
        .key = 7,
        .minor = false,
        .bpm = 126,
        .beatsPerBar = 3,
        .melody = "D5 G4:.5 A4:.5 B4:.5 C5:.5 | D5 G4 G4 | E5 C5:.5 D5:.5 E5:.5 F#5:.5 |"
                  "G5 G4 G4 | C5 D5:.5 C5:.5 B4:.5 A4:.5 | B4 C5:.5 B4:.5 A4:.5 G4:.5 |"
                  "F#4 G4:.5 A4:.5 B4:.5 G4:.5 | A4:3 |"
                  "D5 G4:.5 A4:.5 B4:.5 C5:.5 | D5 G4 G4 | E5 C5:.5 D5:.5 E5:.5 F#5:.5 |"
                  "G5 G4 G4 | C5 D5:.5 C5:.5 B4:.5 A4:.5 | B4 C5:.5 B4:.5 A4:.5 G4:.5 |"
                  "A4 B4:.5 A4:.5 G4:.5 F#4:.5 | G4:3 |"
                  "B5 G5:.5 A5:.5 B5:.5 G5:.5 | A5 D5:.5 E5:.5 F#5:.5 D5:.5 |"
                  "G5 E5:.5 F#5:.5 G5:.5 D5:.5 | C#5 B4:.5 C#5:.5 A4 |"
                  "A4:.5 B4:.5 C#5:.5 D5:.5 E5:.5 F#5:.5 | G5 F#5 E5 | F#5 A4 C#5 | D5:3 |"
                  "D5 G4:.5 F#4:.5 G4 | E5 G4:.5 F#4:.5 G4 | D5 C5 B4 |"
                  "A4:.5 G4:.5 F#4:.5 G4:.5 A4 | D4:.5 E4:.5 F#4:.5 G4:.5 A4:.5 B4:.5 |"
                  "C5 B4 A4 | B4:.5 D5:.5 G4 F#4 | G4:3",
        .chords = "G | G | C | G | C | G | D | D | G | G | C | G | C | G | D | G |"
                  "G | D | G | A | A | A7 | D:1 A7:2 | D | G | C | G | D | G | C | G:2 D:1 | G",
        .passes = {{}},
        .endBeats = 3,
        .legato = 0.85,
        .reverb = 0.18f,
        .bassLow = 43,
    });

    return tunes;
}

} // namespace demosongs
