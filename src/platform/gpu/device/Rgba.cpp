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
    RgbaPixels pixels(static_cast<size_t>(width) * height);
    toRgba(picture, width, 0, height, pixels.data());
    return pixels;
}

void toRgba(const Picture& picture, int width, int firstRow, int rows, Rgba* out) {
    // Every texture that a stage loads passes through here on the game thread: the buffer is filled only
    // where the picture leaves some of it, and a plain loop, which the compiler vectorises, is twice as fast
    // as a general converter.
    const int columns = picture.pixels().empty() ? 0 : std::min(width, picture.width());
    for (int y = firstRow; y < firstRow + rows; ++y) {
        Rgba* const line = out + static_cast<size_t>(y - firstRow) * width;
        const int converted = y < picture.height() ? columns : 0;
        if (converted > 0) std::transform(picture.row(y), picture.row(y) + converted, line, swapRedAndBlue);
        std::fill(line + converted, line + width, 0);
    }
}

Ref<Picture> toPicture(std::span<const Rgba> pixels, int width, int height, bool opaque) {
    const auto picture = make<Picture>(width, height);
    SDL_ConvertPixels(width, height, opaque ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_ABGR8888,
                      pixels.data(), width * kPixelBytes, SDL_PIXELFORMAT_ARGB8888, picture->pixels().data(),
                      width * kPixelBytes);
    return picture;
}

}  // namespace quorin
