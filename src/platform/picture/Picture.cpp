/*
 * Keeps a picture's pixels premultiplied and converts at the edges: colours coming in are
 * multiplied by their alpha, colours going out are straightened. Block operations first cut their
 * rectangles with `Box`, so the row loops need no checks per pixel, while scaled or blended
 * painting goes through a `CairoCanvas` on the same memory. Cropping, cloning and resizing build a
 * new transparent picture and fill it with those operations. Disposal sets the size to 0 by 0,
 * which the loops and bounds tests then treat as having no pixels.
 */
#include "platform/picture/Picture.h"

#include "platform/picture/CairoCanvas.h"
#include "platform/picture/Pixel.h"
#include "runtime/ClassInfo.h"

#include <cairo.h>

#include <algorithm>
#include <array>

namespace quorin {
namespace {

const auto kClass = defineClass<Picture>("picture.Picture")
                        .property("width", &Picture::width)
                        .property("height", &Picture::height)
                        .method("dispose", &Picture::dispose);

/// Drops the fraction. Whatever lies far outside any picture is brought near, so that sums cannot overflow.
int toPixels(double length) {
    constexpr double kFar = 1 << 28;
    return toInt(std::clamp(length, -kFar, kFar));
}

/// A rectangle of whole pixels; the right and bottom edges lie outside it.
struct Box {
    // Corner and size are cut separately: x 10.7 with width 5.9 covers columns 10 to 14, although
    // the sum is 16.6.
    static Box of(const Rect& rect) {
        const int left = toPixels(rect.x);
        const int top = toPixels(rect.y);
        return {left, top, left + toPixels(rect.width), top + toPixels(rect.height)};
    }
    Box within(const Picture& picture) const {
        return {std::max(left, 0), std::max(top, 0), std::min(right, picture.width()),
                std::min(bottom, picture.height())};
    }
    Box moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool isEmpty() const { return right <= left || bottom <= top; }

    int left, top, right, bottom;
};

}  // namespace

void Picture::checkSize(int width, int height) {
    // The sides are tested first, so the product is at most 16384 squared and fits an int.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        fail("a picture cannot be {} by {} pixels", width, height);
    }
}

Picture::Picture(int width, int height, uint32_t argb)
    : Object(Freed::AtOnce), width_(width), height_(height) {
    // Comes before the pixels are allocated, since a negative height would turn into a huge count.
    checkSize(width, height);
    pixels_.assign(size_t(width) * height, pixel::premultiplied(argb));
}

Picture::Picture(int width, int height, std::vector<uint32_t> pixels)
    : Object(Freed::AtOnce), width_(width), height_(height), pixels_(std::move(pixels)) {
    checkSize(width, height);
    if (pixels_.size() != size_t(width) * height)
        fail("{} pixels cannot fill {} by {}", pixels_.size(), width, height);
}

uint32_t Picture::pixel(int x, int y) const {
    return x >= 0 && x < width_ && y >= 0 && y < height_ ? pixel::straightened(row(y)[x]) : 0;
}

void Picture::setPixel(int x, int y, uint32_t argb) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) row(y)[x] = pixel::premultiplied(argb);
}

Rect Picture::contentBounds() const {
    // Starts inside out, so the first row with content sets every edge.
    Box box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const uint32_t* const line = row(y);
        int left = 0;
        while (left < width_ && !line[left]) ++left;
        // Also guarantees that the scan from the right meets a visible pixel and stops.
        if (left == width_) continue;
        int right = width_;
        while (!line[right - 1]) --right;
        box = {std::min(box.left, left), std::min(box.top, y), std::max(box.right, right), y + 1};
    }
    return box.isEmpty() ? Rect{} : Rect::fromEdges(box.left, box.top, box.right, box.bottom);
}

Ref<Picture> Picture::cropped(const Rect& area) const {
    const auto copy = make<Picture>(toPixels(area.width), toPixels(area.height));
    copy->copyPixels(*this, area);
    return copy;
}

