#pragma once

#include <cmath>

namespace host {

// Every conversion to whole pixels or indices rounds to the nearest integer, halves to the
// even neighbour, whatever the floating-point rounding mode is.
inline long long RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double rest = value - down;
    long long result = static_cast<long long>(down);
    if (rest > 0.5 || (rest == 0.5 && (result % 2 != 0))) {
        ++result;
    }
    return result;
}

inline int RoundToInt(double value) {
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace host
