/*
 * Holds the vector operations that need more than one expression, with lengths and directions
 * worked out through square roots and arctangents. The changing methods work in place and most
 * return the vector itself for chaining.
 */
#include "game/seek/Vector2D.h"

#include <algorithm>
#include <cmath>

#include "runtime/Value.h"

namespace quorin {

Vector2D& Vector2D::zero() {
    x = 0;
    y = 0;
    return *this;
}

Vector2D& Vector2D::nomalize() {
    const double len = length();
    if (len == 0) {
        // Dividing by a zero length would give NaN. y is already 0 here, so setting x alone gives
        // a unit vector.
        x = 1;
        return *this;
    }
    x /= len;
    y /= len;
    return *this;
}

Vector2D& Vector2D::truncate(double max) {
    // For example, (3, 4) has length 5, so a max of 2 gives (1.2, 1.6), while a max of 10 keeps
    // length 5.
    if (!isZero()) setLength(std::min(max, length()));
    return *this;
}

Vector2D& Vector2D::reverse() {
    x = -x;
    y = -y;
    return *this;
}

double Vector2D::length() const {
    return std::sqrt(lengthSQ());
}

void Vector2D::setLength(double len) {
    // The angle must be read before x is overwritten.
    const double a = angle();
    x = std::cos(a) * len;
    y = std::sin(a) * len;
}

double Vector2D::angle() const {
    return std::atan2(y, x);
}

void Vector2D::setAngle(double a) {
    const double len = length();
    x = std::cos(a) * len;
    y = std::sin(a) * len;
}

double Vector2D::dist(const Vector2D& other) const {
    return std::sqrt(distSQ(other));
}

double Vector2D::distSQ(const Vector2D& other) const {
    const double dx = other.x - x;
    const double dy = other.y - y;
    return dx * dx + dy * dy;
}

double Vector2D::angleBetween(const Vector2D& v1, const Vector2D& v2) {
    Vector2D a = v1;
    Vector2D b = v2;
    if (!a.isNormalized()) a.nomalize();
    if (!b.isNormalized()) b.nomalize();
    return std::acos(a.dotProd(b));
}

std::string Vector2D::toString() const {
    return "[Vector2D(x:" + Value(x).toText() + ",y:" + Value(y).toText() + ")]";
}

}  // namespace quorin
