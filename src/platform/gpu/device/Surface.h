#pragma once

#include "platform/geometry/Rect.h"
#include "platform/gpu/device/Rgba.h"

#include <span>

namespace quorin {

class Device;

/// The OpenGL objects behind a surface; 0 for one that has not been needed.
struct SurfaceNames {
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned stencil = 0;
};

/// Pixels on the GPU that can be both drawn from and drawn into. The first row is the top one.
class Surface {
public:
    /// The pixels are undefined at first. Throws when the GPU has no room for them.
    Surface(Device& device, int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }
    size_t bytes() const { return sizeof(Rgba) * width_ * height_; }
    unsigned texture() const { return names_.texture; }

    void write(std::span<const Rgba> pixels);
    /// The picture at the top-left corner, and transparent pixels where it does not reach.
    void write(const Picture& picture);
    /// See `toPicture` for `opaque`.
    Ref<Picture> read(bool opaque);
    void clear(Rgba color) { clear(color, bounds()); }
    void clear(Rgba color, const Rect& part);
    void clearStencil(const Rect& part);
    /// `source` has the same size.
    void copy(Surface& source);
    /// Copies it to the window's own buffer.
    void show();

    /// Makes it what OpenGL draws into, within `part` only.
    void bind(const Rect& part);

private:
    unsigned framebuffer();

    Device& device_;
    int width_;
    int height_;
    SurfaceNames names_;
};

}  // namespace quorin
