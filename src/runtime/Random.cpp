#include "runtime/Random.h"

#include <random>

#include "runtime/Number.h"

namespace quorin::Random {
namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 engine;
    return engine;
}

}  // namespace

void seed(uint64_t seed) {
    engine().seed(seed);
}

double next() {
    // Not a standard distribution, whose results differ from one library to the next.
    constexpr int kSpareBits = 64 - std::numeric_limits<double>::digits;
    return static_cast<double>(engine()() >> kSpareBits) * 0x1p-53;
}

int below(int count) {
    return count > 0 ? toInt(next() * count) : 0;
}

}  // namespace quorin::Random
