#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

// Keyboards: the electric piano and the piano, the drawbar organ, the accordion.
namespace demosongs::sounds {

using namespace dsp;

void FadeTail(std::span<float> out, double seconds) {
    const std::size_t frames = std::min(out.size(), std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < frames; ++i) {
        out[out.size() - 1 - i] *= float(i) / float(frames);
    }
}

// Two-operator FM: a bell-like tine at fourteen times the pitch over a soft 1:1 body.
void ElectricPiano(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float v = note.velocity;
    // The tine's partials stay below about 6 kHz: higher they would hiss.
    const float tineRatio = std::max(2.0f, std::min(14.0f, std::floor(6000.0f / f)));
    const float step = f / kRate;
    const float amplitudeDecay = DecayFactor(1.8 * std::pow(262.0 / f, 0.35));
    const float indexDecay = DecayFactor(0.6);
    const float tineDecay = DecayFactor(0.03);
    Adsr envelope(0.002, 0.01, 1.0, 0.3, note.gate);
    float phase = 0, amplitude = 0.4f + 0.6f * v, index = 0.4f + 0.9f * v, tine = 1.0f * v;
    for (float& sample : out) {
        const float modulation = index * Sine(phase) + tine * Sine(phase * tineRatio);
        sample = amplitude * envelope.Next() * Sine(phase + modulation / kTwoPi);
        phase = Wrap(phase + step);
        amplitude *= amplitudeDecay;
        index = 0.2f + (index - 0.2f) * indexDecay;
        tine *= tineDecay;
    }
    FadeTail(out);
}

// Additive: slightly stretched partials, the upper ones dying first, each in two stages (the
// prompt sound and the aftersound), a short hammer thump, dampers at the key's release.
// Each partial is a pair of rotating phasors (one per stage) that shrink as they turn, so the
// loop needs no table and no separate envelope.
void Piano(const PlayedNote& note, std::span<float> out) {
    constexpr int kMaxPartials = 12;
    const double f = note.hz;
    const float v = note.velocity;
    const int count = std::clamp(int(10000.0 / f), 1, kMaxPartials);
    const double sustain = std::clamp(3.0 * std::pow(262.0 / f, 0.7), 0.6, 8.0);
    // Stage k of partial n at index 2n + k: y (the output), x, and the per-frame rotation.
    std::array<float, 2 * kMaxPartials> ys{}, xs{}, cs{}, ss{};
    for (int n = 1; n <= count; ++n) {
        const double hz = n * f * std::sqrt(1.0 + 0.00025 * n * n);
        const double hammer = 0.35 + 0.65 * std::abs(std::sin(std::numbers::pi * n / 7.5));
        const double level = std::pow(double(n), -(1.0 + 0.9 * (1.0 - v))) * hammer;
        const double life = sustain / (1.0 + 0.45 * (n - 1));
        const double w = 2.0 * std::numbers::pi * hz / kRate;
        const double stages[2][2] = {{level * 0.6, life * 0.22}, {level * 0.4, life}};
        for (int k = 0; k < 2; ++k) {
            const std::size_t i = std::size_t(2 * (n - 1) + k);
            const double shrink = std::exp(-1.0 / (stages[k][1] * kRate));
            xs[i] = float(stages[k][0]);
            cs[i] = float(shrink * std::cos(w));
            ss[i] = float(shrink * std::sin(w));
        }
    }
    Noise noise(note.seed);
    OnePole thumpFilter(0.7f);
    const std::size_t attackFrames = std::size_t(0.0015 * kRate);
    const std::size_t thumpFrames = std::size_t(0.005 * kRate);
    const std::size_t gateFrames = std::size_t(note.gate * kRate);
    const float damper = DecayFactor(0.07);
    float level = 0.3f + 0.7f * v;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (std::size_t p = 0; p < ys.size(); ++p) {
            const float y = ys[p] * cs[p] + xs[p] * ss[p];
            xs[p] = xs[p] * cs[p] - ys[p] * ss[p];
            ys[p] = y;
            sum += y;
        }
        if (i < thumpFrames) {
            sum += 0.12f * v * thumpFilter.Step(noise.Next()) * (1.0f - float(i) / thumpFrames);
        }
        if (i < attackFrames) {
            sum *= float(i) / attackFrames;
        }
        if (i >= gateFrames) {
            level *= damper;
            if (level < 1e-4f) {
                std::fill(out.begin() + std::ptrdiff_t(i), out.end(), 0.0f);
                return;
            }
        }
        out[i] = level * sum;
    }
    FadeTail(out);
}

// Tonewheel organ: nine drawbars (16' to 1'), without the sub-octave ones, or the tune would
// seem an octave low; a gentle scanner vibrato, a slow rotor swell and the key click.
void DrawbarOrgan(const PlayedNote& note, std::span<float> out) {
    static constexpr std::array<float, 9> kRatios = {0.5f, 1.5f, 1.0f, 2.0f, 3.0f,
                                                     4.0f, 5.0f, 6.0f, 8.0f};
    static constexpr std::array<int, 9> kDrawbars = {0, 0, 8, 7, 4, 5, 0, 0, 3};
    std::array<float, 9> levels{};
    std::array<float, 9> phases{};
    const float f = float(note.hz);
    for (std::size_t n = 0; n < kRatios.size(); ++n) {
        if (kDrawbars[n] > 0 && f * kRatios[n] < 9000.0f) {
            levels[n] = float(std::pow(10.0, (kDrawbars[n] - 8) * 3.0 / 20.0));
        }
    }
    Adsr envelope(0.006, 0.01, 1.0, 0.06, note.gate);
    Noise noise(note.seed);
    const std::size_t clickFrames = std::size_t(0.004 * kRate);
    const float rotorStart = float(note.seed % 97) / 97.0f;
    // An organ key knows no velocity; it stands for the swell pedal here.
    const float swell = 0.3f * (0.3f + 0.7f * note.velocity);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float vibrato = 1.0f + 0.0017f * Sine(6.6f * t);
        const float step = f * vibrato / kRate;
        float sum = 0;
        for (std::size_t n = 0; n < kRatios.size(); ++n) {
            if (levels[n] > 0) {
                sum += levels[n] * Sine(phases[n]);
                phases[n] = Wrap(phases[n] + step * kRatios[n]);
            }
        }
        if (i < clickFrames) {
            sum += 0.15f * noise.Next() * (1.0f - float(i) / clickFrames);
        }
        const float rotor = 1.0f + 0.08f * Sine(rotorStart + 0.83f * t);
        out[i] = swell * sum * rotor * envelope.Next();
    }
    FadeTail(out);
}

// Free reeds in musette tuning: two reeds a few cents apart that beat against each other.
void Accordion(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float high = f * float(CentsToRatio(7)) / kRate;
    const float low = f * float(CentsToRatio(-7)) / kRate;
    Svf filter;
    filter.Set(std::min(f * 5.0f + 1200.0f, 7000.0f), 0.9);
    Adsr envelope(0.03, 0.1, 0.9, 0.07, note.gate);
    float a = 0, b = 0.37f;
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        filter.Step(0.5f * Pulse(a, high, 0.42f) + 0.6f * Saw(b, low));
        sample = level * filter.Low() * envelope.Next();
        a = Wrap(a + high);
        b = Wrap(b + low);
    }
    FadeTail(out);
}

} // namespace demosongs::sounds
