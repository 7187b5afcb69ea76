#include "platform/gpu/device/Rgba.h"

#include "platform/picture/Picture.h"

#include <SDL_surface.h>

#include <algorithm>

namespace quorin {
namespace {

constexpr int kPixelBytes = sizeof(Rgba);

}  // namespace

std::vector<Rgba> toRgba(const Picture& picture, int width, int height) {
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    if (picture.pixels().empty()) return pixels;
    SDL_ConvertPixels(std::min(width, picture.width()), std::min(height, picture.height()),
                      SDL_PIXELFORMAT_ARGB8888, picture.pixels().data(), picture.width() * kPixelBytes,
                      SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * kPixelBytes);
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
