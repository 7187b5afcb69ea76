// The cost of reading a 20-key record by a literal key, as a multiple of a look-up in a std::unordered_map
// of std::string to double whose keys carry their hash, computed once before the loop, as a literal key's
// is computed once by the compiler. Both sides still compare the characters of the key that they find.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Duel.h"
#include "runtime/Value.h"

using namespace quorin;

namespace {

constexpr Key kKeys[] = {"id",    "name",  "model",   "hp",       "maxHp",     "atk",        "def",
                         "speed", "group", "quality", "lv",       "frameTime", "totalFrame", "libName",
                         "x",     "y",     "类型",    "攻击距离", "blendMode", "areaObject"};
constexpr int kPasses = 20000;
constexpr int kRounds = 100;

/// A key of the yardstick's map, with its hash.
struct HashedKey {
    explicit HashedKey(std::string key) : text(std::move(key)), hash(std::hash<std::string>()(text)) {}
    bool operator==(const HashedKey& other) const { return text == other.text; }

    std::string text;
    size_t hash;
};

struct StoredHash {
    size_t operator()(const HashedKey& key) const { return key.hash; }
};

/// Spelled out key by key, so that each is a constant where it is used, as a literal is. Each side is a
/// function of its own, so that how the compiler fits one into `main` cannot slow the other.
template <class Read, size_t... indices>
[[gnu::noinline]] double readAll(Read read, std::index_sequence<indices...>) {
    double sum = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        sum += (read(std::integral_constant<size_t, indices>()) + ...);
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    return sum;
}

}  // namespace

int main() {
    const Value record = Value::record();
    std::unordered_map<HashedKey, double, StoredHash> map;
    std::vector<HashedKey> hashedKeys;
    for (const Key key : kKeys) {
        record.set(key, key.size());
        map.emplace(HashedKey(key.str()), key.size());
        hashedKeys.emplace_back(key.str());
    }

    constexpr auto kAll = std::make_index_sequence<std::size(kKeys)>();
    const auto times = bench::duel(
        kRounds, [&] { return readAll([&](auto index) { return record[kKeys[index]].toNumber(); }, kAll); },
        [&] { return readAll([&](auto index) { return map.find(hashedKeys[index])->second; }, kAll); });

    const double toNanoseconds = 1e9 / (kPasses * std::size(kKeys));
    fmt::print("record {:.2f} ns, map {:.2f} ns\n", times.ours * toNanoseconds,
               times.yardstick * toNanoseconds);
    fmt::print("record {:.2f}\n", times.ratio());
}
