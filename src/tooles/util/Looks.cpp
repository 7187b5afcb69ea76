/*
 * Translates colour texts, blend-mode keys, filter records and particle records into what the
 * display code works with. The functions stand apart from one another, save that addBlendMode is
 * getBlendMode with its result dropped. Both may add to the registry in BlendMode, so a pair
 * parsed once is found by name afterwards. Scripts reach most of them through the table of static
 * members.
 */
#include "tooles/util/Looks.h"

#include <algorithm>
#include <array>

#include "platform/picture/RasterFilter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

/// Light, friction, life, delay, count and rotation: the fields of a particle record that are no lengths.
constexpr std::array<std::string_view, 12> kUnscaledParticleFields = {
    "lightScale", "fmin", "fmax", "lmax", "lmin",    "maxdelay",
    "mindelay",   "num",  "rmax", "rmin", "rmaxadd", "rminadd",
};

// Scripts have no optional, so a NaN colour reaches them as null.
Value colorToRecord(double color) {
    const auto rgb = colorToRGB(color);
    return rgb ? Value::record({{"r", rgb->r}, {"g", rgb->g}, {"b", rgb->b}}) : nullptr;
}

const auto kMembers =
    defineStatics("tooles.Util")
        .staticFunction("formatColor", formatColor)
        .staticFunction("RGBToColor", RGBToColor)
        .staticFunction("colorToRGB", colorToRecord)
        .staticFunction("getBlendMode", [](std::string_view key) { return getBlendMode(key).name(); })
        .staticFunction("addBlendMode", addBlendMode)
        .staticFunction("formatParticleObjNum", formatParticleObjNum);

}  // namespace

double formatColor(const Value& text) {
    if (text.isAbsent()) return kWhite;
    std::string digits = text::trim(text.toText());
    if (digits.starts_with('#')) digits.erase(0, 1);
    // The prefix makes plain digits read as hexadecimal: "#100000" becomes "0x100000", not a
    // hundred thousand.
    return toNumber(digits.starts_with("0x") ? digits : "0x" + digits);
}

uint32_t RGBToColor(double r, double g, double b) {
    // 255, 128, 0 gives 0xFF8000. Nothing masks the channels, so each must lie from 0 to 255; a
    // blue of 256 would set the lowest bit of green.
    return toUint(r) << 16 | toUint(g) << 8 | toUint(b);
}

std::optional<RGB> colorToRGB(double color) {
    if (isNaN(color)) return std::nullopt;
    const int bits = toInt(color);
    // The masks drop what lies above the low 24 bits, such as an alpha channel.
    return RGB{bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF};
}

BlendMode getBlendMode(std::string_view key) {
    // The registry comes first, so a registered key is never split at its underscore.
    if (const auto known = BlendMode::find(key)) return *known;

    const auto source = blendFactorNamed(text::piece(key, "_", 0));
    const auto destination = blendFactorNamed(text::piece(key, "_", 1));
    return source && destination ? BlendMode::add(key, {*source, *destination}) : BlendMode::NORMAL;
}

void addBlendMode(std::string_view key) {
    getBlendMode(key);
}

std::vector<Ref<RasterFilter>> getFilterArr(const Value& records) {
    RasterFilters filters;
    // Walks backwards, so the last record's filter comes first in the result.
    for (int i = records.size() - 1; i >= 0; --i) {
        const Value record = records[i];
        const auto filter = RasterFilter::create(record.opt("name").view());
        if (!filter) continue;

        for (const Entry& field : record.entries()) {
            if (!filter->hasMember(field.key)) continue;
            const double number = field.value.toNumber();
            // A text such as "4" is set as the number 4, and one that is no number is set as it
            // stands. A failing setter costs this one property, not the filter.
            guardQuietly([&] { filter->setMember(field.key, isNaN(number) ? field.value : number); });
        }
        filters.push_back(filter);
    }
    return filters;
}

void formatParticleObjNum(const Value& o, double scale) {
    scale = givenOr(scale, powerScale);
    for (const auto& [key, value] : o.entries()) {
        // Numbers written as texts are left alone too. At scale 2 a numeric "speed" of 30 becomes
        // 60, while "num" stays 30. A second call would scale the same record again.
        if (!value.isNumber() || std::ranges::count(kUnscaledParticleFields, key.view()) > 0) continue;
        o.set(key, value.toNumber() * scale);
    }
}

}  // namespace quorin::Util
