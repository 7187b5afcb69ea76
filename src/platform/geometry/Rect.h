#pragma once

#include "platform/geometry/Point.h"

#include <array>
#include <span>

namespace quorin {

/// An upright rectangle, given by its top-left corner and its size.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr Rect fromEdges(double left, double top, double right, double bottom) {
        return {left, top, right - left, bottom - top};
    }
    /// The smallest rectangle that holds all the points; all zero when there are none.
    static Rect around(std::span<const Point> points);

    constexpr double left() const { return x; }
    constexpr double top() const { return y; }
    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr Point topLeft() const { return {x, y}; }
    constexpr Point bottomRight() const { return {right(), bottom()}; }
    constexpr Point center() const { return {x + width / 2, y + height / 2}; }
    /// Clockwise from the top-left corner.
    constexpr std::array<Point, 4> corners() const {
        return {{{x, y}, {right(), y}, {right(), bottom()}, {x, bottom()}}};
    }

    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }
    /// The top and left edges are inside, the bottom and right ones are not.
    constexpr bool contains(Point point) const {
        return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
    }
    constexpr bool containsRect(const Rect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    /// Rectangles that only touch do not intersect.
    bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

    /// The shared area; all zero when there is none.
    Rect intersection(const Rect& other) const;
    /// The smallest rectangle that holds both. One without area still counts with its position.
    Rect united(const Rect& other) const;
    constexpr Rect moved(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    /// Grown by `dx` on the left and on the right, and by `dy` at the top and at the bottom.
    constexpr Rect inflated(double dx, double dy) const {
        return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
    }

    constexpr bool operator==(const Rect&) const = default;
};

/// Travels as a record of `x`, `y`, `width` and `height`.
template <>
struct ValueTraits<Rect> {
    static Value to(const Rect& rect);
    static Rect from(const Value& value);
};

}  // namespace quorin
