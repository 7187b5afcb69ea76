/*
 * Resolves a region to a share of the root once, at construction, even when the parent is itself a
 * sub-texture.
 */
#include "platform/gpu/SubTexture.h"

#include <cmath>

namespace quorin {

void SubTexture::construct(const Ref<Texture>& parent, std::optional<Rect> region, std::optional<Rect> frame,
                           double scaleModifier) {
    if (!(std::isfinite(scaleModifier) && scaleModifier > 0)) scaleModifier = 1;

    parent_ = parent;
    root_ = &parent->root();
    region_ = region.value_or(Rect{0, 0, parent->width(), parent->height()});
    frame_ = frame;
    width_ = region_.width / scaleModifier;
    height_ = region_.height / scaleModifier;
    scale_ = parent->scale() * scaleModifier;

    // If the parent shows the root's right half, x = 64 of its 256 points is share 0.25, which
    // becomes 0.5 + 0.25 * 0.5 = 0.625 of the root.
    const auto toRootShare = [&](Point point) {
        return parent->toRootShare({point.x / parent->width(), point.y / parent->height()});
    };
    const Point first = toRootShare(region_.topLeft());
    const Point last = toRootShare(region_.bottomRight());
    rootShare_ = Rect::fromEdges(first.x, first.y, last.x, last.y);
}

}  // namespace quorin
