#include "platform/geometry/Matrix.h"
#include "runtime/Value.h"

namespace quorin {

Value ValueTraits<Point>::to(const Point& point) {
    return Value::record({{"x", point.x}, {"y", point.y}});
}

Point ValueTraits<Point>::from(const Value& value) {
    return {value["x"].numberOr(0), value["y"].numberOr(0)};
}

Value ValueTraits<Rect>::to(const Rect& rect) {
    return Value::record({{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}});
}

Rect ValueTraits<Rect>::from(const Value& value) {
    const auto corner = fromValue<Point>(value);
    return {corner.x, corner.y, value["width"].numberOr(0), value["height"].numberOr(0)};
}

Value ValueTraits<Matrix>::to(const Matrix& matrix) {
    const auto& [a, b, c, d, tx, ty] = matrix;
    return Value::record({{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"tx", tx}, {"ty", ty}});
}

Matrix ValueTraits<Matrix>::from(const Value& value) {
    return {value["a"].numberOr(1), value["b"].numberOr(0),  value["c"].numberOr(0),
            value["d"].numberOr(1), value["tx"].numberOr(0), value["ty"].numberOr(0)};
}

}  // namespace quorin
