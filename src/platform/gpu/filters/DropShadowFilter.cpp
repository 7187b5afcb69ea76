/*
 * Turns a glow into a shadow by supplying an offset from distance and angle.
 */
#include "platform/gpu/filters/DropShadowFilter.h"

#include "runtime/ClassInfo.h"

#include <cmath>

namespace quorin {
namespace {

const auto kClass =
    defineClass<DropShadowFilter, GlowFilter>("platform.filters.DropShadowFilter")
        .constructor<double, double, uint32_t, double, double>({4, DropShadowFilter::kDownRight, 0, 0.5, 1})
        .field("distance", &DropShadowFilter::distance)
        .field("angle", &DropShadowFilter::angle);

}  // namespace

// The defaults give about 2.83 right and 2.83 down; a setting that is not finite gives no offset.
Point DropShadowFilter::offset() const {
    return std::isfinite(distance + angle) ? Point::polar(distance, angle) : Point{};
}

}  // namespace quorin
