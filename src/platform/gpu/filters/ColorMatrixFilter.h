#pragma once

#include "platform/gpu/filters/ColorMatrix.h"
#include "platform/gpu/filters/Filter.h"

namespace quorin {

/// Recolours a display. Each adjustment acts on the result of those before it; see `ColorMatrix` for the
/// amounts. One that is not a number is left out.
class ColorMatrixFilter : public Filter {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = {}) : matrix(matrix) {}

    /// By name it is a list of its 20 numbers.
    ColorMatrix matrix;

    void adjustBrightness(double amount) { adjust(ColorMatrix::brightness, amount); }
    void adjustContrast(double amount) { adjust(ColorMatrix::contrast, amount); }
    void adjustSaturation(double amount) { adjust(ColorMatrix::saturation, amount); }
    void adjustHue(double amount) { adjust(ColorMatrix::hue, amount); }
    void reset() { matrix = {}; }

    bool hasEffect() const override { return Filter::hasEffect() && matrix != ColorMatrix{}; }
    Layer apply(const FilterJob& job, Layer input) override;

private:
    void adjust(ColorMatrix (*change)(double), double amount);
};

}  // namespace quorin
