#include "platform/gpu/filters/ColorMatrix.h"

#include <cmath>
#include <numbers>

namespace quorin {
namespace {

constexpr int kOffset = 4;

/// How much red, green and blue each add to a colour's lightness.
constexpr std::array<double, 3> kLuma = {0.213, 0.715, 0.072};
/// A quarter turn of the colour wheel, for what is left of a colour without its lightness.
constexpr std::array<std::array<double, 3>, 3> kQuarterTurn = {
    {{-0.213, -0.715, 0.928}, {0.143, 0.140, -0.283}, {-0.787, 0.715, 0.072}}};

ColorMatrix scaledAndShifted(double scale, double shift) {
    ColorMatrix matrix;
    for (int row = 0; row < 3; ++row) {
        matrix.at(row, row) = scale;
        matrix.at(row, kOffset) = shift;
    }
    return matrix;
}

/// Keeps the lightness, and makes the colourful rest from `kept` of itself and `turned` of its quarter turn.
ColorMatrix withChroma(double kept, double turned) {
    ColorMatrix matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix.at(row, column) =
                (row == column ? kept : 0) + (1 - kept) * kLuma[column] + turned * kQuarterTurn[row][column];
        }
    }
    return matrix;
}

}  // namespace

ColorMatrix ColorMatrix::brightness(double amount) {
    return scaledAndShifted(1, amount * 255);
}

ColorMatrix ColorMatrix::contrast(double amount) {
    return scaledAndShifted(1 + amount, -amount * 128);
}

ColorMatrix ColorMatrix::saturation(double amount) {
    return withChroma(1 + amount, 0);
}

ColorMatrix ColorMatrix::hue(double amount) {
    const double angle = amount * std::numbers::pi;
    return withChroma(std::cos(angle), std::sin(angle));
}

ColorMatrix ColorMatrix::then(const ColorMatrix& next) const {
    ColorMatrix both;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column <= kOffset; ++column) {
            double sum = column == kOffset ? next.at(row, kOffset) : 0;
            for (int channel = 0; channel < 4; ++channel) sum += next.at(row, channel) * at(channel, column);
            both.at(row, column) = sum;
        }
    }
    return both;
}

}  // namespace quorin
