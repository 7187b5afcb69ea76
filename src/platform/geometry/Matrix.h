#pragma once

#include "platform/geometry/Rect.h"

namespace quorin {

/// An affine transformation of the plane: (x, y) becomes (a·x + c·y + tx, b·x + d·y + ty).
///
/// Chains read in the order in which they act: `child.then(parent)`, `Matrix{}.scaled(2, 2).translated(5,
/// 0)`.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static constexpr Matrix translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static constexpr Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise on screen, in radians.
    static Matrix rotation(double angle);
    /// Turns the y axis by `skewX` and the x axis by `skewY`; equal angles make a rotation.
    static Matrix skewing(double skewX, double skewY);

    /// This transformation followed by `next`.
    [[nodiscard]] constexpr Matrix then(const Matrix& next) const {
        return {a * next.a + b * next.c,
                a * next.b + b * next.d,
                c * next.a + d * next.c,
                c * next.b + d * next.d,
                tx * next.a + ty * next.c + next.tx,
                tx * next.b + ty * next.d + next.ty};
    }
    [[nodiscard]] constexpr Matrix translated(double dx, double dy) const {
        return {a, b, c, d, tx + dx, ty + dy};
    }
    [[nodiscard]] constexpr Matrix scaled(double sx, double sy) const {
        return {a * sx, b * sy, c * sx, d * sy, tx * sx, ty * sy};
    }
    [[nodiscard]] Matrix rotated(double angle) const { return then(rotation(angle)); }
    /// The way back. A matrix that flattens the plane has none: only its translation is then undone,
    /// so that the result stays finite.
    [[nodiscard]] Matrix inverted() const;

    constexpr double determinant() const { return a * d - b * c; }
    bool isInvertible() const { return std::isnormal(determinant()); }

    constexpr Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Transforms an offset, which the translation does not affect.
    constexpr Point transformVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// The upright rectangle around the transformed one.
    Rect transformRect(const Rect& rect) const;

    constexpr bool operator==(const Matrix&) const = default;
};

/// Travels as a record of its six numbers; one that is missing reads as that of the identity.
template <>
struct ValueTraits<Matrix> {
    static Value to(const Matrix& matrix);
    static Matrix from(const Value& value);
};

}  // namespace quorin
