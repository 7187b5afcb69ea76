#pragma once

#include "platform/gpu/filters/Filter.h"

#include <cstdint>

namespace quorin {

/// A soft halo of one colour around the display's outline.
class GlowFilter : public Filter {
public:
    explicit GlowFilter(uint32_t color = 0xFFFF00, double alpha = 1, double blur = 1)
        : color(color), alpha(alpha), blur(blur) {}

    uint32_t color;
    double alpha;
    /// The standard deviation of its blur.
    double blur;
    /// Above 1 the halo stays dense for longer before it fades.
    double strength = 1;
    /// It lies on the display, inside the outline, instead of behind it.
    bool inner = false;

    bool hasEffect() const override { return Filter::hasEffect() && alpha > 0 && strength > 0; }
    Point reach() const override;
    Layer apply(const FilterJob& job, Layer input) override;

protected:
    /// How far the halo lies from the display.
    virtual Point offset() const { return {}; }
};

}  // namespace quorin
