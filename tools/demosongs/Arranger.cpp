#include "Arranger.h"

#include "Dsp.h"
#include "Grooves.h"
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace demosongs {

namespace {

// Beat positions are sums of fractions, so comparisons allow this much slack: 1.9999999 still
// counts as beat 2.
constexpr double kEpsilon = 1e-6;

// The accompaniment of one bar as it falls in time.
struct BarSlot {
    double start; // seconds
    double secondsPerBeat;
    std::vector<Chord> chords;
};

// A melody note with the pass it belongs to and when its written length ends.
struct Voiced {
    Event event;
    std::size_t pass;
    // Kept beside the event because its gate is altered by legato and no longer tells where the
    // written note ends.
    double writtenEnd;
};

// The lowest note at or above Low with that pitch class.
int PlaceAbove(int pitchClass, int low) {
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

const Chord* ChordAt(const std::vector<Chord>& chords, double beat) {
    for (const Chord& chord : chords) {
        if (beat >= chord.start - kEpsilon && beat < chord.start + chord.beats - kEpsilon) {
            return &chord;
        }
    }
    return nullptr;
}

bool Near(double a, double b) {
    return std::abs(a - b) < kEpsilon;
}

float PanForPitch(int midi) {
    return std::clamp(float(midi - 60) / 30.0f, -0.35f, 0.35f);
}

Event MakeNote(double time, double gate, int midi, float velocity, float pan, int track) {
    return {time, gate, dsp::MidiToHz(midi), velocity, pan, track, 0};
}

// Adds the notes of one pattern note played on Chord at Time for Seconds.
void AddChordNotes(std::vector<Event>& events, const Tune& tune, const PatternNote& pattern,
                   const Chord& chord, double time, double seconds) {
    const double gate = seconds * 0.95;
    switch (pattern.kind) {
    case PatternNote::BassRoot:
        events.push_back(MakeNote(time, gate, PlaceAbove(chord.bass, tune.bassLow),
                                  pattern.velocity, 0.0f, BassTrack));
        break;
    case PatternNote::BassFifth: {
        const int root = PlaceAbove(chord.root, tune.bassLow);
        int fifth = root + chord.intervals[std::min<std::size_t>(2, chord.intervals.size() - 1)];
        if (fifth >= tune.bassLow + 12) {
            fifth -= 12;
        }
        events.push_back(MakeNote(time, gate, fifth, pattern.velocity, 0.0f, BassTrack));
        break;
    }
    case PatternNote::Block:
        for (const int interval : chord.intervals) {
            const int midi = PlaceAbove((chord.root + interval) % 12, tune.compLow);
            events.push_back(
                MakeNote(time, gate, midi, pattern.velocity * 0.8f, PanForPitch(midi), CompTrack));
        }
        break;
    case PatternNote::Ladder: {
        const int root = PlaceAbove(chord.root, tune.compLow - 12);
        const int count = int(chord.intervals.size());
        const int midi = root + chord.intervals[std::size_t(pattern.index % count)] +
                         12 * (pattern.index / count);
        events.push_back(
            MakeNote(time, gate, midi, pattern.velocity, PanForPitch(midi), CompTrack));
        break;
    }
    }
}

// The groove over every bar; the last bar only up to HoldFromBeat, where the close takes over.
void Accompany(std::vector<Event>& events, const Tune& tune, const GroovePattern& groove,
               const std::vector<BarSlot>& slots, double holdFromBeat) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const BarSlot& slot = slots[i];
        const double limit = i + 1 == slots.size() ? holdFromBeat : tune.beatsPerBar;
        if (groove.perChord) {
            for (const Chord& chord : slot.chords) {
                if (chord.Empty() || chord.start >= limit - kEpsilon) {
                    continue;
                }
                const double time = slot.start + chord.start * slot.secondsPerBeat;
                const double seconds = chord.beats * slot.secondsPerBeat;
                AddChordNotes(events, tune, groove.bass.front(), chord, time, seconds);
                AddChordNotes(events, tune, groove.comp.front(), chord, time, seconds);
            }
            continue;
        }
        for (const auto* part : {&groove.bass, &groove.comp}) {
            for (const PatternNote& pattern : *part) {
                const Chord* chord = ChordAt(slot.chords, pattern.beat);
                if (pattern.beat >= limit - kEpsilon || !chord || chord->Empty()) {
                    continue;
                }
                const double beats =
                    pattern.beats > 0 ? pattern.beats : chord->start + chord->beats - pattern.beat;
                AddChordNotes(events, tune, pattern, *chord,
                              slot.start + pattern.beat * slot.secondsPerBeat,
                              beats * slot.secondsPerBeat);
            }
        }
    }
}

// A shake on every eighth, stronger on the beats, and one on the closing chord.
void AddSleighBells(std::vector<Event>& events, const std::vector<BarSlot>& slots, int beatsPerBar,
                    double holdFromBeat, double closingStart) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const BarSlot& slot = slots[i];
        const double limit = i + 1 == slots.size() ? holdFromBeat : beatsPerBar;
        for (int k = 0; k < 2 * beatsPerBar && k * 0.5 < limit - kEpsilon; ++k) {
            const float velocity = k == 0 ? 0.9f : k % 2 == 0 ? 0.7f : 0.45f;
            events.push_back({slot.start + k * 0.5 * slot.secondsPerBeat, 0.05, 1000.0, velocity,
                              0.3f, PercussionTrack, 0});
        }
    }
    events.push_back({closingStart, 0.05, 1000.0, 1.0f, 0.3f, PercussionTrack, 0});
}

