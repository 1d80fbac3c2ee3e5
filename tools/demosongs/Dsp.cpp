#include "Dsp.h"

#include <algorithm>
#include <array>

namespace demosongs::dsp {

namespace {

struct SineTable {
    std::array<float, kSineTableSize + 2> values{};
    SineTable() {
        for (int i = 0; i <= kSineTableSize + 1; ++i) {
            values[std::size_t(i)] = float(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        }
    }
};

// Must stand before kSineTable, which points into it: globals of one file are initialised in
// order.
const SineTable gSineTable;

} // namespace

const float* const kSineTable = gSineTable.values.data();

double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double CentsToRatio(double cents) {
    return std::pow(2.0, cents / 1200.0);
}

void Svf::Set(double cutoffHz, double q) {
    const double limited = std::min(cutoffHz, kRate * 0.45);
    const double g = std::tan(std::numbers::pi * limited / kRate);
    mK = float(1.0 / q);
    mA1 = float(1.0 / (1.0 + g * (g + mK)));
    mA2 = float(g) * mA1;
    mA3 = float(g) * mA2;
}

// Each time counts as at least one frame, so a zero attack reaches full level at the first next().
// exp(-6.9) is about 0.001: the release time is that of a fall by 60 dB.
Adsr::Adsr(double attack, double decay, double sustain, double release, double gate)
    : mAttackStep(1.0 / std::max(1.0, attack * kRate)),
      mDecayFactor(std::exp(-4.0 / std::max(1.0, decay * kRate))), mSustain(sustain),
      mReleaseFactor(std::exp(-6.9 / std::max(1.0, release * kRate))),
      mGateFrames(long(gate * kRate)) {}

float Adsr::Next() {
    if (mFrame++ >= mGateFrames) {
        mLevel *= mReleaseFactor;
    } else if (mAttacking) {
        mLevel += mAttackStep;
        if (mLevel >= 1.0) {
            mLevel = 1.0;
            mAttacking = false;
        }
    } else {
        mLevel = mSustain + (mLevel - mSustain) * mDecayFactor;
    }
    return float(mLevel);
}

} // namespace demosongs::dsp
