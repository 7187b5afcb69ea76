#pragma once

#include <cstdint>

#include "platform/geometry/Matrix.h"

namespace quorin {

/// Where a bone stands in its parent's space.
struct BonePose {
    /// Scales, then turns, then moves.
    Matrix matrix() const;

    double x = 0;
    double y = 0;
    /// Degrees, clockwise.
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
};

/// How a slot draws its attachment. The colour levels run from 0 to 1.
struct SlotLook {
    /// The tint as 0xRRGGBB.
    uint32_t color() const;

    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;
    /// Slots are drawn from the lowest order to the highest.
    double order = 0;
};

}  // namespace quorin
