/*
 * Checks one steering step from rest and the vector arithmetic, with inputs whose results can be
 * worked out by hand.
 */
#include <gmock/gmock.h>

#include "game/seek/SeekLogic.h"
#include "support/GameTest.h"

namespace quorin::test {
namespace {

TEST(SeekLogicTest, FromRestOneUpdateMovesByTheCappedForce) {
    SeekLogic seek;
    // The target is 50 away, so the direction is (0.6, 0.8). A force capped at length 1 makes that
    // the velocity and the new position.
    seek.seek({30, 40});
    seek.update();
    EXPECT_DOUBLE_EQ(seek.velocity.length(), 1);
    EXPECT_DOUBLE_EQ(seek.x(), 0.6);
    EXPECT_DOUBLE_EQ(seek.y(), 0.8);
    EXPECT_DOUBLE_EQ(seek.rotation, std::atan2(0.8, 0.6));

    // Where it stands it steers toward +x.
    SeekLogic still;
    still.seek({0, 0});
    still.update();
    EXPECT_EQ(still.x(), 1);
    EXPECT_EQ(still.y(), 0);
}

TEST(SeekLogicTest, VectorsKeepTheirAngleOrLength) {
    Vector2D v{3, 4};
    // Length 5 cut to 2.5 halves both parts.
    v.truncate(2.5);
    EXPECT_DOUBLE_EQ(v.x, 1.5);
    EXPECT_DOUBLE_EQ(v.y, 2);
    Vector2D zero;
    EXPECT_TRUE(zero.truncate(3).isZero());
    // A zero vector has no direction, so +x stands in.
    EXPECT_TRUE(Vector2D{}.nomalize().equals({1, 0}));
    EXPECT_EQ(Vector2D({1, 0}).sign({0, -1}), -1);
    EXPECT_EQ(Vector2D({1, 0}).sign({0, 1}), 1);
    EXPECT_DOUBLE_EQ(Vector2D::angleBetween({2, 0}, {0, 5}), kPi / 2);
    EXPECT_EQ(Vector2D({1.5, -2}).toString(), "[Vector2D(x:1.5,y:-2)]");
}

}  // namespace
}  // namespace quorin::test
