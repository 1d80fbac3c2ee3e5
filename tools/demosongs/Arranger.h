#pragma once

#include "Tune.h"

#include <cstdint>
#include <vector>

// Turns a tune into timed notes: the passes of the melody with their variations, the round
// voices, the accompaniment of every bar, the close.
namespace demosongs {

enum TrackRole {
    LeadTrack,
    SecondTrack, // thirds or octave doubling
    RoundTrack1,
    RoundTrack2,
    CompTrack,
    BassTrack,
    PercussionTrack,
    TrackCount,
};

struct Track {
    Colour colour;
    float gain;
};

struct Event {
    double time; // seconds from the start
    double gate; // seconds held
    double hz;
    float velocity;
    float pan; // -1 left .. 1 right
    int track;
    std::uint32_t seed;
};

struct Arrangement {
    std::vector<Track> tracks; // indexed by TrackRole
    std::vector<Event> events;
    double seconds = 0; // when the closing chord ends; the reverb rings on after it
};

// Throws std::invalid_argument when the tune's texts or passes do not fit together.
Arrangement Arrange(const Tune& tune);

} // namespace demosongs
