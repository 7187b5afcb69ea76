/*
 * Checks how a world works out its layers, lanes, stage size and camera limits from a scene's
 * design values and the size of its view. The first tests take the fight stage through
 * makeWorld(), which also puts it on the root; the sizing tests build their world themselves, from
 * the bare stage library or from a small clip library. The expected numbers are derived from the
 * sample scene and the 1280 by 720 view, so a change to either moves many of them together.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorldContent.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "support/Near.h"
#include "support/engine/Clips.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

TEST_F(WorldTest, StacksItsLayersAndWorksOutTheFightStage) {
    makeWorld();
    const auto& zw = *world;
    EXPECT_THAT(zw.zwc->children(), ElementsAre(zw.bBgSp, zw.mosterSp3, zw.touchQuad, zw.bgSp, zw.shadowSp,
                                                zw.floorSp, zw.mosterSp2, zw.mBgSp, zw.mosterSp, zw.fBgSp));
    EXPECT_EQ(zw.bgScale(), 1);
    EXPECT_EQ(zw.floor(), 480);
    EXPECT_EQ(zw.floorBottom(), 640);
    // Lane 2 runs along the upper edge of the floor and lane 1 along its bottom edge.
    EXPECT_EQ(zw.line2, 480);
    EXPECT_EQ(zw.line1, 640);
    // These agree with the smallest camera scale below: 720 / 0.75 = 960, and 960 - 720 = 240 is
    // the part beyond the view.
    EXPECT_EQ(zw.stageHeight, 960);
    EXPECT_EQ(zw.stageUp(), 240);
    EXPECT_EQ(zw.contentWidth(), 6400);
    EXPECT_EQ(zw.backgroundWidth(), 6400);
    EXPECT_EQ(zw.minCameraScale, 0.75);
    EXPECT_EQ(zw.leftBorder, 0);
    EXPECT_EQ(zw.rightBorder, 6400);
    EXPECT_EQ(zw.randMathNum, 200 * zw.powerScale);
    EXPECT_EQ(ZWorld::instance, world);

    // The camera shows the design view, from the next frame on.
    advanceFrames(1);
    EXPECT_EQ(zw.getCameraLeft(), 0);
    EXPECT_EQ(zw.getCameraRight(), kWidth);
    EXPECT_EQ(zw.getCameraTop(), 0);
}

// Clip scripts reach the world by its members' names, with the defaults of its own calls.
TEST_F(WorldTest, OpensItsMembersToScripts) {
    makeWorld();
    advanceFrames(1);
    EXPECT_EQ(world->getMember("contentWidth"), 6400);
    const auto type = ClassInfo::find(ZWorld::kQualifiedName);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->getMember("EVENT_CAMERA_MOVE"), "cameraMove");
    EXPECT_EQ(type->getMember("instance").as<ZWorld>(), world);
    world->setMember("currCameraLabel", "2");
    EXPECT_EQ(world->currCameraLabel(), "2");
    world->getMember("cameraMoveToP")(900);
    EXPECT_EQ(world->cameraX, 900);
    world->getMember("shake")(2);
    EXPECT_EQ(world->currShakeNum(), 2);
    world->getMember("fanxiang")(true);
    advance(1100);
    EXPECT_EQ(world->floorSp->numChildren(), 0) << "the default time of 1000 ms";
}

TEST_F(WorldTest, MakesItsEffectLayersWhereTheyBelong) {
    makeWorld();
    const auto& content = world->zwc;
    // Gives the child drawn directly over a layer, so the layer asked about must not be the
    // topmost one.
    const auto above = [&](const auto& layer) {
        return content->getChildAt(content->getChildIndex(layer) + 1);
    };

    const auto overBack = world->getTopSp2();
    EXPECT_EQ(above(world->mosterSp2), overBack);
    EXPECT_EQ(above(overBack), world->mBgSp) << "between the back lane and the middle group";
    const auto overFront = world->getTopSp();
    EXPECT_EQ(above(world->mosterSp), overFront);
    EXPECT_EQ(world->getTopSp(), overFront) << "made once";
    const auto lights = world->getLightSp();
    EXPECT_EQ(above(world->fBgSp), lights);
    const auto debris = world->getAllTopSp();
    EXPECT_EQ(above(lights), debris);
}

TEST_F(WorldTest, WaitsForBothSizesAndKeepsTheFirstStageRect) {
    // Made without makeWorld(), so the world is on no stage and knows no size until both setters
    // have run.
    world = make<ZWorld>(library("灰谷战场", "stage"));
    EXPECT_FALSE(world->cl);
    world->setWidth(kWidth);
    EXPECT_FALSE(world->cl) << "the height is still unknown";
    // Half the design height halves the whole layout: 360 / 720 = 0.5, so the front lane goes from
    // 640 to 320, the width from 6400 to 3200 and the stage height from 960 to 480, starting at
    // -240 / 2 = -120.
    world->setHeight(360);
    ASSERT_TRUE(world->cl);
    EXPECT_EQ(world->bgScale(), 0.5);
    EXPECT_EQ(world->line1, 320);
    EXPECT_THAT(world->getStageRect(), isNear(Rect{0, -120, 3200, 480}));

    // The lanes follow the new height, while the rect keeps the halved numbers it was first asked
    // for.
    world->setHeight(kHeight);
    EXPECT_EQ(world->line1, 640);
    EXPECT_THAT(world->getStageRect(), isNear(Rect{0, -120, 3200, 480})) << "fixed at the first call";

    // Set after the layout, these move nothing: 10 + 5 would put the bottom at 15, yet it stays at
    // 640.
    world->setFloor(10);
    world->setFloorHeight(5);
    EXPECT_EQ(world->floorBottom(), 640);
    EXPECT_EQ(world->line1, 640);
}

// Designers shift a whole scene up with `screenY`, and leave out `screenH` only by mistake.
TEST_F(WorldTest, ShiftsTheGroupsByScreenYAndSurvivesAMissingDesignHeight) {
    const Value scene = ClipLibrary("shifted")
                            .clip("root", ClipRecord()
                                              .layer({keyframe("", 1, {{"mcName", "后景_天"}})})
                                              .set("screenW", 2000)
                                              .set("screenH", 720)
                                              .set("screenY", 100)
                                              .set("floor", 500)
                                              .set("floorHeight", 100))
                            .clip("bare", ClipRecord().set("screenW", 0));
    world = make<ZWorld>(scene);
    root->addChildAt(world, 0);
    // The designed floor of 500 less the shift of 100; the groups go up by the same 100, so the
    // floor still meets its picture.
    EXPECT_EQ(world->floor(), 400);
    EXPECT_EQ(world->bgSp->y(), -100);
    EXPECT_EQ(world->bBgSp->y(), -100);

    // A second clip replaces the layers; the back group stays, empty.
    world->setMovieObject(world->libObj, "bare");
    EXPECT_TRUE(world->bBgSp);
    EXPECT_EQ(world->bBgSp->numChildren(), 0);
    // The clip has no `screenH` to divide by, and the scale falls back to 1.
    EXPECT_EQ(world->bgScale(), 1);
    EXPECT_EQ(world->contentWidth(), 0);
    EXPECT_EQ(world->minCameraScale, 1);
    world->cameraScale(0.5);
    EXPECT_EQ(world->cameraScaleNum(), 1) << "no border span, no division";
}

}  // namespace
}  // namespace quorin::test
