/*
 * Prints points, rectangles and matrices readably in failure messages, and compares them field by
 * field with a tolerance. The printers stay outside the test namespace, where GoogleTest finds
 * them by argument-dependent lookup.
 */
#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "platform/geometry/Matrix.h"

namespace quorin {

inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " by " << r.height << ")";
}

inline void PrintTo(const Matrix& m, std::ostream* out) {
    *out << "(" << m.a << ", " << m.b << ", " << m.c << ", " << m.d << ", " << m.tx << ", " << m.ty << ")";
}

}  // namespace quorin

/// Geometry that is equal but for rounding: `EXPECT_THAT(hero->position(), isNear(Point{40, 0}))`.
namespace quorin::test {

// With this slack 40.0000005 matches 40, but 40.00001 does not. It applies to each field by
// itself, not to a distance.
inline constexpr double kRounding = 1e-6;

inline testing::Matcher<Point> isNear(Point p, double slack = kRounding) {
    // FieldsAre unpacks the value by structured binding, so the matchers must follow the number
    // and order of the type's fields.
    return testing::FieldsAre(testing::DoubleNear(p.x, slack), testing::DoubleNear(p.y, slack));
}

inline testing::Matcher<Rect> isNear(const Rect& r, double slack = kRounding) {
    const auto near = [=](double value) { return testing::DoubleNear(value, slack); };
    return testing::FieldsAre(near(r.x), near(r.y), near(r.width), near(r.height));
}

inline testing::Matcher<Matrix> isNear(const Matrix& m, double slack = kRounding) {
    const auto near = [=](double value) { return testing::DoubleNear(value, slack); };
    return testing::FieldsAre(near(m.a), near(m.b), near(m.c), near(m.d), near(m.tx), near(m.ty));
}

}  // namespace quorin::test
