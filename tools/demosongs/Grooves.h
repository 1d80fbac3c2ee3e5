#pragma once

#include "Tune.h"

#include <vector>

// The accompaniment of one bar as a pattern of chord notes. Each note takes the chord that
// sounds at its onset.
namespace demosongs {

struct PatternNote {
    enum Kind {
        BassRoot,  // the chord's bass note, low
        BassFifth, // a fifth above the root, kept low
        Block,     // the whole chord in close position
        Ladder,    // the chord's notes stacked upwards from the root; Index counts the rungs
    };
    Kind kind;
    int index; // rung of the ladder (root, third, fifth, [seventh,] octave, ...)
    double beat;
    double beats; // 0: as long as the chord lasts
    float velocity;
};

struct GroovePattern {
    std::vector<PatternNote> bass;
    std::vector<PatternNote> comp;
    bool perChord = false; // every chord change restarts the pattern (held patterns)
};

// The pattern of a groove for a metre; throws when the groove does not fit it.
GroovePattern MakeGroovePattern(Groove groove, int beatsPerBar);

} // namespace demosongs
