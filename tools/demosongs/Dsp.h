#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

// Small signal-processing parts the sounds are built from. Everything runs at one rate.
namespace demosongs::dsp {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

double MidiToHz(double midi);
double CentsToRatio(double cents);

// Keeps a phase in [0, 1) (cheaper than std::floor, which is a library call here).
inline float Wrap(float phase) {
    const float fraction = phase - float(int(phase));
    return fraction < 0.0f ? fraction + 1.0f : fraction;
}

// Sine of a phase counted in cycles, from a table: the sounds need millions, cheaply.
constexpr int kSineTableSize = 4096;
// kSineTableSize + 2 entries: the last two repeat the first, so that a phase rounded up to
// exactly 1 still finds its neighbour.
extern const float* const kSineTable;

inline float Sine(float cycles) {
    const float position = Wrap(cycles) * float(kSineTableSize);
    const int index = int(position);
    const float fraction = position - float(index);
    const float a = kSineTable[index];
    return a + (kSineTable[index + 1] - a) * fraction;
}

// Band-limited step correction for sawtooth and pulse waves.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

inline float Saw(float phase, float dt) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
}

// Centred on zero whatever the width: an off-centre pulse would carry a DC offset.
inline float Pulse(float phase, float dt, float width) {
    const float value = phase < width ? 1.0f : -1.0f;
    return value + PolyBlep(phase, dt) - PolyBlep(Wrap(phase + 1.0f - width), dt) -
           (2.0f * width - 1.0f);
}

// kWhite noise in [-1, 1), repeatable from its seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return float(mState >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t mState;
};

// Two-pole state-variable filter (trapezoidal integration, stable under fast cutoff changes).
class Svf {
public:
    void Set(double cutoffHz, double q);
    void Step(float in) {
        const float v3 = in - mIc2;
        const float v1 = mA1 * mIc1 + mA2 * v3;
        const float v2 = mIc2 + mA2 * mIc1 + mA3 * v3;
        mIc1 = 2.0f * v1 - mIc1;
        mIc2 = 2.0f * v2 - mIc2;
        mLow = v2;
        mBand = v1;
        mHigh = in - mK * v1 - v2;
    }
    float Low() const { return mLow; }
    float Band() const { return mBand; }
    float High() const { return mHigh; }

private:
    float mA1 = 0, mA2 = 0, mA3 = 0, mK = 1;
    float mIc1 = 0, mIc2 = 0;
    float mLow = 0, mBand = 0, mHigh = 0;
};

// One-pole low-pass: Coefficient 0 passes everything, near 1 smooths hard.
class OnePole {
public:
    explicit OnePole(float coefficient = 0.0f) : mA(coefficient) {}
    float Step(float in) { return mY = in + mA * (mY - in); }

private:
    float mA;
    float mY = 0;
};

// Removes a steady offset (a high-pass near 20 Hz).
class DcBlocker {
public:
    float Step(float in) {
        mOut = in - mIn + 0.99715f * mOut;
        mIn = in;
        return mOut;
    }

private:
    float mIn = 0, mOut = 0;
};

// Attack (linear), decay (exponential towards the sustain level), release (exponential, from
// wherever the level is when the gate closes). Times in seconds.
class Adsr {
public:
    Adsr(double attack, double decay, double sustain, double release, double gate);
    float Next();

private:
    double mAttackStep;
    double mDecayFactor;
    double mSustain;
    double mReleaseFactor;
    long mGateFrames;
    long mFrame = 0;
    double mLevel = 0;
    bool mAttacking = true;
};

// Exponential decay per frame so that the level falls to 1/e in Seconds.
inline float DecayFactor(double seconds) {
    return float(std::exp(-1.0 / (seconds * kRate)));
}

} // namespace demosongs::dsp
