#include "Catalogue.h"

// Folk songs, hymns and carols that everyone knows.
namespace demosongs {

namespace {

// The number goes into the tag as it stands. It lies just past the 0 to 79 of the first ID3v1
// genre list, so a player that knows only that list may show no genre.
constexpr int kFolk = 80; // ID3v1 genre

} // namespace

std::vector<Tune> FolkTunes() {
    std::vector<Tune> tunes;

    // Verse on a picked guitar, refrain with a second voice.
    tunes.push_back({
        .title = "Greensleeves",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::NylonGuitar,
        .comp = Colour::NylonGuitar,
        .bass = Colour::NylonGuitar,
        .groove = Groove::GuitarWaltz,
        .key = 9,
        .minor = true,
        .bpm = 120,
        .beatsPerBar = 3,
        .melody = "A4 | C5:2 D5 | E5:1.5 F#5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:2 A4 |"
                  "A4:1.5 G#4:.5 A4 | B4:2 G#4 | E4:2 A4 |"
                  "C5:2 D5 | E5:1.5 F#5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:1.5 B4:.5 A4 |"
                  "G#4:1.5 F#4:.5 G#4 | A4:3~ | A4:3 |"
                  "G5:3 | G5:1.5 F#5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:2 A4 |"
                  "A4:1.5 G#4:.5 A4 | B4:2 G#4 | E4:3 |"
                  "G5:3 | G5:1.5 F#5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:1.5 B4:.5 A4 |"
                  "G#4:1.5 F#4:.5 G#4 | A4:3~ | A4:2",
        .chords = "Am | C | G | Em | Am | Am | E | E | Am | C | G | Em | Am | E | Am | Am |"
                  "G | Em | G | Em | Am | Am | E | E | G | Em | G | Em | Am | E | Am | Am",
        .passes = {{.to = 16}, {.from = 17, .thirds = true}},
        .endBeats = 3,
        .legato = 0.95,
        .reverb = 0.25f,
        .compLow = 52,
        .bassLow = 40,
    });

    // A round for three: the tune alone, then twice more with a voice entering every two
    // bars, the last time an octave up.
    tunes.push_back({
        .title = "Frère Jacques",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::Marimba,
        .comp = Colour::Marimba,
        .bass = Colour::SoftBass,
        .groove = Groove::March,
        .key = 0,
        .minor = false,
        .bpm = 138,
        .beatsPerBar = 4,
        .melody = "C4 D4 E4 C4 | C4 D4 E4 C4 | E4 F4 G4:2 | E4 F4 G4:2 |"
                  "G4:.5 A4:.5 G4:.5 F4:.5 E4 C4 | G4:.5 A4:.5 G4:.5 F4:.5 E4 C4 |"
                  "C4 G3 C4:2 | C4 G3 C4:2",
        .chords = "C | C | C | C | C | C | C | C",
        .passes = {{}, {}, {.transpose = 12}},
        .roundVoices = 3,
        .roundBars = 2,
        .roundFromPass = 1,
        .legato = 0.8,
        .compLow = 48,
    });

    // The melody on a music box, then again with a second voice.
    tunes.push_back({
        .title = "Twinkle, Twinkle, Little Star",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::MusicBox,
        .comp = Colour::MusicBox,
        .bass = Colour::SoftBass,
        .groove = Groove::Alberti,
        .key = 0,
        .minor = false,
        .bpm = 116,
        .beatsPerBar = 4,
        .melody = "C5 C5 G5 G5 | A5 A5 G5:2 | F5 F5 E5 E5 | D5 D5 C5:2 |"
                  "G5 G5 F5 F5 | E5 E5 D5:2 | G5 G5 F5 F5 | E5 E5 D5:2 |"
                  "C5 C5 G5 G5 | A5 A5 G5:2 | F5 F5 E5 E5 | D5 D5 C5:2",
        .chords = "C | F:2 C:2 | F:2 C:2 | G:2 C:2 | C:2 F:2 | C:2 G:2 | C:2 F:2 | C:2 G:2 |"
                  "C | F:2 C:2 | F:2 C:2 | G:2 C:2",
        .passes = {{}, {.thirds = true}},
        .legato = 0.9,
        .reverb = 0.25f,
        .echo = 0.15f,
        .compLow = 60,
    });

    // Hymn on the organ; the second half again in two parts.
    tunes.push_back({
        .title = "Amazing Grace",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::DrawbarOrgan,
        .comp = Colour::DrawbarOrgan,
        .bass = Colour::SoftBass,
        .groove = Groove::Hymn,
        .key = 7,
        .minor = false,
        .bpm = 92,
        .beatsPerBar = 3,
        .melody = "D4 | G4:2 B4:.5 G4:.5 | B4:2 A4 | G4:2 E4 | D4:2 D4 |"
                  "G4:2 B4:.5 G4:.5 | B4:2 A4 | D5:3~ | D5:2 B4 |"
                  "D5:2 B4:.5 G4:.5 | B4:2 A4 | G4:2 E4 | D4:2 D4 |"
                  "G4:2 B4:.5 G4:.5 | B4:2 A4 | G4:3~ | G4:2",
        .chords = "G | G7 | C | G | G | Em | D | D | G | G7 | C | G | Em | D | G | G",
        .passes = {{}, {.from = 9, .thirds = true}},
        .endBeats = 3,
        .legato = 0.97,
        .reverb = 0.3f,
        .compLow = 50,
    });

    // The chorus with sleigh bells, the second time an octave up.
    tunes.push_back({
        .title = "Jingle Bells",
        .composer = "Pierpont",
        .genre = kFolk,
        .lead = Colour::SquareLead,
        .comp = Colour::Piano,
        .bass = Colour::SoftBass,
        .groove = Groove::March,
        .key = 0,
        .minor = false,
        .bpm = 160,
        .beatsPerBar = 4,
        .melody = "E4 E4 E4:2 | E4 E4 E4:2 | E4 G4 C4:1.5 D4:.5 | E4:4 |"
                  "F4 F4 F4:1.5 F4:.5 | F4 E4 E4 E4:.5 E4:.5 | E4 D4 D4 E4 | D4:2 G4:2 |"
                  "E4 E4 E4:2 | E4 E4 E4:2 | E4 G4 C4:1.5 D4:.5 | E4:4 |"
                  "F4 F4 F4:1.5 F4:.5 | F4 E4 E4 E4:.5 E4:.5 | G4 G4 F4 D4 | C4:4",
        .chords = "C | C | C | C | F | C | D7 | G7 | C | C | C | C | F | C | G7 | C",
        .passes = {{}, {.transpose = 12}},
        .legato = 0.8,
        .compLow = 50,
        .percussion = Percussion::SleighBells,
    });

    // A brass band: the tune, then again in thirds.
    tunes.push_back({
        .title = "When the Saints Go Marching In",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::Brass,
        .comp = Colour::Piano,
        .bass = Colour::UprightBass,
        .groove = Groove::March,
        .key = 0,
        .minor = false,
        .bpm = 160,
        .beatsPerBar = 4,
        .melody = "C4 E4 F4 | G4:4 | r C4 E4 F4 | G4:4 | r C4 E4 F4 | G4:2 E4:2 | C4:2 E4:2 |"
                  "D4:4 | r E4 E4 D4 | C4:3 C4 | E4:2 G4:2 | G4 F4:3 | r:2 E4 F4 |"
                  "G4:2 E4:2 | C4:2 D4:2 | C4",
        .chords = "C | C | C | C | C | C | G7 | C | C | C7 | F | F | C | C:2 G7:2 | C",
        .passes = {{}, {.thirds = true}},
        .legato = 0.85,
        .compLow = 50,
    });

    // Flute over soft strings; the second time two flutes.
    tunes.push_back({
        .title = "Auld Lang Syne",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::Flute,
        .comp = Colour::Pad,
        .bass = Colour::SoftBass,
        .groove = Groove::Hymn,
        .key = 0,
        .minor = false,
        .bpm = 84,
        .beatsPerBar = 4,
        .melody = "G4 | C5:1.5 C5:.5 C5 E5 | D5:1.5 C5:.5 D5 E5 | C5:1.5 C5:.5 E5 G5 | A5:3 A5 |"
                  "G5:1.5 E5:.5 E5 C5 | D5:1.5 C5:.5 D5 E5 | C5:1.5 A4:.5 A4 G4 | C5:3",
        .chords = "C | G | C | F | C | G | F:2 G:2 | C",
        .passes = {{}, {.thirds = true}},
        .legato = 0.95,
        .reverb = 0.28f,
        .echo = 0.1f,
        .compLow = 52,
    });

    // Verse and chorus on the accordion, then the chorus an octave up.
    tunes.push_back({
        .title = "Yankee Doodle",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::Accordion,
        .comp = Colour::Accordion,
        .bass = Colour::SoftBass,
        .groove = Groove::March,
        .key = 0,
        .minor = false,
        .bpm = 132,
        .beatsPerBar = 4,
        .melody = "C5 C5 D5 E5 | C5 E5 D5 G4 | C5 C5 D5 E5 | C5:2 B4:2 |"
                  "C5 C5 D5 E5 | F5 E5 D5 C5 | B4 G4 A4 B4 | C5:2 C5:2 |"
                  "A4:1.5 B4:.5 A4 G4 | A4 B4 C5:2 | G4:1.5 A4:.5 G4 F4 | E4:2 G4:2 |"
                  "A4:1.5 B4:.5 A4 G4 | A4 B4 C5 A4 | G4 C5 B4 D5 | C5:2 C5:2",
        .chords = "C | C:2 G:2 | C | C:2 G:2 | C | F:2 C:2 | G | C |"
                  "F | F | C | C | F | F | C:2 G7:2 | C",
        .passes = {{}, {.from = 9, .transpose = 12}},
        .legato = 0.8,
        .compLow = 52,
    });

    // A banjo: plain, with a second voice, an octave up.
    tunes.push_back({
        .title = "Oh My Darling, Clementine",
        .composer = "Traditional",
        .genre = kFolk,
        .lead = Colour::Banjo,
        .comp = Colour::Banjo,
        .bass = Colour::UprightBass,
        .groove = Groove::Waltz,
        .key = 0,
        .minor = false,
        .bpm = 100,
        .beatsPerBar = 3,
        .melody = "C4:.75 C4:.25 | C4 G3 E4:.75 E4:.25 | E4 C4 C4:.75 E4:.25 |"
                  "G4:1.5 G4:.5 F4:.5 E4:.5 | D4:2 D4:.75 E4:.25 | F4 F4 E4:.75 D4:.25 |"
                  "E4 C4 C4:.75 E4:.25 | D4:1.5 G3:.5 B3:.5 D4:.5 | C4:2",
        .chords = "C | C | C | G7 | G7 | C | G7 | C",
        .passes = {{}, {.thirds = true}, {.transpose = 12}},
        .endBeats = 3,
        .legato = 0.9,
        .compLow = 52,
    });

    return tunes;
}

} // namespace demosongs
