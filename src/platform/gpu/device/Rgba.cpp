#include "platform/gpu/device/Rgba.h"

#include "platform/picture/Picture.h"

#include <SDL_surface.h>

#include <algorithm>

namespace quorin {
namespace {

constexpr int kPixelBytes = sizeof(Rgba);

/// From 0xAARRGGBB to the bytes red, green, blue, alpha.
constexpr Rgba swapRedAndBlue(uint32_t argb) {
    return (argb & 0xFF00FF00) | (argb >> 16 & 0xFF) | (argb & 0xFF) << 16;
}

}  // namespace

RgbaPixels toRgba(const Picture& picture, int width, int height) {
    // Every texture that a stage loads passes through here on the game thread: the buffer is filled only
    // where the picture leaves some of it, and a plain loop, which the compiler vectorises, is twice as fast
    // as a general converter.
    RgbaPixels pixels(static_cast<size_t>(width) * height);
    if (picture.width() < width || picture.height() < height) std::ranges::fill(pixels, 0);
    if (picture.pixels().empty()) return pixels;
    const int columns = std::min(width, picture.width());
    for (int y = 0; y < std::min(height, picture.height()); ++y) {
        std::transform(picture.row(y), picture.row(y) + columns, pixels.data() + size_t(y) * width,
                       swapRedAndBlue);
    }
    return pixels;
}

Ref<Picture> toPicture(std::span<const Rgba> pixels, int width, int height, bool opaque) {
    const auto picture = make<Picture>(width, height);
    SDL_ConvertPixels(width, height, opaque ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_ABGR8888,
                      pixels.data(), width * kPixelBytes, SDL_PIXELFORMAT_ARGB8888, picture->pixels().data(),
                      width * kPixelBytes);
    return picture;
}

}  // namespace quorin
