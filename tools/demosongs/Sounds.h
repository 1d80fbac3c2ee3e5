#pragma once

#include "Instruments.h"

// The render functions behind sound(); each overwrites the whole buffer.
namespace demosongs::sounds {

void electricPiano(const NoteSpec& note, std::span<float> out);
void piano(const NoteSpec& note, std::span<float> out);
void drawbarOrgan(const NoteSpec& note, std::span<float> out);
void accordion(const NoteSpec& note, std::span<float> out);

void nylonGuitar(const NoteSpec& note, std::span<float> out);
void banjo(const NoteSpec& note, std::span<float> out);
void harpsichord(const NoteSpec& note, std::span<float> out);
void uprightBass(const NoteSpec& note, std::span<float> out);
void pizzicato(const NoteSpec& note, std::span<float> out);

void marimba(const NoteSpec& note, std::span<float> out);
void musicBox(const NoteSpec& note, std::span<float> out);
void sleighBells(const NoteSpec& note, std::span<float> out);

void flute(const NoteSpec& note, std::span<float> out);
void brass(const NoteSpec& note, std::span<float> out);
void bassoon(const NoteSpec& note, std::span<float> out);
void squareLead(const NoteSpec& note, std::span<float> out);
void strings(const NoteSpec& note, std::span<float> out);
void pad(const NoteSpec& note, std::span<float> out);
void softBass(const NoteSpec& note, std::span<float> out);

// Fades the last milliseconds of a note to silence, so that a cut never clicks.
void fadeTail(std::span<float> out, double seconds = 0.01);

} // namespace demosongs::sounds
