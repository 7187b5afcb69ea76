#pragma once

#include "platform/gpu/filters/Filter.h"

namespace quorin {

/// A Gaussian blur.
class BlurFilter : public Filter {
public:
    explicit BlurFilter(double blurX = 1, double blurY = 1) : blurX(blurX), blurY(blurY) {}

    /// The standard deviation, across and down.
    double blurX;
    double blurY;

    bool hasEffect() const override { return Filter::hasEffect() && (blurX > 0 || blurY > 0); }
    Point reach() const override;
    Layer apply(const FilterJob& job, Layer input) override;
};

}  // namespace quorin
