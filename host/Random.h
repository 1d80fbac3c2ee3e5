#pragma once

#include <cstdint>
#include <random>

namespace host {

// Uniform numbers in [0, 1). The program seeds from the clock before each set of draws; a test
// seeds with a fixed number and gets the same draws every run.
class Random {
public:
    double Rnd();
    void Randomize(); // seed from the clock
    void Seed(std::uint64_t seed);
    // An index drawn as Rnd() x Range, rounded to the nearest integer, halves to even.
    int Index(int range);

private:
    std::mt19937_64 mEngine{0x5157u};
    std::uniform_real_distribution<double> mUniform{0.0, 1.0};
    std::uint64_t mSeedings = 0;
};

// The program's one generator.
Random& SharedRandom();

inline double Rnd() {
    return SharedRandom().Rnd();
}
inline void Randomize() {
    SharedRandom().Randomize();
}

} // namespace host
