#include "platform/gpu/BlendMode.h"

#include "runtime/Error.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>

namespace quorin {
namespace {

/// In the order of `BlendFactor`.
constexpr std::array<std::string_view, 10> kFactorNames = {
    "zero",
    "one",
    "sourceColor",
    "oneMinusSourceColor",
    "sourceAlpha",
    "oneMinusSourceAlpha",
    "destinationColor",
    "oneMinusDestinationColor",
    "destinationAlpha",
    "oneMinusDestinationAlpha",
};

struct Entry {
    std::string name;
    BlendFactors factors;
};

/// A deque, so that the names that were handed out stay where they are.
std::deque<Entry>& registry() {
    using enum BlendFactor;
    // In the order of the constants of `BlendMode`.
    static std::deque<Entry> entries = {
        {"auto", {one, oneMinusSourceAlpha}},
        {"none", {one, zero}},
        {"normal", {one, oneMinusSourceAlpha}},
        {"add", {one, one}},
        {"multiply", {destinationColor, oneMinusSourceAlpha}},
        {"screen", {one, oneMinusSourceColor}},
        {"erase", {zero, oneMinusSourceAlpha}},
        {"mask", {zero, sourceAlpha}},
    };
    return entries;
}

BlendFactor requireFactor(std::string_view name) {
    const auto factor = blendFactorNamed(name);
    if (!factor) fail("\"{}\" is not a blend factor", name);
    return *factor;
}

}  // namespace

std::optional<BlendFactor> blendFactorNamed(std::string_view name) {
    const auto found = std::ranges::find(kFactorNames, name);
    if (found == kFactorNames.end()) return std::nullopt;
    return static_cast<BlendFactor>(found - kFactorNames.begin());
}

std::optional<BlendMode> BlendMode::find(std::string_view name) {
    const auto found = std::ranges::find(registry(), name, &Entry::name);
    if (found == registry().end()) return std::nullopt;
    return BlendMode(static_cast<uint32_t>(found - registry().begin()));
}

BlendMode BlendMode::named(std::string_view name) {
    const auto mode = find(name);
    if (!mode) fail("there is no blend mode \"{}\"", name);
    return *mode;
}

BlendMode BlendMode::add(std::string_view name, BlendFactors factors) {
    if (const auto taken = find(name)) return *taken;
    registry().push_back({std::string(name), factors});
    return BlendMode(static_cast<uint32_t>(registry().size() - 1));
}

BlendMode BlendMode::add(std::string_view name, std::string_view source, std::string_view destination) {
    return add(name, {requireFactor(source), requireFactor(destination)});
}

std::string_view BlendMode::name() const {
    return registry()[index_].name;
}

BlendFactors BlendMode::factors() const {
    return registry()[index_].factors;
}

}  // namespace quorin
