#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gpu/BlendMode.h"
#include "runtime/Value.h"

namespace quorin {

class RasterFilter;

/// The channels of a colour, each from 0 to 255.
struct RGB {
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const RGB&) const = default;
};

}  // namespace quorin

/// Colours, blend modes, filters and particles, as designer data writes them.
namespace quorin::Util {

/// Hexadecimal digits, with or without "#" or "0x" before them. An absent value is white; what is no colour
/// is NaN.
double formatColor(const Value& text);
/// The same, ready for a display: what is no colour is black.
inline uint32_t toColor(const Value& text) {
    return toUint(formatColor(text));
}
/// Drops the channels' fractions.
uint32_t RGBToColor(double r, double g, double b);
/// None for NaN.
std::optional<RGB> colorToRGB(double color);

/// The mode of that name, or of a pair of factors such as "destinationColor_one", which is registered on its
/// first use. Anything else gives the normal mode.
BlendMode getBlendMode(std::string_view key);
/// Only registers the pair, for those who go on to set it by name.
void addBlendMode(std::string_view key);

/// The filters of a text, from records {name, and the filter's properties}, the last record's first. Records
/// and properties that make no sense are passed over.
std::vector<Ref<RasterFilter>> getFilterArr(const Value& records);

/// Multiplies the lengths and speeds in a particle record by `scale`, in place. NaN means `powerScale`.
void formatParticleObjNum(const Value& o, double scale = kNaN);

}  // namespace quorin::Util
