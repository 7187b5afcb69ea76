#pragma once

#include <string>

namespace quorin {

/// A two-dimensional vector for steering. Angles are radians.
struct Vector2D {
    double x = 0;
    double y = 0;

    Vector2D clone() const { return *this; }
    Vector2D add(const Vector2D& other) const { return {x + other.x, y + other.y}; }
    Vector2D subtract(const Vector2D& other) const { return {x - other.x, y - other.y}; }
    Vector2D multiply(double factor) const { return {x * factor, y * factor}; }
    Vector2D divide(double divisor) const { return {x / divisor, y / divisor}; }
    /// At right angles: (-y, x).
    Vector2D perp() const { return {-y, x}; }

    // These change the vector and give it back.
    Vector2D& zero();
    /// A zero vector becomes (1, 0).
    Vector2D& nomalize();
    /// No longer than `max`, in the same direction.
    Vector2D& truncate(double max);
    Vector2D& reverse();

    double length() const;
    /// Keeps the angle.
    void setLength(double length);
    double lengthSQ() const { return x * x + y * y; }
    double angle() const;
    /// Keeps the length.
    void setAngle(double angle);

    bool isZero() const { return x == 0 && y == 0; }
    bool isNormalized() const { return length() == 1; }
    double dotProd(const Vector2D& other) const { return x * other.x + y * other.y; }
    /// -1 when `other` lies clockwise of this one, else +1.
    int sign(const Vector2D& other) const { return perp().dotProd(other) < 0 ? -1 : 1; }
    double dist(const Vector2D& other) const;
    double distSQ(const Vector2D& other) const;
    bool equals(const Vector2D& other) const { return x == other.x && y == other.y; }

    static double angleBetween(const Vector2D& v1, const Vector2D& v2);
    std::string toString() const;
};

}  // namespace quorin
