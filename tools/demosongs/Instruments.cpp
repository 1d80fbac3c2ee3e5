/*
 * Looks up the render function, timing, gain and name of a Colour, and works out how long a note's
 * buffer must be. Both tables are indexed by the enum's value, so a new Colour needs a row in
 * each, at its own position.
 */
#include "Instruments.h"

#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace demosongs {

const Sound& sound(Colour colour) {
    using namespace sounds;
    static const Sound kSounds[] = {
        {electricPiano, 0.35, 0, 0.9f},  // ElectricPiano
        {piano, 0.25, 0, 0.8f},          // Piano
        {nylonGuitar, 0.3, 0, 1.0f},     // NylonGuitar
        {marimba, 0.1, 1.4, 1.0f},       // Marimba
        {musicBox, 0.1, 1.8, 0.8f},      // MusicBox
        {drawbarOrgan, 0.08, 0, 0.85f},  // DrawbarOrgan
        {squareLead, 0.12, 0, 0.45f},    // SquareLead
        {brass, 0.12, 0, 0.55f},         // Brass
        {bassoon, 0.09, 0, 0.7f},        // Bassoon
        {strings, 0.35, 0, 0.45f},       // Strings
        {harpsichord, 0.15, 0, 0.8f},    // Harpsichord
        {flute, 0.12, 0, 0.8f},          // Flute
        {accordion, 0.09, 0, 0.6f},      // Accordion
        {banjo, 0.2, 0, 1.0f},           // Banjo
        {softBass, 0.1, 0, 0.7f},        // SoftBass
        {uprightBass, 0.15, 0, 0.75f},   // UprightBass
        {pizzicato, 0.12, 0, 1.0f},      // Pizzicato
        {pad, 0.6, 0, 0.35f},            // Pad
        {sleighBells, 0.05, 0.35, 0.5f}, // SleighBells
    };
    // This checks only the number of rows, with SleighBells as the last Colour; two rows in the
    // wrong order would still compile.
    static_assert(std::size(kSounds) == std::size_t(Colour::SleighBells) + 1);
    return kSounds[std::size_t(colour)];
}

const char* colourName(Colour colour) {
    static const char* const kNames[] = {
        "electric piano", "piano",       "nylon guitar", "marimba",      "music box",
        "drawbar organ",  "square lead", "brass",        "bassoon",      "strings",
        "harpsichord",    "flute",       "accordion",    "banjo",        "soft bass",
        "upright bass",   "pizzicato",   "pad",          "sleigh bells",
    };
    static_assert(std::size(kNames) == std::size_t(Colour::SleighBells) + 1);
    return kNames[std::size_t(colour)];
}

std::size_t noteFrames(const Sound& sound, double gate) {
    // The longer of the two spans counts. A marimba note held 0.5 s would end at 0.6 s with its
    // release, but its ring asks for 1.4 s; held 2 s it gets 2.1 s. Rounding up keeps a partial
    // last frame.
    return std::size_t(std::ceil(std::max(gate + sound.release, sound.ring) * dsp::kRate));
}

} // namespace demosongs
