#include "platform/geometry/Matrix.h"

#include <algorithm>

namespace quorin {

Matrix Matrix::rotation(double angle) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return {cos, sin, -sin, cos, 0, 0};
}

Matrix Matrix::skewing(double skewX, double skewY) {
    return {std::cos(skewY), std::sin(skewY), -std::sin(skewX), std::cos(skewX), 0, 0};
}

Matrix Matrix::inverted() const {
    if (!isInvertible()) return translation(-tx, -ty);

    const double det = determinant();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect Matrix::transformRect(const Rect& rect) const {
    // Sizes come from the edges, not from differences of corners, so they stay exact far from the origin.
    const Point corner = transformPoint(rect.topLeft());
    const Point across{a * rect.width, b * rect.width};
    const Point down{c * rect.height, d * rect.height};
    return {corner.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            corner.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

}  // namespace quorin
