#pragma once

#include "platform/picture/Pixel.h"

#include <bit>
#include <cstdint>

namespace quorin {

/// A premultiplied pixel as the GPU takes it: the bytes red, green, blue and alpha.
using Rgba = uint32_t;
static_assert(std::endian::native == std::endian::little);

/// From a picture's 0xAARRGGBB to `Rgba`, and back.
constexpr uint32_t swapRedAndBlue(uint32_t color) {
    return (color & 0xFF00FF00) | (color >> 16 & 0xFF) | (color & 0xFF) << 16;
}

/// `color` is 0xRRGGBB. An alpha outside 0 to 1 is taken as the nearer end, and NaN as 0.
constexpr Rgba toRgba(uint32_t color, double alpha) {
    const uint32_t opaque = swapRedAndBlue(color) | pixel::kOpaque;
    return alpha >= 1 ? opaque : pixel::faded(opaque, pixel::toChannel(alpha * 255));
}

}  // namespace quorin
