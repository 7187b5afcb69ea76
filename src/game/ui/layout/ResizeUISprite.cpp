/*
 * Wraps a display object in a sprite that takes its place, then answers a new length by stretching
 * the object above its original size or clipping it below.
 */
#include "game/ui/layout/ResizeUISprite.h"

namespace quorin {

void ResizeUISprite::construct(const Ref<DisplayObject>& d) {
    d_ = d;
    size_ = srcSize_ = {d_->width(), d_->height()};
    if (const auto parent = d_->parent()) parent->addChild(this);
    addChild(d_);
    // The position is copied before it is zeroed, so that the piece stays where it was within the
    // parent.
    setPosition(d_->position());
    d_->setPosition(0, 0);
}

void ResizeUISprite::setWidth(double width) {
    size_.x = width;
    d_->setWidth(std::max(width, srcSize_.x));
    setClipRect(width < srcSize_.x ? std::optional(Rect{0, 0, width, srcSize_.y}) : std::nullopt);
}

void ResizeUISprite::setHeight(double height) {
    size_.y = height;
    d_->setHeight(std::max(height, srcSize_.y));
    setClipRect(height < srcSize_.y ? std::optional(Rect{0, 0, srcSize_.x, height}) : std::nullopt);
}

void ResizeUISprite::setColor(uint32_t color) {
    for (const auto& child : children()) child->setColor(color);
}

}  // namespace quorin
