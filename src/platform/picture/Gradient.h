#pragma once

#include "platform/geometry/Matrix.h"

#include <cstdint>
#include <vector>

namespace quorin {

class Value;

/// A run of colours to fill a figure with.
///
/// It is defined on a square of side `kSide` around the origin, which `matrix` places: a linear one runs
/// from the square's left edge to its right edge, a radial one from its centre to the circle inside it.
struct Gradient {
    /// The designer tool's unit, in which the matrices of clip data are written.
    static constexpr double kSide = 1638.4;

    enum class Shape { Linear, Radial };
    /// What lies beyond the ends: the end colours, or the run again, mirrored or as it is.
    enum class Spread { Pad, Reflect, Repeat };

    struct Stop {
        uint32_t color = 0;
        double alpha = 1;
        /// Where along the run, from 0 to 255.
        double ratio = 0;
    };

    /// The matrix that fits the gradient to `area`, turned by `rotation` radians about its centre.
    static Matrix box(const Rect& area, double rotation = 0);
    /// Reads a gradient fill of clip data: `type`, `colors`, `alphas`, `ratios`, `matrix`, `spreadMethod`,
    /// `interpolationMethod` and `focalPointRatio`.
    static Gradient fromRecord(const Value& record);

    Shape shape = Shape::Linear;
    std::vector<Stop> stops;
    Matrix matrix;
    Spread spread = Spread::Pad;
    /// Mixes neighbouring stops by their amounts of light instead of by their numbers.
    bool mixesLight = false;
    /// Moves the centre of a radial gradient towards the left (-1) or the right (1) of its circle.
    double focalPoint = 0;
};

}  // namespace quorin
