#include "Instruments.h"

#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace demosongs {

const Sound& SoundOf(Colour colour) {
    using namespace sounds;
    static const Sound kSounds[] = {
        {ElectricPiano, 0.35, 0, 0.9f},  // ElectricPiano
        {Piano, 0.25, 0, 0.8f},          // Piano
        {NylonGuitar, 0.3, 0, 1.0f},     // NylonGuitar
        {Marimba, 0.1, 1.4, 1.0f},       // Marimba
        {MusicBox, 0.1, 1.8, 0.8f},      // MusicBox
        {DrawbarOrgan, 0.08, 0, 0.85f},  // DrawbarOrgan
        {SquareLead, 0.12, 0, 0.45f},    // SquareLead
        {Brass, 0.12, 0, 0.55f},         // Brass
        {Bassoon, 0.09, 0, 0.7f},        // Bassoon
        {Strings, 0.35, 0, 0.45f},       // Strings
        {Harpsichord, 0.15, 0, 0.8f},    // Harpsichord
        {Flute, 0.12, 0, 0.8f},          // Flute
        {Accordion, 0.09, 0, 0.6f},      // Accordion
        {Banjo, 0.2, 0, 1.0f},           // Banjo
        {SoftBass, 0.1, 0, 0.7f},        // SoftBass
        {UprightBass, 0.15, 0, 0.75f},   // UprightBass
        {Pizzicato, 0.12, 0, 1.0f},      // Pizzicato
        {Pad, 0.6, 0, 0.35f},            // Pad
        {SleighBells, 0.05, 0.35, 0.5f}, // SleighBells
    };
    static_assert(std::size(kSounds) == std::size_t(Colour::SleighBells) + 1);
    return kSounds[std::size_t(colour)];
}

const char* ColourName(Colour colour) {
    static const char* const kNames[] = {
        "electric piano", "piano",       "nylon guitar", "marimba",      "music box",
        "drawbar organ",  "square lead", "brass",        "bassoon",      "strings",
        "harpsichord",    "flute",       "accordion",    "banjo",        "soft bass",
        "upright bass",   "pizzicato",   "pad",          "sleigh bells",
    };
    static_assert(std::size(kNames) == std::size_t(Colour::SleighBells) + 1);
    return kNames[std::size_t(colour)];
}

std::size_t NoteFrames(const Sound& sound, double gate) {
    return std::size_t(std::ceil(std::max(gate + sound.release, sound.ring) * dsp::kRate));
}

} // namespace demosongs
