#pragma once

#include "movie/display/ZSprite.h"

namespace quorin {

/// Holds the middle piece of a 3-slice: above its own size the piece is stretched, and below it cut off.
class ResizeUISprite : public ZSprite {
public:
    /// Takes the position of `d`, on top of its parent's other children, and `d` inside.
    void construct(const Ref<DisplayObject>& d);

    /// The size that was set last.
    double width() const override { return size_.x; }
    double height() const override { return size_.y; }
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setColor(uint32_t color) override;

private:
    Ref<DisplayObject> d_;
    Point srcSize_;
    Point size_;
};

}  // namespace quorin
