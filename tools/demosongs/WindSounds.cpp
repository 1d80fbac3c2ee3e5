#include "Dsp.h"
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

// Held sounds: winds, brass, bowed strings, the pad, the soft bass and the square lead.
namespace demosongs::sounds {

using namespace dsp;

namespace {

// Vibrato that sets in after Delay and grows over Rise, as players do on a held note.
class Vibrato {
public:
    Vibrato(double hz, double cents, double delay, double rise, std::uint32_t seed)
        : mStep(float(hz / kRate)), mDepth(float(CentsToRatio(cents) - 1.0)),
          mDelay(std::size_t(delay * kRate)),
          mRise(std::max<std::size_t>(1, std::size_t(rise * kRate))),
          mPhase(float(seed % 1000) / 1000.0f) {}

    // The factor on the pitch for the next frame.
    float Next() {
        const std::size_t frame = mFrame++;
        mPhase = Wrap(mPhase + mStep);
        if (frame < mDelay) {
            return 1.0f;
        }
        const float depth = mDepth * std::min(1.0f, float(frame - mDelay) / float(mRise));
        return 1.0f + depth * Sine(mPhase);
    }

private:
    float mStep;
    float mDepth;
    std::size_t mDelay;
    std::size_t mRise;
    float mPhase;
    std::size_t mFrame = 0;
};

} // namespace

// A nearly pure tone with a little second and third harmonic, breath noise around it, a
// chiff at the start and a delayed vibrato.
void Flute(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float v = note.velocity;
    Vibrato vibrato(5.0, 9.0, 0.22, 0.35, note.seed);
    Noise noise(note.seed);
    Svf breath;
    breath.Set(std::min(f * 2.0f, 8000.0f), 2.0);
    Svf chiffFilter;
    chiffFilter.Set(3000.0, 0.7);
    Adsr envelope(0.045, 0.1, 0.92, 0.1, note.gate);
    const float chiffDecay = DecayFactor(0.03);
    const float second = 0.08f + 0.1f * v;
    float chiff = 0.25f, phase = 0;
    const float level = 0.55f + 0.45f * v;
    for (float& sample : out) {
        const float bend = vibrato.Next();
        const float n = noise.Next();
        breath.Step(n);
        chiffFilter.Step(n);
        const float tone = Sine(phase) + second * Sine(2.0f * phase) + 0.04f * Sine(3.0f * phase);
        const float tremolo = 1.0f + 4.0f * (bend - 1.0f);
        sample = level * envelope.Next() *
                 (tremolo * tone + 0.05f * breath.Band() + chiff * chiffFilter.High());
        phase = Wrap(phase + f * bend / kRate);
        chiff *= chiffDecay;
    }
    FadeTail(out);
}

// Two sawtooths a few cents apart through a low-pass that opens with the attack; the pitch
// scoops up into the note and a vibrato comes in late.
void Brass(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    const float v = note.velocity;
    Vibrato vibrato(5.5, 7.0, 0.3, 0.3, note.seed);
    Adsr envelope(0.03, 0.25, 0.8, 0.09, note.gate);
    Svf filter;
    const float detune = float(CentsToRatio(4));
    const float scoopDecay = DecayFactor(0.025);
    float scoopCents = -30.0f;
    float a = 0, b = 0.5f;
    const float level = 0.5f + 0.5f * v;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        if (i % 16 == 0) {
            const float open = 1.0f - std::exp(-t / 0.04f);
            const float settle = 0.75f + 0.25f * std::exp(-t / 0.3f);
            filter.Set(std::min(9000.0f, f * (1.5f + (2.5f + 3.0f * v) * open) * settle), 0.9);
        }
        // A few cents are as good as linear: 2^(c/1200) ~ 1 + c ln 2 / 1200.
        const float scoop = 1.0f + scoopCents * 0.000577623f;
        scoopCents *= scoopDecay;
        const float step = f * scoop * vibrato.Next() / kRate;
        filter.Step(Saw(a, step) + 0.6f * Saw(b, step * detune));
        out[i] = level * filter.Low() * envelope.Next();
        a = Wrap(a + step);
        b = Wrap(b + step * detune);
    }
    FadeTail(out);
}

