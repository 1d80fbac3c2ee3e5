#pragma once

#include "Instruments.h"

// The render functions behind sound(); each overwrites the whole buffer.
namespace demosongs::sounds {

void ElectricPiano(const PlayedNote& note, std::span<float> out);
void Piano(const PlayedNote& note, std::span<float> out);
void DrawbarOrgan(const PlayedNote& note, std::span<float> out);
void Accordion(const PlayedNote& note, std::span<float> out);

void NylonGuitar(const PlayedNote& note, std::span<float> out);
void Banjo(const PlayedNote& note, std::span<float> out);
void Harpsichord(const PlayedNote& note, std::span<float> out);
void UprightBass(const PlayedNote& note, std::span<float> out);
void Pizzicato(const PlayedNote& note, std::span<float> out);

void Marimba(const PlayedNote& note, std::span<float> out);
void MusicBox(const PlayedNote& note, std::span<float> out);
void SleighBells(const PlayedNote& note, std::span<float> out);

void Flute(const PlayedNote& note, std::span<float> out);
void Brass(const PlayedNote& note, std::span<float> out);
void Bassoon(const PlayedNote& note, std::span<float> out);
void SquareLead(const PlayedNote& note, std::span<float> out);
void Strings(const PlayedNote& note, std::span<float> out);
void Pad(const PlayedNote& note, std::span<float> out);
void SoftBass(const PlayedNote& note, std::span<float> out);

// Fades the last milliseconds of a note to silence, so that a cut never clicks.
void FadeTail(std::span<float> out, double seconds = 0.01);

} // namespace demosongs::sounds
