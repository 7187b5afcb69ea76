#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin {

/// What a colour is multiplied by before the new and the old colour of a pixel are added.
enum class BlendFactor : uint8_t {
    zero,
    one,
    sourceColor,
    oneMinusSourceColor,
    sourceAlpha,
    oneMinusSourceAlpha,
    destinationColor,
    oneMinusDestinationColor,
    destinationAlpha,
    oneMinusDestinationAlpha,
};

/// The factor whose name in designer data is `name`; the names are those of the enumerators.
std::optional<BlendFactor> blendFactorNamed(std::string_view name);

/// The colour written is source × `source` + destination × `destination`, on premultiplied colours.
struct BlendFactors {
    BlendFactor source = BlendFactor::one;
    BlendFactor destination = BlendFactor::oneMinusSourceAlpha;

    bool operator==(const BlendFactors&) const = default;
};

/// An entry of the blend-mode registry: a pair of factors under a name. It is as cheap as an int.
class BlendMode {
public:
    /// "auto": whatever the parent is drawn with.
    static const BlendMode AUTO;
    /// "none": replaces what is there, alpha and all. The fastest for opaque pictures.
    static const BlendMode NONE;
    static const BlendMode NORMAL;
    static const BlendMode ADD;
    static const BlendMode MULTIPLY;
    static const BlendMode SCREEN;
    /// "erase": removes what is there as far as the source is opaque.
    static const BlendMode ERASE;
    /// "mask": keeps what is there as far as the source is opaque.
    static const BlendMode MASK;

    /// The same as `AUTO`.
    constexpr BlendMode() = default;

    static std::optional<BlendMode> find(std::string_view name);
    /// Throws when no mode has that name.
    static BlendMode named(std::string_view name);

    /// Registers a mode for the rest of the run. A name that is taken keeps the mode it has.
    static BlendMode add(std::string_view name, BlendFactors factors);
    /// The same from factor names; throws, and registers nothing, when one of them is not a factor.
    static BlendMode add(std::string_view name, std::string_view source, std::string_view destination);

    std::string_view name() const;
    BlendFactors factors() const;

    constexpr bool operator==(const BlendMode&) const = default;

private:
    constexpr explicit BlendMode(uint32_t index) : index_(index) {}

    uint32_t index_ = 0;
};

inline constexpr BlendMode BlendMode::AUTO{0};
inline constexpr BlendMode BlendMode::NONE{1};
inline constexpr BlendMode BlendMode::NORMAL{2};
inline constexpr BlendMode BlendMode::ADD{3};
inline constexpr BlendMode BlendMode::MULTIPLY{4};
inline constexpr BlendMode BlendMode::SCREEN{5};
inline constexpr BlendMode BlendMode::ERASE{6};
inline constexpr BlendMode BlendMode::MASK{7};

}  // namespace quorin