std::vector<Pass> CheckedPasses(const Tune& tune, int barCount) {
    std::vector<Pass> passes = tune.passes.empty() ? std::vector<Pass>{Pass{}} : tune.passes;
    for (Pass& pass : passes) {
        if (pass.to == 0) {
            pass.to = barCount;
        }
        if (pass.from < 1 || pass.from > pass.to || pass.to > barCount || !(pass.tempo > 0)) {
            throw std::invalid_argument("a pass runs outside the tune's " +
                                        std::to_string(barCount) + " bars");
        }
    }
    if (tune.roundVoices < 1 || tune.roundVoices > 3) {
        throw std::invalid_argument("a round has one to three voices");
    }
    if (tune.roundVoices > 1) {
        if (tune.roundBars < 1 || tune.roundFromPass < 0 ||
            std::size_t(tune.roundFromPass) >= passes.size()) {
            throw std::invalid_argument("the round does not fit the passes");
        }
        for (std::size_t p = std::size_t(tune.roundFromPass); p < passes.size(); ++p) {
            if (passes[p].tempo != passes.back().tempo) {
                throw std::invalid_argument("a round keeps one tempo");
            }
        }
    }
    return passes;
}

} // namespace

Arrangement Arrange(const Tune& tune) {
    const int beatsPerBar = tune.beatsPerBar;
    const Melody melody = ParseMelody(tune.melody, beatsPerBar);
    const std::vector<std::vector<Chord>> chords = ParseChords(tune.chords, beatsPerBar);
    const int barCount = int(melody.bars.size());
    if (int(chords.size()) != barCount) {
        throw std::invalid_argument("the chord chart has " + std::to_string(chords.size()) +
                                    " bars, the melody " + std::to_string(barCount));
    }
    const GroovePattern groove = MakeGroovePattern(tune.groove, beatsPerBar);
    const std::vector<Pass> passes = CheckedPasses(tune, barCount);
    const double baseBeat = 60.0 / tune.bpm;
    const bool isRound = tune.roundVoices > 1;

    Arrangement arrangement;
    arrangement.tracks = {{tune.lead, 1.0f},           {tune.lead, 0.55f}, {tune.lead, 0.8f},
                          {tune.lead, 0.8f},           {tune.comp, 0.4f},  {tune.bass, 0.55f},
                          {Colour::SleighBells, 0.22f}};
    std::vector<BarSlot> slots;
    std::vector<Voiced> voiced;
    double t = 0;

    // The intro accompanies the opening bars of the first pass without their melody.
    {
        const Pass& first = passes.front();
        const double beat = baseBeat / first.tempo;
        for (int i = 0; i < tune.introBars; ++i) {
            const int bar = first.from + i % (first.to - first.from + 1);
            slots.push_back({t, beat, chords[std::size_t(bar - 1)]});
            t += beatsPerBar * beat;
        }
        if (tune.introBars == 0 && first.from == 1) {
            t += melody.pickupBeats * beat;
        }
    }

    for (std::size_t p = 0; p < passes.size(); ++p) {
        const Pass& pass = passes[p];
        const double beat = baseBeat / pass.tempo;
        const auto addNote = [&](const Note& written, double barStart) {
            const double time = barStart + written.start * beat;
            const double length = written.beats * beat;
            const double gate = std::max(std::min(0.05, length), length * tune.legato);
            const int midi = written.midi + pass.transpose;
            const double beatInBar =
                written.start < 0 ? written.start + beatsPerBar : written.start;
            const float velocity = Near(beatInBar, 0)                       ? 0.9f
                                   : Near(beatInBar, std::round(beatInBar)) ? 0.82f
                                                                            : 0.76f;
            const float pan = isRound ? 0.0f : 0.05f;
            voiced.push_back(
                {MakeNote(time, gate, midi, velocity, pan, LeadTrack), p, time + length});
            if (pass.thirds) {
                const int third = DiatonicThirdBelow(midi, tune.key, tune.minor);
                voiced.push_back({MakeNote(time, gate, third, velocity * 0.85f, -0.2f, SecondTrack),
                                  p, time + length});
            }
            if (pass.octaveDouble) {
                voiced.push_back(
                    {MakeNote(time, gate, midi + 12, velocity * 0.8f, -0.2f, SecondTrack), p,
                     time + length});
            }
        };
        if (pass.from == 1) {
            for (const Note& written : melody.pickup) {
                addNote(written, t);
            }
        }
        for (int bar = pass.from; bar <= pass.to; ++bar) {
            const double barStart = t + (bar - pass.from) * beatsPerBar * beat;
            for (const Note& written : melody.bars[std::size_t(bar - 1)]) {
                addNote(written, barStart);
            }
            slots.push_back({barStart, beat, chords[std::size_t(bar - 1)]});
        }
        t += (pass.to - pass.from + 1) * beatsPerBar * beat;
    }

    const Pass& last = passes.back();
    const double lastBeat = baseBeat / last.tempo;
    if (isRound) {
        // Each further voice sings the same passes later; the accompaniment goes round the
        // last pass's bars until the last voice is through.
        const double delay = tune.roundBars * beatsPerBar * lastBeat;
        const std::size_t leadCount = voiced.size();
        for (int v = 1; v < tune.roundVoices; ++v) {
            for (std::size_t i = 0; i < leadCount; ++i) {
                Voiced copy = voiced[i];
                if (copy.pass < std::size_t(tune.roundFromPass) || copy.event.track != LeadTrack) {
                    continue;
                }
                copy.event.time += v * delay;
                copy.writtenEnd += v * delay;
                copy.event.track = v == 1 ? RoundTrack1 : RoundTrack2;
                copy.event.pan = v == 1 ? -0.45f : 0.45f;
                voiced.push_back(copy);
            }
        }
        const int span = last.to - last.from + 1;
        for (int j = 0; j < (tune.roundVoices - 1) * tune.roundBars; ++j) {
            slots.push_back({t, lastBeat, chords[std::size_t(last.from + j % span - 1)]});
            t += beatsPerBar * lastBeat;
        }
    }

    // The close: either the last bar's last chord is held on, with every voice's last note,
    // or a chord of its own follows with a closing melody note.
    const bool holdLast = *tune.endChord == '\0';
    const BarSlot& finalSlot = slots.back();
    Chord closing;
    double closingStart = t;
    double holdFromBeat = beatsPerBar;
    double end = t + tune.endBeats * lastBeat;
    if (holdLast) {
        const auto found = std::find_if(finalSlot.chords.rbegin(), finalSlot.chords.rend(),
                                        [](const Chord& chord) { return !chord.Empty(); });
        if (found == finalSlot.chords.rend()) {
            throw std::invalid_argument("the last bar has no chord to close on");
        }
        closing = *found;
        holdFromBeat = closing.start;
        closingStart = finalSlot.start + closing.start * finalSlot.secondsPerBeat;
        end = finalSlot.start + (beatsPerBar + tune.endBeats) * finalSlot.secondsPerBeat;
        for (const int track : {LeadTrack, SecondTrack, RoundTrack1, RoundTrack2}) {
            Voiced* latest = nullptr;
            for (Voiced& v : voiced) {
                if (v.event.track == track && (!latest || v.event.time > latest->event.time)) {
                    latest = &v;
                }
            }
            if (latest && latest->writtenEnd >= finalSlot.start - kEpsilon) {
                latest->event.gate = end - latest->event.time;
            }
        }
    } else {
        closing = ParseChordSymbol(tune.endChord);
        if (tune.endNote > 0) {
            voiced.push_back(
                {MakeNote(t, tune.endBeats * lastBeat, tune.endNote, 0.9f, 0.05f, LeadTrack),
                 passes.size(), end});
        }
    }

    std::vector<Event>& events = arrangement.events;
    for (const Voiced& v : voiced) {
        events.push_back(v.event);
    }
    Accompany(events, tune, groove, slots, holdFromBeat);
    const double held = end - closingStart;
    AddChordNotes(events, tune, {PatternNote::BassRoot, 0, 0, 0, 0.7f}, closing, closingStart,
                  held);
    AddChordNotes(events, tune, {PatternNote::Block, 0, 0, 0, 0.5f}, closing, closingStart, held);

    if (tune.percussion == Percussion::SleighBells) {
        AddSleighBells(events, slots, beatsPerBar, holdFromBeat, closingStart);
    }

    for (std::size_t i = 0; i < events.size(); ++i) {
        events[i].seed =
            std::uint32_t(i + 1) * 2654435761u ^ std::uint32_t(events[i].track * 40503);
    }
    arrangement.seconds = end;
    return arrangement;
}

} // namespace demosongs
