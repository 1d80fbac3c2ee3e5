#include "Grooves.h"

#include <stdexcept>

namespace demosongs {

namespace {

using K = PatternNote::Kind;

void RequireMetre(int beatsPerBar, int wanted) {
    if (beatsPerBar != wanted) {
        throw std::invalid_argument("groove does not fit " + std::to_string(beatsPerBar) +
                                    " beats to the bar");
    }
}

// Eighth notes climbing the chord ladder along Rungs.
std::vector<PatternNote> Eighths(std::initializer_list<int> rungs, float velocity) {
    std::vector<PatternNote> notes;
    double beat = 0;
    for (const int rung : rungs) {
        const float accent = beat == 0 ? 1.1f : 1.0f;
        notes.push_back({K::Ladder, rung, beat, 0.6, velocity * accent});
        beat += 0.5;
    }
    return notes;
}

} // namespace

GroovePattern MakeGroovePattern(Groove groove, int beatsPerBar) {
    GroovePattern p;
    switch (groove) {
    case Groove::Alberti:
        RequireMetre(beatsPerBar, 4);
        p.bass = {{K::BassRoot, 0, 0, 2, 0.75f}, {K::BassRoot, 0, 2, 2, 0.65f}};
        p.comp = Eighths({0, 2, 1, 2, 0, 2, 1, 2}, 0.45f);
        break;
    case Groove::GuitarWaltz:
        RequireMetre(beatsPerBar, 3);
        p.comp = {{K::Ladder, 0, 0, 3, 0.45f}, {K::Ladder, 2, 0.5, 2.5, 0.25f},
                  {K::Ladder, 3, 1, 2, 0.25f}, {K::Ladder, 4, 1.5, 1.5, 0.3f},
                  {K::Ladder, 3, 2, 1, 0.22f}, {K::Ladder, 2, 2.5, 0.5, 0.22f}};
        break;
    case Groove::Waltz:
        RequireMetre(beatsPerBar, 3);
        p.bass = {{K::BassRoot, 0, 0, 1, 0.8f}};
        p.comp = {{K::Block, 0, 1, 0.7, 0.5f}, {K::Block, 0, 2, 0.7, 0.45f}};
        break;
    case Groove::March:
        if (beatsPerBar == 4) {
            p.bass = {{K::BassRoot, 0, 0, 1, 0.8f}, {K::BassFifth, 0, 2, 1, 0.7f}};
            p.comp = {{K::Block, 0, 1, 0.5, 0.5f}, {K::Block, 0, 3, 0.5, 0.45f}};
        } else {
            RequireMetre(beatsPerBar, 2);
            p.bass = {{K::BassRoot, 0, 0, 0.5, 0.8f}, {K::BassFifth, 0, 1, 0.5, 0.7f}};
            p.comp = {{K::Block, 0, 0.5, 0.3, 0.5f}, {K::Block, 0, 1.5, 0.3, 0.45f}};
        }
        break;
    case Groove::Hymn:
        p.bass = {{K::BassRoot, 0, 0, 0, 0.7f}};
        p.comp = {{K::Block, 0, 0, 0, 0.38f}};
        p.perChord = true;
        break;
    case Groove::BrokenLeftHand:
        RequireMetre(beatsPerBar, 3);
        p.comp = {{K::Ladder, 0, 0, 3, 0.6f},
                  {K::Ladder, 2, 0.5, 2.5, 0.45f},
                  {K::Ladder, 3, 1, 2, 0.45f}};
        break;
    case Groove::Pizzicato:
        RequireMetre(beatsPerBar, 4);
        p.bass = {{K::BassRoot, 0, 0, 0.35, 0.85f},
                  {K::BassFifth, 0, 1, 0.35, 0.6f},
                  {K::BassRoot, 0, 2, 0.35, 0.75f},
                  {K::BassFifth, 0, 3, 0.35, 0.6f}};
        p.comp = {{K::Block, 0, 1, 0.25, 0.4f}, {K::Block, 0, 3, 0.25, 0.4f}};
        break;
    case Groove::GroundBass:
        RequireMetre(beatsPerBar, 4);
        for (int beat = 0; beat < 4; ++beat) {
            p.bass.push_back({K::BassRoot, 0, double(beat), 1, beat == 0 ? 0.75f : 0.65f});
            p.comp.push_back({K::Block, 0, double(beat), 1, 0.4f});
        }
        break;
    case Groove::TwoPartBass:
        RequireMetre(beatsPerBar, 3);
        p.bass = {{K::BassRoot, 0, 0, 2, 0.7f}, {K::BassFifth, 0, 2, 1, 0.55f}};
        break;
    }
    return p;
}

} // namespace demosongs
