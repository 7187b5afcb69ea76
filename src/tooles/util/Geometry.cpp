/*
 * Plain angle and projection arithmetic without state; angles are in radians, and screenToIso
 * undoes isoToScreen only where the height is 0.
 */
#include "tooles/util/Geometry.h"

#include "runtime/ClassInfo.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("getDist", getDist)
                          .staticFunction("rotationPoint", rotationPoint, {{}, {}, Point()})
                          .staticFunction("formatRotation", formatRotation);

}  // namespace

Point rotationPoint(double angle, Point p, Point c) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return Point{p.x * cos - p.y * sin, p.y * cos + p.x * sin} + c;
}

double formatRotation(double r) {
    // fmod keeps the sign of r, so a quarter turn backwards needs a full turn added to become
    // three quarters.
    const double rest = std::fmod(r, PI2);
    return rest < 0 ? rest + PI2 : rest;
}

Point isoToScreen(const Point3D& pos) {
    return {pos.x - pos.z, pos.y * Y_CORRECT + (pos.x + pos.z) / 2};
}

Point3D screenToIso(Point point) {
    // The ground point (10, 0, 4) projects to (6, 7), and 7 + 3 and 7 - 3 give back 10 and 4.
    return {point.y + point.x / 2, 0, point.y - point.x / 2};
}

}  // namespace quorin::Util
