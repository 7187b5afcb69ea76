#include "platform/geometry/Matrix3D.h"

namespace quorin {
namespace {

/// Turns the axis `from` towards the axis `to`.
Matrix3D turn(size_t from, size_t to, double angle) {
    Matrix3D result;
    result.m[from][from] = result.m[to][to] = std::cos(angle);
    result.m[to][from] = std::sin(angle);
    result.m[from][to] = -std::sin(angle);
    return result;
}

}  // namespace

Matrix3D Matrix3D::from(const Matrix& flat) {
    return {{{{flat.a, flat.c, 0, flat.tx}, {flat.b, flat.d, 0, flat.ty}, {0, 0, 1, 0}, {0, 0, 0, 1}}}};
}

Matrix3D Matrix3D::translation(double dx, double dy, double dz) {
    return {{{{1, 0, 0, dx}, {0, 1, 0, dy}, {0, 0, 1, dz}, {0, 0, 0, 1}}}};
}

Matrix3D Matrix3D::scaling(double sx, double sy, double sz) {
    return {{{{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {0, 0, 0, 1}}}};
}

Matrix3D Matrix3D::rotationX(double angle) {
    return turn(1, 2, angle);
}

Matrix3D Matrix3D::rotationY(double angle) {
    return turn(2, 0, angle);
}

Matrix3D Matrix3D::rotationZ(double angle) {
    return turn(0, 1, angle);
}

Matrix3D Matrix3D::perspective(Vector3 camera) {
    const double nearness = -1 / camera.z;
    return {{{{1, 0, camera.x * nearness, 0},
              {0, 1, camera.y * nearness, 0},
              {0, 0, 1, 0},
              {0, 0, nearness, 1}}}};
}

Matrix3D Matrix3D::then(const Matrix3D& next) const {
    Matrix3D result;
    for (size_t row = 0; row < 4; ++row) {
        const auto& n = next.m[row];
        for (size_t col = 0; col < 4; ++col)
            result.m[row][col] = n[0] * m[0][col] + n[1] * m[1][col] + n[2] * m[2][col] + n[3] * m[3][col];
    }
    return result;
}

Vector3 Matrix3D::transformPoint(Vector3 point) const {
    const auto row = [&](size_t i) {
        return m[i][0] * point.x + m[i][1] * point.y + m[i][2] * point.z + m[i][3];
    };
    const double w = row(3);
    return {row(0) / w, row(1) / w, row(2) / w};
}

Point Matrix3D::project(Point point) const {
    const Vector3 seen = transformPoint({point.x, point.y, 0});
    return {seen.x, seen.y};
}

std::optional<Point> Matrix3D::unproject(Point seen) const {
    // Multiplied out by w, "the point appears at `seen`" is a pair of linear equations.
    const auto inX = [&](size_t col) { return m[0][col] - seen.x * m[3][col]; };
    const auto inY = [&](size_t col) { return m[1][col] - seen.y * m[3][col]; };
    const Matrix equations{inX(0), inY(0), inX(1), inY(1), inX(3), inY(3)};
    if (!equations.isInvertible()) return std::nullopt;

    return equations.inverted().transformPoint({});
}

}  // namespace quorin
