#pragma once

#include <string_view>

/// The engine's own blend modes, which data names like the built-in ones.
namespace quorin::ZBlendMode {

inline constexpr std::string_view OVERLAY = "overlay";
inline constexpr std::string_view OVERLAY2 = "overlay2";
inline constexpr std::string_view INVERT_MASK = "invert_mask";
inline constexpr std::string_view BELOW_COLOR = "below_color";
/// "Aida", being hit: the world's brief wash of colour.
inline constexpr std::string_view Z_AIDA = "z_aida";
inline constexpr std::string_view Z_LIGHT = "Z_LIGHT";

/// Makes them known to `BlendMode`. Later calls do nothing.
void registerAll();

}  // namespace quorin::ZBlendMode
