#pragma once

#include <string>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "runtime/Value.h"

namespace quorin::pack {

/// What one layer shows on one frame. With neither `libName` nor `extras`, nothing.
struct Cel {
    std::string libName;
    Matrix matrix;
    double alpha = 1;
    /// The further keys of its item, or nothing. Frames that look alike share the record.
    Value extras;
};

/// A layer, frame by frame.
using Track = std::vector<Cel>;

/// The layer's keyframe items: a run that stands still or changes evenly becomes one.
Value itemsOf(const Track& track);

/// Scaled, skewed, turned (both in degrees) and then moved.
Matrix placement(Point at, Point scale, double turn, double skew = 0);

}  // namespace quorin::pack
