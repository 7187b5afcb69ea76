#pragma once

#include "platform/geometry/Matrix.h"

#include <optional>

namespace quorin {

/// A position in space: x to the right, y down, z away from the viewer.
struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr bool operator==(const Vector3&) const = default;
};

/// A projective transformation of space, acting on columns (x, y, z, 1).
struct Matrix3D {
    /// By row, then by column.
    std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    /// The plane transformation, leaving z alone.
    static Matrix3D from(const Matrix& flat);
    static Matrix3D translation(double dx, double dy, double dz);
    static Matrix3D scaling(double sx, double sy, double sz);
    static Matrix3D rotationX(double angle);
    static Matrix3D rotationY(double angle);
    static Matrix3D rotationZ(double angle);
    /// What an eye at `camera` (negative z) sees of space on the plane z = 0, which itself stays in place.
    static Matrix3D perspective(Vector3 camera);

    /// This transformation followed by `next`.
    [[nodiscard]] Matrix3D then(const Matrix3D& next) const;

    Vector3 transformPoint(Vector3 point) const;
    /// Where a point of the plane z = 0 appears.
    Point project(Point point) const;
    /// The point of the plane z = 0 that appears at `seen`; none when that plane is seen edge-on.
    std::optional<Point> unproject(Point seen) const;

    bool operator==(const Matrix3D&) const = default;
};

}  // namespace quorin
