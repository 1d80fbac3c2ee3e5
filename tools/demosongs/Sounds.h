#pragma once

#include "Instruments.h"

// The render functions behind sound(); each overwrites the whole buffer.
namespace demosongs::sounds {

void electricPiano(const PlayedNote& note, std::span<float> out);
void piano(const PlayedNote& note, std::span<float> out);
void drawbarOrgan(const PlayedNote& note, std::span<float> out);
void accordion(const PlayedNote& note, std::span<float> out);

void nylonGuitar(const PlayedNote& note, std::span<float> out);
void banjo(const PlayedNote& note, std::span<float> out);
void harpsichord(const PlayedNote& note, std::span<float> out);
void uprightBass(const PlayedNote& note, std::span<float> out);
void pizzicato(const PlayedNote& note, std::span<float> out);

void marimba(const PlayedNote& note, std::span<float> out);
void musicBox(const PlayedNote& note, std::span<float> out);
void sleighBells(const PlayedNote& note, std::span<float> out);

void flute(const PlayedNote& note, std::span<float> out);
void brass(const PlayedNote& note, std::span<float> out);
void bassoon(const PlayedNote& note, std::span<float> out);
void squareLead(const PlayedNote& note, std::span<float> out);
void strings(const PlayedNote& note, std::span<float> out);
void pad(const PlayedNote& note, std::span<float> out);
void softBass(const PlayedNote& note, std::span<float> out);

// Fades the last milliseconds of a note to silence, so that a cut never clicks.
void fadeTail(std::span<float> out, double seconds = 0.01);

} // namespace demosongs::sounds
