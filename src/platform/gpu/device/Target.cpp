/*
 * Converts rectangles between a target's points and its surface's pixels by shifting and scaling
 * between area and viewport. An area without width or height has no usable density.
 */
#include "platform/gpu/device/Target.h"

#include "platform/gpu/device/Surface.h"

#include <cmath>

namespace quorin {

Target Target::whole(Surface& surface, const Rect& area) {
    return {.surface = &surface, .viewport = surface.bounds(), .area = area, .clip = surface.bounds()};
}

Rect Target::toPixels(const Rect& points) const {
    const Point scale = density();
    return {viewport.x + (points.x - area.x) * scale.x, viewport.y + (points.y - area.y) * scale.y,
            points.width * scale.x, points.height * scale.y};
}

Rect Target::toPoints(const Rect& pixels) const {
    const Point scale = density();
    return {area.x + (pixels.x - viewport.x) / scale.x, area.y + (pixels.y - viewport.y) / scale.y,
            pixels.width / scale.x, pixels.height / scale.y};
}

Rect Target::snapOutwards(const Rect& points) const {
    if (points.isEmpty()) return {};
    // An edge that lies on a pixel's edge but for rounding stays there.
    constexpr double kSlack = 1e-3;
    const Rect pixels = toPixels(points);
    // At two pixels to a point, 10.2 to 20.0002 becomes pixels 20.4 to 40.0004, then 20 to 40, and
    // returns as points 10 to 20. Without the slack the right edge would take in pixel 41.
    return toPoints(Rect::fromEdges(std::floor(pixels.left() + kSlack), std::floor(pixels.top() + kSlack),
                                    std::ceil(pixels.right() - kSlack), std::ceil(pixels.bottom() - kSlack)));
}

}  // namespace quorin
