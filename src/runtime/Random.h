#pragma once

#include <cstdint>
#include <utility>

/// The game's one source of chance. The same seed and the same input give the same game.
namespace quorin::Random {

/// Until this is called, the seed is a fixed one.
void seed(uint64_t seed);
/// Uniform in [0, 1).
double next();
/// Uniform among 0 to `count` - 1; 0 when `count` is not positive.
int below(int count);

/// Gives every order the same chance.
template <class Items>
void shuffle(Items& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[below(i + 1)]);
}

}  // namespace quorin::Random
