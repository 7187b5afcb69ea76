/*
 * Holds the data of one grid cell and works out its isometric depth on first request, with NaN
 * meaning not yet computed.
 */
#include "game/tiledmap/TiledObj.h"

#include <cmath>

#include "runtime/ClassInfo.h"
#include "tooles/util/Geometry.h"

namespace quorin {
namespace {

using C = TiledObj;

constexpr double kDepthOfGround = 0.866;
constexpr double kDepthOfHeight = 0.707;

const auto kMembers = defineClass<C, Object>("game.tiledmap.TiledObj")
                          .field("x", &C::x)
                          .field("y", &C::y)
                          .field("size", &C::size)
                          .field("walkable", &C::walkable)
                          .field("costMultiplier", &C::costMultiplier)
                          .property("depth", [](C& self) { return self.depth(); });

// Halves go away from zero here, unlike in the grid's own rounding: with size 10, -25 becomes -30,
// not -20.
double toMultiple(double value, double size) {
    return size > 0 ? std::round(value / size) * size : value;
}

}  // namespace

void TiledObj::construct(double cx, double cy, double cellSize) {
    x = cx;
    y = cy;
    size = cellSize;
}

double TiledObj::depth() {
    if (isNaN(depth_)) computeDepth();
    return depth_;
}

const Point3D& TiledObj::depthPos() {
    if (isNaN(depth_)) computeDepth();
    return depthPos_;
}

// Only the two ground coordinates are rounded to the grid. The result is kept, so a later change
// to `x`, `y` or `size` does not alter the depth.
void TiledObj::computeDepth() {
    const Point3D iso = Util::screenToIso({x, y});
    depthPos_ = {toMultiple(iso.x, size), iso.y, toMultiple(iso.z, size)};
    depth_ = (depthPos_.x + depthPos_.z) * kDepthOfGround - depthPos_.y * kDepthOfHeight;
}

}  // namespace quorin
