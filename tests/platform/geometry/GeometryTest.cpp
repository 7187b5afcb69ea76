/*
 * Checks the arithmetic of rectangles, matrices and outlines against results worked out by hand,
 * and their passage through `Value`. Each test builds its own figures. Outlines are judged by
 * `areaOf`, which adds up their triangles, so a gap makes the sum too small and an overlap too
 * large.
 */
#include "platform/geometry/Matrix3D.h"
#include "platform/geometry/Outline.h"
#include "runtime/Value.h"
#include "support/Near.h"

namespace quorin::test {
namespace {

TEST(Matrix, ChainsInReadingOrderAndFindsTheWayBack) {
    const Matrix matrix = Matrix::scaling(2, -3).rotated(kPi / 2).translated(10, 20);
    // (1, 1) is scaled to (2, -3), turned to (3, 2) and moved to (13, 22).
    EXPECT_THAT(matrix.transformPoint({1, 1}), isNear(Point{13, 22}));
    EXPECT_THAT(matrix.transformRect({1, 1, 2, 1}), isNear(Rect{13, 22, 3, 4}));
    EXPECT_THAT(matrix.then(matrix.inverted()), isNear(Matrix{}));
    // This matrix flattens x and has no inverse, so just its shift is undone.
    EXPECT_EQ((Matrix{0, 0, 0, 1, 5, 6}.inverted()), Matrix::translation(-5, -6));
}

TEST(Rect, SharesOnlyRealArea) {
    const Rect square{0, 0, 10, 10};
    EXPECT_EQ(square.intersection({5, -5, 10, 10}), (Rect{5, 0, 5, 5}));
    EXPECT_FALSE(square.intersects({10, 0, 10, 10}));
    EXPECT_FALSE(square.intersects({kNaN, 0, 10, 10}));
    EXPECT_TRUE(square.contains({0, 0}));
    EXPECT_FALSE(square.contains({10, 5}));
    // Even an empty rectangle stretches the union to its corner.
    EXPECT_EQ(square.united({20, -2, 0, 0}), (Rect{0, -2, 20, 12}));
}

TEST(Matrix3D, ShrinksWhatIsFarTowardsTheCameraAndUndoesIt) {
    const auto eye = Matrix3D::perspective({100, 50, -200});
    // The camera is 200 away and the push doubles that, which halves the offset from the centre
    // (100, 50).
    EXPECT_THAT(Matrix3D::translation(0, 0, 200).then(eye).project({0, 0}), isNear(Point{50, 25}));

    const auto tilted = Matrix3D::rotationX(0.4).then(Matrix3D::rotationY(-0.7)).then(eye);
    EXPECT_THAT(tilted.unproject(tilted.project({30, -12})).value(), isNear(Point{30, -12}));
    EXPECT_FALSE(Matrix3D::scaling(0, 1, 1).unproject({1, 1}));
}

double areaOf(const Outline& outline) {
    const auto corners = outline.triangles();
    double area = 0;
    for (size_t i = 0; i < corners.size(); i += 3)
        area += std::abs((corners[i + 1] - corners[i]).cross(corners[i + 2] - corners[i])) / 2;
    return area;
}

TEST(Outline, CoversItsFigureExactlyOnce) {
    // The hole runs the same way round as its square, so a nonzero winding rule would fill it and
    // give 100.
    const struct {
        const char* figure;
        std::vector<std::vector<Point>> contours;
        double area;
    } cases[] = {
        {"notched", {{{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}}, 60},
        {"crossing itself", {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}}, 50},
        {"with a hole", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}}, 84},
        {"with a corner that is no number", {{{0, 0}, {10, 0}, {kNaN, 3}, {0, 10}}}, 50},
        {"a line", {{{0, 0}, {10, 10}}}, 0},
    };
    for (const auto& [figure, contours, area] : cases) {
        Outline outline;
        for (const auto& contour : contours) {
            outline.moveTo(contour.front());
            // This repeats the first corner and never returns to it, so the outline must bear an
            // edge without length and close itself.
            for (const Point corner : contour) outline.lineTo(corner);
        }
        EXPECT_NEAR(areaOf(outline), area, kRounding) << figure;
    }

    Outline parabola;
    parabola.curveTo({50, 120}, {100, 0});
    // The arch is 60 high, and two thirds of 100 * 60 is 4000. The tolerance allows for straight
    // pieces.
    EXPECT_NEAR(areaOf(parabola), 4000, 10);
}

TEST(Geometry, TravelsAsValues) {
    EXPECT_EQ(fromValue<Rect>(Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(fromValue<Matrix>(Matrix{1, 2, 3, 4, 5, 6}), (Matrix{1, 2, 3, 4, 5, 6}));
    // Members that are left out keep the identity's values, and text is read as a number.
    EXPECT_EQ(fromValue<Matrix>(Value::record({{"tx", "7"}})), Matrix::translation(7, 0));
    EXPECT_THROW(fromValue<Point>(Value()), Error);
}

}  // namespace
}  // namespace quorin::test
