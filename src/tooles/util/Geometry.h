#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Number.h"
#include "tooles/Point3D.h"

namespace quorin::Util {

inline constexpr double PI2 = 2 * kPi;

inline double getDist(double x1, double y1, double x2, double y2) {
    return Point{x1, y1}.distanceTo({x2, y2});
}
/// `p` turned about the origin by `angle` radians, and then shifted by `c`.
Point rotationPoint(double angle, Point p, Point c = {});
/// The same angle from 0 up to a full turn.
double formatRotation(double r);

/// The isometric projection of the world map, and its inverse for points on the ground.
Point isoToScreen(const Point3D& pos);
Point3D screenToIso(Point point);

}  // namespace quorin::Util
