#pragma once

#include <cstdio>

namespace bench {

// The goals one benchmark guards. Each is printed on a line of its own, with its figure and
// PASS or FAIL ("goal<TAB>what: figure, at most limit<TAB>PASS"); the benchmark exits with
// exitCode(), which is 1 when a goal was missed, so that scripts/bench.sh can sum them up.
class Goals {
public:
    // The figure meets the goal when it is at most the limit.
    bool atMost(const char* what, double figure, double limit, const char* unit) {
        const bool pass = figure <= limit;
        std::printf("goal\t%s: %.2f %s, at most %.2f %s\t%s\n", what, figure, unit, limit, unit,
                    pass ? "PASS" : "FAIL");
        return note(pass);
    }
    // A goal that is not a figure (the songs found, a length).
    bool holds(const char* what, bool pass) {
        std::printf("goal\t%s\t%s\n", what, pass ? "PASS" : "FAIL");
        return note(pass);
    }

    int exitCode() const { return m_missed == 0 ? 0 : 1; }

private:
    bool note(bool pass) {
        m_missed += pass ? 0 : 1;
        std::fflush(stdout);
        return pass;
    }

    int m_missed = 0;
};

} // namespace bench