// A narrow pulse, darkened, with the nasal formant of a double reed.
void Bassoon(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    Vibrato vibrato(4.8, 5.0, 0.3, 0.3, note.seed);
    Adsr envelope(0.02, 0.08, 0.85, 0.06, note.gate);
    Svf body;
    body.Set(std::min(f * 4.5f, 3000.0f), 0.8);
    Svf formant;
    formant.Set(480.0, 2.5);
    float phase = 0;
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        const float step = f * vibrato.Next() / kRate;
        const float reed = Pulse(phase, step, 0.28f);
        body.Step(reed);
        formant.Step(reed);
        sample = level * envelope.Next() * (0.8f * body.Low() + 0.5f * formant.Band());
        phase = Wrap(phase + step);
    }
    FadeTail(out);
}

// A square wave with its edges rounded off by a low-pass, and a little vibrato.
void SquareLead(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    Vibrato vibrato(5.8, 10.0, 0.18, 0.25, note.seed);
    Adsr envelope(0.01, 0.15, 0.7, 0.1, note.gate);
    Svf filter;
    filter.Set(std::min(f * 3.5f + 600.0f, 5000.0f), 0.8);
    float phase = 0;
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        const float step = f * vibrato.Next() / kRate;
        filter.Step(Pulse(phase, step, 0.5f));
        sample = level * envelope.Next() * filter.Low();
        phase = Wrap(phase + step);
    }
    FadeTail(out);
}

// Three detuned sawtooths with a bowed attack and vibrato: a small string section.
void Strings(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    Vibrato vibrato(5.3, 9.0, 0.12, 0.3, note.seed);
    Adsr envelope(0.08, 0.3, 0.85, 0.3, note.gate);
    Svf filter;
    filter.Set(std::min(f * 7.0f + 1000.0f, 9000.0f), 0.7);
    const std::array<float, 3> detune = {float(CentsToRatio(-7)), 1.0f, float(CentsToRatio(7))};
    std::array<float, 3> phases = {0.0f, 0.33f, 0.71f};
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        const float step = f * vibrato.Next() / kRate;
        float sum = 0;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            sum += Saw(phases[k], step * detune[k]);
            phases[k] = Wrap(phases[k] + step * detune[k]);
        }
        filter.Step(sum);
        sample = level * envelope.Next() * filter.Low();
    }
    FadeTail(out);
}

// Soft, slow strings under the tune.
void Pad(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    Adsr envelope(0.25, 0.5, 0.8, 0.6, note.gate);
    Svf filter;
    filter.Set(std::min(f * 2.5f + 500.0f, 3500.0f), 0.6);
    const float up = f * float(CentsToRatio(9)) / kRate;
    const float down = f * float(CentsToRatio(-9)) / kRate;
    float a = 0, b = 0.5f;
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        filter.Step(Saw(a, up) + Saw(b, down));
        sample = level * envelope.Next() * filter.Low();
        a = Wrap(a + up);
        b = Wrap(b + down);
    }
    FadeTail(out);
}

// A round electric-style bass: fundamental, some second and third harmonic, a short pluck.
void SoftBass(const PlayedNote& note, std::span<float> out) {
    const float f = float(note.hz);
    Adsr envelope(0.006, 0.01, 1.0, 0.09, note.gate);
    const float pluckDecay = DecayFactor(0.15);
    const float bodyDecay = DecayFactor(3.0);
    const float transientDecay = DecayFactor(0.03);
    float phase = 0, pluck = 0.35f, body = 0.65f, transient = 0.2f * note.velocity;
    const float level = 0.5f + 0.5f * note.velocity;
    for (float& sample : out) {
        const float tone = Sine(phase) + 0.3f * Sine(2.0f * phase) + 0.1f * Sine(3.0f * phase);
        sample = level * envelope.Next() * ((body + pluck) * tone + transient * Sine(4.0f * phase));
        phase = Wrap(phase + f / kRate);
        pluck *= pluckDecay;
        body *= bodyDecay;
        transient *= transientDecay;
    }
    FadeTail(out);
}

} // namespace demosongs::sounds
