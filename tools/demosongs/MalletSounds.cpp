#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

// Struck sounds: marimba bars, the music box's bell, sleigh bells. They ring on after the key.
namespace demosongs::sounds {

using namespace dsp;

// A tuned bar: modes at 1, 4 and 10 times the pitch, the higher ones dying fast, hit by a
// soft mallet.
void Marimba(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float v = note.velocity;
    const double life = std::clamp(0.9 * std::pow(262.0 / f, 0.6), 0.25, 1.8);
    const std::array<float, 3> ratios = {1.0f, 4.0f, 10.0f};
    std::array<float, 3> levels = {1.0f, 0.22f + 0.25f * v, 0.06f + 0.1f * v};
    const std::array<float, 3> decays = {DecayFactor(life), DecayFactor(life * 0.22),
                                         DecayFactor(life * 0.08)};
    std::array<float, 3> phases{};
    for (std::size_t m = 0; m < ratios.size(); ++m) {
        if (f * ratios[m] > 15000.0f) {
            levels[m] = 0;
        }
    }
    Noise noise(note.seed);
    OnePole click(0.5f);
    const std::size_t contact = std::size_t(0.0015 * kRate);
    const float level = 0.35f + 0.65f * v;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (std::size_t m = 0; m < ratios.size(); ++m) {
            sum += levels[m] * Sine(phases[m]);
            phases[m] = Wrap(phases[m] + f * ratios[m] / kRate);
            levels[m] *= decays[m];
        }
        if (i < contact) {
            const float ramp = float(i) / float(contact);
            sum = sum * (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * ramp)) +
                  0.08f * v * click.Step(noise.Next());
        }
        out[i] = level * sum;
        if (levels[0] + levels[1] < 1e-4f) {
            std::fill(out.begin() + std::ptrdiff_t(i), out.end(), 0.0f);
            return;
        }
    }
    FadeTail(out, 0.05);
}

// FM bell: a modulator at four times the carrier gives a bright, harmonic strike that
// mellows within a fraction of a second into a nearly pure tone; a short partial at 5.4
// times the pitch adds the metal's clang.
void MusicBox(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float v = note.velocity;
    const float step = f / kRate;
    const float clangStep = std::min(5.4f * f, 16000.0f) / kRate;
    const float indexDecay = DecayFactor(0.25);
    const float clangDecay = DecayFactor(0.05);
    const float amplitudeDecay = DecayFactor(std::clamp(1.4 * std::pow(523.0 / f, 0.4), 0.4, 2.5));
    const std::size_t attack = std::size_t(0.001 * kRate);
    float phase = 0, clangPhase = 0, index = 0.4f + 1.4f * v, clang = 0.15f * v;
    float amplitude = 0.4f + 0.6f * v;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float modulation = (0.1f + index) * Sine(4.0f * phase);
        float sample = amplitude * (Sine(phase + modulation / kTwoPi) + clang * Sine(clangPhase));
        if (i < attack) {
            sample *= float(i) / float(attack);
        }
        out[i] = sample;
        phase = Wrap(phase + step);
        clangPhase = Wrap(clangPhase + clangStep);
        index *= indexDecay;
        clang *= clangDecay;
        amplitude *= amplitudeDecay;
        if (amplitude < 1e-4f) {
            std::fill(out.begin() + std::ptrdiff_t(i), out.end(), 0.0f);
            return;
        }
    }
    FadeTail(out, 0.05);
}

// A shake of small bells: high noise and a few short metallic partials, different each hit.
void SleighBells(const PlayedNote& note, std::span<float> out) {
    Noise noise(note.seed);
    Svf air;
    air.Set(8500.0, 2.5);
    std::array<float, 5> steps{};
    std::array<float, 5> phases{};
    std::array<float, 5> levels{};
    std::array<float, 5> decays{};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k] = (4500.0f + 6500.0f * (0.5f + 0.5f * noise.Next())) / kRate;
        levels[k] = 0.25f;
        decays[k] = DecayFactor(0.03 + 0.05 * (0.5 + 0.5 * noise.Next()));
    }
    const float shake = DecayFactor(0.07);
    float envelope = 0.3f + 0.7f * note.velocity;
    const std::size_t attack = std::size_t(0.002 * kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        air.Step(noise.Next());
        float sum = air.Band();
        for (std::size_t k = 0; k < steps.size(); ++k) {
            sum += levels[k] * Sine(phases[k]);
            phases[k] = Wrap(phases[k] + steps[k]);
            levels[k] *= decays[k];
        }
        const float ramp = i < attack ? float(i) / float(attack) : 1.0f;
        out[i] = envelope * ramp * sum;
        envelope *= shake;
    }
    FadeTail(out);
}

} // namespace demosongs::sounds
