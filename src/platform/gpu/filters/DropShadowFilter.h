#pragma once

#include "platform/gpu/filters/GlowFilter.h"

namespace quorin {

/// A shadow: a halo that lies off to one side.
class DropShadowFilter : public GlowFilter {
public:
    static constexpr double kDownRight = 0.785;

    explicit DropShadowFilter(double distance = 4, double angle = kDownRight, uint32_t color = 0,
                              double alpha = 0.5, double blur = 1)
        : GlowFilter(color, alpha, blur), distance(distance), angle(angle) {}

    double distance;
    /// In radians, clockwise from the x axis.
    double angle;

protected:
    Point offset() const override;
};

}  // namespace quorin
