/*
 * Checks the world's layers as they shake and zoom, and the camera move events of its content.
 * Lanes such as mosterSp differ from floorSp: they ignore both shake and zoom.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ZWorldContent.h"

namespace quorin::test {
namespace {

class LayersTest : public WorldTest {
public:
    LayersTest() { makeWorld(); }
};

TEST_F(LayersTest, ShakesOnlyTheLayersThatShake) {
    world->floorSp->setShakeY(6);
    world->mosterSp->setShakeY(6);
    EXPECT_EQ(world->floorSp->y(), 0) << "the y it was given";
    // The qualified call skips the layer's own y() and reads the drawn place, 0 + 6.
    EXPECT_EQ(world->floorSp->DisplayObject::y(), 6);
    EXPECT_EQ(world->mosterSp->DisplayObject::y(), 0);
    world->mosterSp->setY(4);
    EXPECT_EQ(world->mosterSp->DisplayObject::y(), 4) << "a lane still takes the y it is given";
}

TEST_F(LayersTest, PunchZoomsOnlyWhenStronger) {
    const auto& floor = world->floorSp;
    floor->setScale(1.5, 200);
    EXPECT_EQ(floor->scaleX(), 1.5);
    EXPECT_EQ(floor->pivotY(), 360);
    floor->setScale(1.2, 200);
    EXPECT_EQ(floor->scaleX(), 1.5) << "weaker than the one that runs";
    advance(100);
    // The first zoom would end at 200. This one starts at 100 and ends at 300, so 1.8 still holds
    // at 250 and is gone at 350.
    floor->setScale(1.8, 200);
    EXPECT_EQ(floor->scaleX(), 1.8);
    advance(150);
    EXPECT_EQ(floor->scaleX(), 1.8) << "a fresh return timer";
    advance(100);
    EXPECT_EQ(floor->scaleX(), 1);

    world->shake(3, 1, 0, 1.02);
    EXPECT_EQ(world->shadowSp->scaleX(), 1.02);
    EXPECT_EQ(world->mosterSp->scaleX(), 1) << "the lanes are not zoomed";
}

TEST_F(LayersTest, ReportsOnlyMovesThatChangeSomething) {
    const auto& content = world->zwc;
    int moves = 0;
    content->addEventListener(ZWorld::EVENT_CAMERA_MOVE, Function([&](const Event&) { ++moves; }));
    content->setY(content->y());
    content->setX(content->x());
    EXPECT_EQ(moves, 0);
    content->setX(content->x() - 10);
    EXPECT_EQ(moves, 1);

    // At or below its lowest place the view gives the lanes no offset.
    content->setY(content->y() - 50);
    EXPECT_EQ(world->mosterSp->y(), 0);
    content->dispose();
    content->setX(5);
    // One for the x move and one for the y move; setX(5) adds none.
    EXPECT_EQ(moves, 2) << "nothing after its dispose";
}

}  // namespace
}  // namespace quorin::test
