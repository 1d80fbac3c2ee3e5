/*
 * Hands out pseudo-random numbers from one generator shared through random(). Randomize seeds it
 * from two clocks, while a fixed Seed makes the sequence repeatable.
 */
#include "app/host/Random.h"

#include "app/host/Interaction.h"
#include "app/host/Rounding.h"

#include <chrono>

namespace host {

double Random::Rnd() {
    double value = m_uniform(m_engine);
    return value < 1.0 ? value : 0.0; // some libraries can return the upper bound
}

void Random::Randomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(static_cast<std::uint64_t>(now) ^
         static_cast<std::uint64_t>(interaction().secondsSinceMidnight() * 1000.0));
}

void Random::Seed(std::uint64_t seed) {
    m_engine.seed(seed);
    // Drops anything the distribution kept from earlier draws, which could otherwise alter the
    // sequence.
    m_uniform.reset();
}

int Random::Index(int range) {
    return RoundToInt(Rnd() * range);
}

Random& random() {
    static Random generator;
    return generator;
}

} // namespace host
