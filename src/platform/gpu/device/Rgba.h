#pragma once

#include "platform/picture/Pixel.h"
#include "runtime/Ref.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace quorin {

class Picture;

/// A premultiplied pixel as the GPU takes it: the bytes red, green, blue and alpha.
using Rgba = uint32_t;
static_assert(std::endian::native == std::endian::little);

/// `color` is 0xRRGGBB. An alpha outside 0 to 1 is taken as the nearer end, and NaN as 0.
constexpr Rgba toRgba(uint32_t color, double alpha) {
    const Rgba opaque = pixel::kOpaque | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
    return alpha >= 1 ? opaque : pixel::faded(opaque, pixel::toChannel(alpha * 255));
}

/// Makes new elements without filling them, for buffers that are written whole straight away.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};
using RgbaPixels = std::vector<Rgba, UnfilledAllocator<Rgba>>;

/// The picture's pixels in rows of `width`, cut off or filled up with transparent ones.
RgbaPixels toRgba(const Picture& picture, int width, int height);
/// The same for `rows` rows from `firstRow` on, into `out`.
void toRgba(const Picture& picture, int width, int firstRow, int rows, Rgba* out);
/// With `opaque` the colours are taken as they are and the alpha is dropped, as a monitor does.
Ref<Picture> toPicture(std::span<const Rgba> pixels, int width, int height, bool opaque);

}  // namespace quorin
