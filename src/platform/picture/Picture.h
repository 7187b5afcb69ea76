#pragma once

#include "platform/geometry/Matrix.h"
#include "runtime/Object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

/// Pixels in main memory: what files decode to, text is rasterised into and textures are made from.
///
/// They are stored as premultiplied 0xAARRGGBB, row after row from the top with no gaps. A parameter
/// named `argb` is a straight colour. Rectangles are cut to whole pixels and to the picture.
class Picture final : public Object {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxPixels = 8192 * 8192;

    /// Throws for a size that is empty or beyond the limits.
    Picture(int width, int height, uint32_t argb = 0);
    /// Takes premultiplied pixels, `width` times `height` of them.
    Picture(int width, int height, std::vector<uint32_t> pixels);
    /// Throws for a size that is empty or beyond the limits.
    static void checkSize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }

    std::span<uint32_t> pixels() { return pixels_; }
    std::span<const uint32_t> pixels() const { return pixels_; }
    uint32_t* row(int y) { return pixels_.data() + size_t(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * width_; }

    /// The straight colour of a pixel; transparent outside the picture.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    /// The smallest rectangle around the pixels that are not transparent; all zero when there are none.
    Rect contentBounds() const;

    Ref<Picture> clone() const { return cropped(rect()); }
    /// A copy of `area`, transparent where that leaves the picture. Throws for an empty one.
    Ref<Picture> cropped(const Rect& area) const;
    /// A smoothed copy of another size.
    Ref<Picture> resized(int width, int height) const;

    /// These two replace what is there, alpha and all.
    void fillRect(const Rect& area, uint32_t argb);
    void copyPixels(const Picture& source, const Rect& area, Point to = {});
    /// Lays `source`, placed by `matrix`, over what is there.
    void draw(const Picture& source, const Matrix& matrix = {}, double alpha = 1, bool smooth = true);

    /// Sends every straight colour through a matrix of four rows (red, green, blue, alpha), each with
    /// the weights of those four channels and an offset in levels of 0 to 255.
    void transformColors(std::span<const double, 20> matrix);
    /// Adds to the straight colours, in levels of 0 to 255.
    void offsetColors(double red, double green, double blue);

    /// Frees the pixels now, for a picture that others may still refer to. It then has the size 0 by 0.
    void dispose() override;

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace quorin
