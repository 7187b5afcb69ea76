#pragma once

#include <algorithm>
#include <cstdint>

/// Arithmetic on 0xAARRGGBB pixels. "Straight" ones hold their colour as a designer writes it;
/// premultiplied ones, which pictures store, hold it already multiplied by their alpha.
namespace quorin::pixel {

inline constexpr uint32_t kOpaque = 0xFF000000;

constexpr uint32_t alpha(uint32_t pixel) {
    return pixel >> 24;
}
constexpr uint32_t red(uint32_t pixel) {
    return pixel >> 16 & 0xFF;
}
constexpr uint32_t green(uint32_t pixel) {
    return pixel >> 8 & 0xFF;
}
constexpr uint32_t blue(uint32_t pixel) {
    return pixel & 0xFF;
}
constexpr uint32_t pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

/// The nearest of 0 to 255; NaN gives 0.
constexpr uint32_t toChannel(double level) {
    return level >= 255 ? 255 : level > 0 ? static_cast<uint32_t>(level + 0.5) : 0;
}

/// All four channels times `share` / 255, rounded.
constexpr uint32_t faded(uint32_t pixel, uint32_t share) {
    const uint32_t even = (pixel & 0x00FF00FF) * share + 0x00800080;
    const uint32_t odd = (pixel >> 8 & 0x00FF00FF) * share + 0x00800080;
    return ((even + (even >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF) |
           ((odd + (odd >> 8 & 0x00FF00FF)) & 0xFF00FF00);
}

constexpr uint32_t premultiplied(uint32_t straight) {
    return straight >= kOpaque ? straight : faded(straight | kOpaque, straight >> 24);
}

constexpr uint32_t straightened(uint32_t pixel) {
    const uint32_t a = alpha(pixel);
    if (a == 255) return pixel;
    if (a == 0) return 0;
    const auto restored = [a](uint32_t channel) { return std::min(255u, (channel * 255 + a / 2) / a); };
    return pack(a, restored(red(pixel)), restored(green(pixel)), restored(blue(pixel)));
}

/// One premultiplied pixel laid on another.
constexpr uint32_t over(uint32_t top, uint32_t bottom) {
    return top + faded(bottom, 255 - (top >> 24));
}

}  // namespace quorin::pixel
