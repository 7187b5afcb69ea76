#pragma once

#include <algorithm>
#include <ctime>
#include <limits>

namespace quorin::bench {

/// The least CPU time, in seconds, that each side of a comparison took.
struct Duel {
    double ratio() const { return ours / yardstick; }

    double ours = std::numeric_limits<double>::infinity();
    double yardstick = std::numeric_limits<double>::infinity();
};

/// What `work` returns is freed after the clock has stopped.
template <class Work>
double cpuSecondsOf(Work& work) {
    const std::clock_t start = std::clock();
    [[maybe_unused]] const auto result = work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

/// The sides take turns and only the best round of each counts, so that a busy machine treats them alike.
/// `prepare` runs before each turn, off the clock.
template <class Ours, class Yardstick>
Duel duel(
    int rounds, Ours ours, Yardstick yardstick, void (*prepare)() = [] {}) {
    Duel best;
    while (rounds-- > 0) {
        prepare();
        best.ours = std::min(best.ours, cpuSecondsOf(ours));
        prepare();
        best.yardstick = std::min(best.yardstick, cpuSecondsOf(yardstick));
    }
    return best;
}

}  // namespace quorin::bench
