#pragma once

#include "platform/geometry/Rect.h"
#include "runtime/Object.h"

#include <cstdint>
#include <optional>

namespace quorin {

class Picture;
class RootTexture;

/// A picture that can be drawn: either a `RootTexture`, which holds pixels, or a `SubTexture`, which
/// shows a region of another texture.
///
/// Sizes are in points: pixels divided by `scale()`. Making a texture does not start the GPU, and
/// drawing one that was disposed draws nothing.
class Texture : public Object {
public:
    /// These copy what they are given, and throw when the size is empty or there is no room for it.
    static Ref<Texture> fromPicture(const Picture& picture, double scale = 1);
    static Ref<Texture> fromColor(double width, double height, uint32_t color = 0xFFFFFF, double alpha = 1);

    /// The size of the pixels that it has.
    double width() const { return width_; }
    double height() const { return height_; }
    /// Pixels to a point.
    double scale() const { return scale_; }

    /// For a picture whose empty margins were trimmed: the untrimmed picture, seen from the top-left
    /// corner of what was kept (so x and y are not positive).
    const std::optional<Rect>& frame() const { return frame_; }
    /// The size at which it is shown, margins included.
    double frameWidth() const { return frame_ ? frame_->width : width_; }
    double frameHeight() const { return frame_ ? frame_->height : height_; }

    /// The texture that holds the pixels; itself, unless it is a sub-texture.
    virtual RootTexture& root() = 0;
    /// The share of `root()` that it shows, from 0 to 1 on both axes.
    const Rect& rootShare() const { return rootShare_; }
    /// Turns a position given as a share of this texture into a share of `root()`.
    Point toRootShare(Point share) const {
        return {rootShare_.x + share.x * rootShare_.width, rootShare_.y + share.y * rootShare_.height};
    }

    /// Reads its pixels back, without the margins of a frame. Slow: for screenshots and tools.
    Ref<Picture> toPicture();

protected:
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    std::optional<Rect> frame_;
    Rect rootShare_{0, 0, 1, 1};
};

}  // namespace quorin
