#include "platform/geometry/Rect.h"

#include <algorithm>

namespace quorin {

Rect Rect::around(std::span<const Point> points) {
    if (points.empty()) return {};

    Point low = points.front();
    Point high = low;
    for (const Point point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return fromEdges(low.x, low.y, high.x, high.y);
}

Rect Rect::intersection(const Rect& other) const {
    if (isEmpty() || other.isEmpty() || std::isnan(x + y) || std::isnan(other.x + other.y)) return {};

    const Rect shared = fromEdges(std::max(x, other.x), std::max(y, other.y),
                                  std::min(right(), other.right()), std::min(bottom(), other.bottom()));
    return shared.isEmpty() ? Rect{} : shared;
}

Rect Rect::united(const Rect& other) const {
    return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                     std::max(bottom(), other.bottom()));
}

}  // namespace quorin
