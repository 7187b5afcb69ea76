#pragma once

#include <cmath>

namespace quorin {

class Value;
template <class T>
struct ValueTraits;

/// A position or an offset in the plane. The y axis points down.
struct Point {
    double x = 0;
    double y = 0;

    /// The point at `length` from the origin, `angle` radians clockwise from the x axis.
    static Point polar(double length, double angle) {
        return {length * std::cos(angle), length * std::sin(angle)};
    }

    double length() const { return std::sqrt(x * x + y * y); }
    double angle() const { return std::atan2(y, x); }
    double distanceTo(Point other) const { return (other - *this).length(); }

    /// The same direction at another length. The origin has no direction and stays where it is.
    Point withLength(double wanted) const {
        const double now = length();
        return now > 0 ? *this * (wanted / now) : *this;
    }

    constexpr double dot(Point other) const { return x * other.x + y * other.y; }
    /// Positive when `other` lies clockwise of this vector on screen.
    constexpr double cross(Point other) const { return x * other.y - y * other.x; }
    /// This point at share 0, `other` at share 1.
    constexpr Point towards(Point other, double share) const { return *this + (other - *this) * share; }

    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }
    constexpr bool operator==(const Point&) const = default;
};

/// Travels as a record of `x` and `y`, and is read from anything that has those members.
template <>
struct ValueTraits<Point> {
    static Value to(const Point& point);
    static Point from(const Value& value);
};

}  // namespace quorin