Ref<Picture> Picture::resized(int width, int height) const {
    const auto copy = make<Picture>(width, height);
    copy->draw(*this, Matrix::scaling(double(width) / width_, double(height) / height_));
    return copy;
}

void Picture::fillRect(const Rect& area, uint32_t argb) {
    const Box box = Box::of(area).within(*this);
    if (box.isEmpty()) return;
    for (int y = box.top; y < box.bottom; ++y) {
        std::fill(row(y) + box.left, row(y) + box.right, pixel::premultiplied(argb));
    }
}

void Picture::copyPixels(const Picture& source, const Rect& area, Point to) {
    if (isDisposed()) return;
    // Rows may overlap, and a row already written would be read again as source. The disposed test
    // comes first because cloning a picture of size 0 throws.
    if (&source == this) return copyPixels(*clone(), area, to);

    const Box from = Box::of(area);
    const int dx = toPixels(to.x) - from.left;
    const int dy = toPixels(to.y) - from.top;
    // Cut to the source, shifted, then cut to this picture, so what the source lacks stays
    // untouched here. An area from x -5, 20 wide, put at x 10 has `dx` 15 and fills columns 15 to
    // 29, not 10 to 29.
    const Box box = from.within(source).moved(dx, dy).within(*this);
    if (box.isEmpty()) return;
    for (int y = box.top; y < box.bottom; ++y) {
        std::copy_n(source.row(y - dy) + (box.left - dx), box.right - box.left, row(y) + box.left);
    }
}

void Picture::draw(const Picture& source, const Matrix& matrix, double alpha, bool smooth) {
    // The negated comparison turns away NaN too.
    if (isDisposed() || source.isDisposed() || !(alpha > 0)) return;
    if (&source == this) return draw(*clone(), matrix, alpha, smooth);

    CairoCanvas canvas(*this);
    if (!canvas.transform(matrix)) return;
    const CairoCanvas brush(const_cast<Picture&>(source));
    cairo_t* const context = canvas.context();
    cairo_set_source_surface(context, brush.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Left to itself, smoothing would blend the edges with the nothing beyond them.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    // The padding above would smear the border pixels over the whole picture, so painting is
    // clipped to the source's rectangle.
    cairo_rectangle(context, 0, 0, source.width(), source.height());
    cairo_clip(context);
    cairo_paint_with_alpha(context, alpha);
}

void Picture::transformColors(std::span<const double, 20> matrix) {
    // Artwork is mostly runs of one colour, so the last answer is worth keeping.
    uint32_t lastIn = 0;
    uint32_t lastOut = 0;
    // 0 is itself a stored pixel, the transparent one, so `lastIn` alone cannot tell that nothing
    // is cached yet.
    bool hasLast = false;
    for (uint32_t& stored : pixels_) {
        if (!hasLast || stored != lastIn) {
            const uint32_t in = pixel::straightened(stored);
            const auto channel = [&](int index) {
                // Five numbers a row; all four rows read the same `in`, so no channel sees
                // another's new value.
                const double* const weights = matrix.data() + index * 5;
                return pixel::toChannel(weights[0] * pixel::red(in) + weights[1] * pixel::green(in) +
                                        weights[2] * pixel::blue(in) + weights[3] * pixel::alpha(in) +
                                        weights[4]);
            };
            lastIn = stored;
            lastOut = pixel::premultiplied(pixel::pack(channel(3), channel(0), channel(1), channel(2)));
            hasLast = true;
        }
        stored = lastOut;
    }
}

void Picture::offsetColors(double red, double green, double blue) {
    // The identity with offsets: a `red` of 20 turns level 100 into 120, and alpha keeps its
    // value.
    transformColors(
        std::array<double, 20>{1, 0, 0, 0, red, 0, 1, 0, 0, green, 0, 0, 1, 0, blue, 0, 0, 0, 1, 0});
}

void Picture::dispose() {
    // A fresh vector gives the memory back, which `clear` would not.
    pixels_ = std::vector<uint32_t>();
    width_ = height_ = 0;
    Object::dispose();
}

}  // namespace quorin
