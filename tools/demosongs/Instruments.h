#pragma once

#include "Tune.h"

#include <cstdint>
#include <span>

// The sounds: each renders one mono note into a buffer; the mixer places it in the stereo
// field. Families live in KeyboardSounds.cpp, PluckedSounds.cpp, MalletSounds.cpp and
// WindSounds.cpp.
namespace demosongs {

struct PlayedNote {
    double hz = 440;
    double gate = 0.5;      // seconds the key is held
    float velocity = 0.8f;  // 0 .. 1: loudness and brightness
    std::uint32_t seed = 1; // for the noise in plucks, breath and bells
};

using RenderFn = void (*)(const PlayedNote&, std::span<float>);

struct Sound {
    RenderFn render;
    double release; // seconds the note may sound after its gate
    double ring;    // seconds it sounds at least (a struck bar rings on after the key)
    float gain;     // evens out the loudness of the sounds
};

const Sound& SoundOf(Colour colour);

// The sound's name for people ("electric piano").
const char* ColourName(Colour colour);

// The buffer length a note needs: its gate and the release, or its ring.
std::size_t NoteFrames(const Sound& sound, double gate);

} // namespace demosongs
