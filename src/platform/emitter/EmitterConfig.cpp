/*
 * Turns an emitter element into settings, and from those settings picks random values and blends
 * looks. parse reads the root's attributes first and then the child elements in document order,
 * which matters because a look inherits from the one before it. The numbers pass through numberIn,
 * which turns down what is missing, not finite or out of bounds, and parse rethrows such an error
 * with the element's name in front. lookAt relies on what parse leaves behind: at least one look,
 * sorted by share of life.
 */
#include "platform/emitter/EmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/HexColor.h"
#include "runtime/Random.h"
#include "runtime/codec/Xml.h"

namespace quorin {
namespace {

constexpr double kHighestRate = 100'000;
constexpr double kDegree = toRadians(1);

double numberIn(const Xml& element, std::string_view name, double fallback, double lowest = -kInfinity,
                double highest = kInfinity) {
    const double number = element.hasAttribute(name) ? element.number(name) : fallback;
    // A NaN fallback marks the attribute as required. A NaN that came from the attribute's own
    // text passes on to the next check, which quotes that text.
    if (isNaN(number) && !element.hasAttribute(name)) fail("{} is missing", name);
    if (!std::isfinite(number) || number < lowest || number > highest) {
        fail("{} cannot be \"{}\"", name, element.attribute(name));
    }
    return number;
}

// The bounds apply to the numbers as written, before the unit. A lone min of 2 gives the range 2
// to 2, and since min is the lower bound for max, a range cannot run backwards.
EmitterConfig::Range rangeIn(const Xml& element, double unit = 1, double lowest = -kInfinity) {
    const double min = numberIn(element, "min", kNaN, lowest);
    return {min * unit, numberIn(element, "max", min, min) * unit};
}

/// A registered mode, or two factors joined by "_".
BlendMode blendModeNamed(const std::string& name) {
    if (const auto known = BlendMode::find(name)) return *known;

    // The first "_" divides the name, so a second one would belong to the latter factor.
    const size_t joint = name.find('_');
    if (joint == std::string::npos) fail("there is no blend mode \"{}\"", name);
    return BlendMode::add(name, name.substr(0, joint), name.substr(joint + 1));
}

/// What a look leaves out stays as in the one before.
EmitterConfig::Look lookIn(const Xml& element, const EmitterConfig::Look& previous) {
    // The previous "at" is both the fallback and the lower bound, which keeps the looks sorted for
    // lookAt. Two looks may share one "at".
    return {numberIn(element, "at", previous.at, previous.at, 1), numberIn(element, "size", previous.size, 0),
            element.hasAttribute("color") ? parseHexColor(element.attribute("color")) : previous.color,
            numberIn(element, "alpha", previous.alpha, 0, 1)};
}

void readRoot(EmitterConfig& config, const Xml& root) {
    if (root.name() != "emitter") fail("expected <emitter>");
    config.rate = numberIn(root, "rate", kNaN, 0, kHighestRate);
    config.limit = toInt(numberIn(root, "limit", config.limit, 1, EmitterConfig::kMostParticles));
    config.facesMotion = root.attribute("facesMotion") == "true";
    if (root.hasAttribute("blend")) config.blendMode = blendModeNamed(root.attribute("blend"));
}

void readSetting(EmitterConfig& config, const Xml& element) {
    const std::string& name = element.name();
    if (name == "area") {
        config.area = {numberIn(element, "width", 0, 0), numberIn(element, "height", 0, 0)};
    } else if (name == "direction") {
        config.angle = numberIn(element, "angle", 0) * kDegree;
        config.spread = numberIn(element, "spread", 0, 0) * kDegree;
    } else if (name == "gravity") {
        config.gravity = {numberIn(element, "x", 0), numberIn(element, "y", 0)};
    } else if (name == "life") {
        config.life = rangeIn(element, 1, 0);
    } else if (name == "speed") {
        config.speed = rangeIn(element);
    } else if (name == "scale") {
        config.scale = rangeIn(element, 1, 0);
    } else if (name == "rotation") {
        config.rotation = rangeIn(element, kDegree);
    } else if (name == "spin") {
        config.spin = rangeIn(element, kDegree);
    } else if (name == "look") {
        config.looks.push_back(
            lookIn(element, config.looks.empty() ? EmitterConfig::Look() : config.looks.back()));
    } else {
        fail("there is no such setting");
    }
}

uint32_t blendColors(uint32_t from, uint32_t to, double share) {
    uint32_t color = 0;
    for (const int shift : {0, 8, 16}) {
        // Adding 0.5 rounds to the nearest step: halfway from 0 to 255 is 127.5, which becomes
        // 128. With a share from 0 to 1 a channel stays within its 8 bits and cannot spill into
        // the next.
        color |= toUint(std::lerp(from >> shift & 0xFF, to >> shift & 0xFF, share) + 0.5) << shift;
    }
    return color;
}

}  // namespace

double EmitterConfig::Range::pick() const {
    // A fixed value takes no number from Random.
    return min == max ? min : std::lerp(min, max, Random::next());
}

EmitterConfig EmitterConfig::parse(const Xml& xml) {
    EmitterConfig config;
    const auto read = [&](const Xml& element, auto step) {
        try {
            step(config, element);
        } catch (const Error& error) {
            fail("emitter: <{}>: {}", element.name(), error.what());
        }
    };
    read(xml, readRoot);
    for (const auto& element : xml.elements()) read(*element, readSetting);
    // lookAt takes the front or back look without checking for an empty list.
    if (config.looks.empty()) config.looks.emplace_back();
    return config;
}

EmitterConfig::Look EmitterConfig::lookAt(double share) const {
    // Finds the first look that is strictly later than the share. Where two looks have the same
    // "at", the later one therefore holds from that point on.
    const auto next =
        std::find_if(looks.begin(), looks.end(), [&](const Look& look) { return look.at > share; });
    if (next == looks.begin()) return looks.front();
    if (next == looks.end()) return looks.back();

    const Look& last = next[-1];
    // Here last.at <= share < next->at, so the divisor is above zero. Between looks at 0.2 and
    // 0.6, a share of 0.3 is a quarter of the way, and sizes 16 and 32 give 20.
    const double way = (share - last.at) / (next->at - last.at);
    return {share, std::lerp(last.size, next->size, way), blendColors(last.color, next->color, way),
            std::lerp(last.alpha, next->alpha, way)};
}

}  // namespace quorin
