#pragma once

#include <array>

namespace quorin {

/// A linear change of straight colours, for `ColorMatrixFilter` and `Picture::transformColors`.
struct ColorMatrix {
    /// Four rows (red, green, blue, alpha), each with the weights of those four channels and an offset
    /// in levels of 0 to 255.
    std::array<double, 20> values{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    // An amount runs from -1 to 1, and 0 changes nothing.

    /// From black to white.
    static ColorMatrix brightness(double amount);
    /// From plain grey to twice the contrast.
    static ColorMatrix contrast(double amount);
    /// From grey to twice the saturation.
    static ColorMatrix saturation(double amount);
    /// Half a turn of the colour wheel either way; positive takes red towards green.
    static ColorMatrix hue(double amount);

    /// This change followed by `next`.
    [[nodiscard]] ColorMatrix then(const ColorMatrix& next) const;

    double& at(int row, int column) { return values[row * 5 + column]; }
    double at(int row, int column) const { return values[row * 5 + column]; }

    bool operator==(const ColorMatrix&) const = default;
};

}  // namespace quorin
