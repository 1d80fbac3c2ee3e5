#include "host/Random.h"

#include "host/Interaction.h"
#include "host/Rounding.h"

namespace host {

double Random::Rnd() {
    double value = mUniform(mEngine);
    return value < 1.0 ? value : 0.0; // some libraries can return the upper bound
}

void Random::Randomize() {
    // Seeded from the clock only (through the seam), so a test that holds the clock still gets
    // the same draws; the count keeps two seedings within one clock tick apart.
    const double seconds = CurrentInteraction().SecondsSinceMidnight();
    Seed(static_cast<std::uint64_t>(seconds * 1000000.0) * 0x9E3779B97F4A7C15ull + ++mSeedings);
}

void Random::Seed(std::uint64_t seed) {
    mEngine.seed(seed);
    mUniform.reset();
}

int Random::Index(int range) {
    return RoundToInt(Rnd() * range);
}

Random& SharedRandom() {
    static Random generator;
    return generator;
}

} // namespace host
