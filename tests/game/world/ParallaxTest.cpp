#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorldContent.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

/// Where a group's first layer stands on the screen.
double shownX(const Ref<ZBackground>& group) {
    return group->getChildAt(0)->localToGlobal({0, 0}).x;
}

// The far hills scroll slower than the floor, the front grass no slower: the scene has depth.
TEST_F(WorldTest, ScrollsEachGroupOfLayersAtItsOwnPace) {
    makeWorld();
    advanceFrames(2);
    savePng(screenshot(), "parallax-left");
    const double back = shownX(world->bBgSp);
    const double floor = shownX(world->bgSp);
    const double front = shownX(world->fBgSp);

    world->cameraMoveToP(1920, 400);
    advance(500);
    const auto middle = screenshot();
    savePng(middle, "parallax-middle");
    EXPECT_EQ(world->getCameraLeft(), 1280);
    EXPECT_EQ(floor - shownX(world->bgSp), 1280);
    EXPECT_GT(back - shownX(world->bBgSp), 0);
    EXPECT_LT(back - shownX(world->bBgSp), 1280);
    EXPECT_GE(front - shownX(world->fBgSp), 1280);

    world->cameraMoveToP(3840, 400);
    advance(500);
    savePng(screenshot(), "parallax-right");
    world->cameraMoveToP(1920, 400, 0.75);
    advance(500);
    savePng(screenshot(), "parallax-wide");
    EXPECT_EQ(world->getCameraTop(), -240) << "zoomed out, the view reaches the top of the stage";
}

// The middle group stands between the lanes: the back lane's fighter behind the fence, the front one before
// it.
TEST_F(WorldTest, DrawsTheMiddleGroupBetweenTheLanes) {
    makeWorld();
    const auto front = watchman(520);
    const auto back = watchman(760, 2, "2");
    advance(300);
    savePng(screenshot(), "parallax-lanes");
    const auto& content = world->zwc;
    EXPECT_LT(content->getChildIndex(world->mosterSp2), content->getChildIndex(world->mBgSp));
    EXPECT_LT(content->getChildIndex(world->mBgSp), content->getChildIndex(world->mosterSp));
    EXPECT_TRUE(front->isChildOf(*world->mosterSp));
    EXPECT_TRUE(back->isChildOf(*world->mosterSp2));
    EXPECT_EQ(back->scaleY(), 0.85) << "the back lane's depth scale";
}

}  // namespace
}  // namespace quorin::test
