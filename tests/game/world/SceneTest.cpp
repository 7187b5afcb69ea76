/*
 * Plays the cave scene as a whole: its layers are sorted into groups, the areas drawn in them
 * become borders, floors, pits and portals, and actors then jump, fall, ride, change lanes and
 * teleport among these. Borders are looked up by id and are shared records, so a test can hold one
 * while the world changes its flags and its list of riders. An actor's shown height is superY(),
 * the sum of its ground y and its jumpY, which is zero or negative above ground. Camera moves are
 * followed by a few frames before positions are read.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "WorldFixture.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/CheckFloorY.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/LoopHV.h"
#include "game/world/WinkMoveLogic.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorldBackground.h"
#include "game/world/ZWorldContent.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/geometry/Rect.h"
#include "support/Pixels.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::DoubleNear;

/// The cave: a ledge over the front lane, an endless lift, a pit before the way out, and its portals.
class SceneTest : public WorldTest {
public:
    SceneTest() {
        makeWorld("幽洞");
        advanceFrames(1);
    }

    // Returns the first child of that name that really is a ZWorldBackground and skips other
    // displays. A null group ends the loop at once and gives null, so a missing group fails a
    // test's check instead of crashing it.
    Ref<ZWorldBackground> layerNamed(const Ref<ZBackground>& group, std::string_view name) const {
        for (int i = 0; group && i < group->numChildren(); ++i) {
            const auto layer = group->getChildAt(i).as<ZWorldBackground>();
            if (layer && layer->name == name) return layer;
        }
        return nullptr;
    }
};

TEST_F(SceneTest, FilesEachLayerIntoItsGroupAndTheAreasIntoTheWorld) {
    EXPECT_TRUE(layerNamed(world->bBgSp, "后景_洞壁"));
    EXPECT_TRUE(layerNamed(world->mBgSp, "中景_石柱"));
    EXPECT_TRUE(layerNamed(world->fBgSp, "前景_钟乳"));
    EXPECT_TRUE(layerNamed(world->bgSp, "floor_机关"));
    EXPECT_LT(world->zwc->getChildIndex(world->mosterSp2), world->zwc->getChildIndex(world->mBgSp));
    EXPECT_LT(world->zwc->getChildIndex(world->mBgSp), world->zwc->getChildIndex(world->mosterSp));

    for (const auto* id : {"地面_界1_石台", "沟", "排挤_岩壁", "禁止跳界_窄道_界2", "事件_机关",
                           "传送门_出口", "传送门_洞口", "通道_石缝", "地面_界1_升降"}) {
        EXPECT_TRUE(world->getAreaBorderArrById(id).isList()) << id;
    }
    const Value ledge = world->getAreaBorderObjectById("地面_界1_石台");
    EXPECT_TRUE(ledge["isFloor"].truthy());
    // The lane comes from the 界1 in the id.
    EXPECT_EQ(ledge["line"].toInt(), 1);
    EXPECT_THAT(ledge["x"].toNumber(), DoubleNear(600, 0.01));
    EXPECT_THAT(ledge["y"].toNumber(), DoubleNear(520, 0.01));
    const Value wall = world->getAreaBorderObjectById("排挤_岩壁");
    EXPECT_TRUE(wall["isPush"].truthy() && wall["isNoJumpLine"].truthy());
    EXPECT_TRUE(world->getAreaBorderObjectById("沟")["hollow"].truthy());
    EXPECT_TRUE(world->getAreaBorderArrById("地面音效_界1_石板").isNull()) << "a floor sound is no border";
    EXPECT_TRUE(world->getAreaBorderArrById("出生点").isNull()) << "a spawn point is no border";
    // The spawn point is kept apart from the borders: it is found by name as an area and as a
    // point, but not by getAreaBorderArrById.
    EXPECT_TRUE(world->getBgAreaByName("出生点").isRecord());
    EXPECT_TRUE(world->getBgAreaPoint("出生点").isRecord());
}

TEST_F(SceneTest, EachWordOfAnAreasIdGivesItsBorderARole) {
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    const auto clip = floor->getChildAt(0).as<ZClip>();
    ASSERT_TRUE(clip);
    const auto area = [](const Value& id, int areaType = 0, const Value& oi = {}) {
        const Value o = Value::record({{"x", 10}, {"y", 10}, {"w", 50}, {"h", 50}});
        // A key is written only when it is given, so an area without an id or a type has no such
        // key at all, as opposed to an empty one.
        if (id.isPresent()) o.set("id", id);
        if (areaType != 0) o.set("areaType", areaType);
        if (oi.isPresent()) o.set("oi", oi);
        return o;
    };
    // Hands the areas straight to the layer under an existing clip, which files them the way it
    // does those drawn in the scene.
    floor->areaHandle(
        clip, Value::list({area("地面_界1_高台"), area("排挤_界2_铁栅"), area({}, 3), area(7, 0, "七号点"),
                           area("地面音效_界2_木板"), area("挨打_木桩"), area("事件_踏板"), area("通道_暗门"),
                           area("沟_裂缝"), area("禁止跳界_独木")}));

    struct Case {
        const char* id;
        std::vector<const char*> flags;
        int line;
    };
    const std::vector<Case> cases = {
        {"地面_界1_高台", {"isFloor"}, 1},   {"排挤_界2_铁栅", {"isPush", "isNoJumpLine"}, 2},
        {"", {"isPush", "isNoJumpLine"}, 0}, {"挨打_木桩", {"autoEnable", "disable"}, 0},
        {"事件_踏板", {"isAction"}, 0},      {"通道_暗门", {"isPass"}, 0},
        {"沟_裂缝", {"hollow"}, 0},          {"禁止跳界_独木", {"isNoJumpLine"}, 0},
    };
    const std::vector<const char*> all = {"isFloor", "isPush",   "isNoJumpLine", "autoEnable",
                                          "disable", "isAction", "isPass",       "hollow"};
    // Each border is checked against all eight flags, those it must have and those it must not, so
    // a role that spills over to another word fails too.
    for (const auto& c : cases) {
        const Value o = world->getAreaBorderObjectById(c.id);
        ASSERT_TRUE(o.isRecord()) << c.id;
        for (const char* flag : all) {
            // Comparing with a string_view compares the text. Two const char pointers would be
            // compared by address.
            const bool isWanted = std::ranges::find(c.flags, std::string_view(flag)) != c.flags.end();
            EXPECT_EQ(o.opt(flag).truthy(), isWanted) << c.id << " " << flag;
        }
        // An id that names no lane gives 0, which stands for both lanes.
        EXPECT_EQ(o.opt("line").toInt(), c.line) << c.id;
    }
    EXPECT_TRUE(world->getAreaBorderArrById("7").isNull()) << "a numbered area is only a point";
    EXPECT_TRUE(world->getBgAreaByName("七号点").isRecord());
    EXPECT_TRUE(world->getAreaBorderArrById("地面音效_界2_木板").isNull()) << "a floor sound is no floor";
}

TEST_F(SceneTest, ScrollsEachLayerAtItsOwnRateAndDriftsTheFog) {
    const auto wall = layerNamed(world->bBgSp, "后景_洞壁");
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    const auto fog = layerNamed(world->bgSp, "雾_横向平铺");
    ASSERT_TRUE(wall && floor && fog);
    savePng(screenshot(), "cave_left");
    // A short pan keeps the ledge in view: it moves 400, the far wall a quarter of that.
    world->cameraMoveToP(640 + 400, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    savePng(screenshot(), "cave_pan");

    // The camera's x is the middle of a 1280 wide view, so 2760 puts the left edge at 2120, the
    // far end of the 3400 wide world.
    world->cameraMoveToP(3400 - 640, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    savePng(screenshot(), "cave_right");
    const double wallShift = wall->localToGlobal({0, 0}).x;
    const double floorShift = floor->localToGlobal({0, 0}).x;
    // The floor goes with the world, the far wall (1600 wide) reaches its end together with it.
    EXPECT_THAT(floorShift, DoubleNear(-(3400 - 1280), 1));
    EXPECT_THAT(wallShift, DoubleNear(-(1600 - 1280), 1));
    // While the floor moves 2120, a 1600 wide wall has only 1600 - 1280 = 320 to give, so its rate
    // is 320 / 2120, about 0.15.
    EXPECT_THAT(wall->moveXScale, DoubleNear(320.0 / 2120, 1e-9));

    // The fog drifts a pixel a frame inside its own container and wraps past its move width.
    const auto drift = fog->getChildAt(0).as<Sprite>();
    ASSERT_TRUE(drift);
    EXPECT_EQ(drift->numChildren(), 2) << "the picture and one copy to its left";
    EXPECT_EQ(drift->getChildAt(1)->y(), drift->getChildAt(0)->y());
    // The copy covers the gap that opens on the left while the picture drifts right by up to its
    // width of 1280.
    EXPECT_EQ(drift->getChildAt(1)->x(), drift->getChildAt(0)->x() - 1280);
    const double before = drift->x();
    advanceFrames(10);
    EXPECT_THAT(drift->x() - before, DoubleNear(10, 1e-9));
    // Placed at the end of its way, the drift must start again from 0 on the next frame instead of
    // running on to 1281.
    drift->setX(1280);
    advanceFrames(1);
    EXPECT_EQ(drift->x(), 0);
}

// The pillars stand between the lanes, over a fighter of the back lane: none stands in the far hall, whose
// view the lamp nightmare's fight holds from 2080, so that he, his ghosts and the hero are not hidden there.
TEST_F(SceneTest, NoPillarStandsInTheFarHall) {
    const auto pillars = layerNamed(world->mBgSp, "中景_石柱");
    ASSERT_TRUE(pillars);
    // Paints this layer alone at the size of the scene, so neither the camera nor other layers
    // affect the pixels read below.
    const auto picture = paint(pillars, 3400, 720);
    // The pillar short of the pit shows.
    EXPECT_THAT(picture, testing::Not(hasPixel(1845, 420, 0)));
    // Samples one row at y 420 every 10 pixels from 2080 to 3150, where the layer must have
    // painted nothing.
    for (int x = 2080; x < 3160; x += 10) EXPECT_THAT(picture, hasPixel(x, 420, 0)) << x;
}

TEST_F(SceneTest, ALedgeTakesAJumperWhereItIsShownAndLetsItDownAtItsEdge) {
    const auto hero = watchman(750);
    ASSERT_EQ(hero->y(), world->line1);
    // From line1 at 640 a jump of -200 shows the feet at 440, above the ledge's top at 520. The
    // ledge becomes the ground and jumpY shrinks to -80, so 520 - 80 is still 440 and the picture
    // does not jerk.
    hero->setJumpY(-200);
    EXPECT_EQ(hero->y(), 520) << "the ledge's top, below its feet, takes it at once";
    EXPECT_THAT(hero->jumpY(), DoubleNear(-(200 - (640 - 520)), 1e-9));
    EXPECT_EQ(hero->superY(), 440) << "shown where it was";
    const Value ledge = world->getAreaBorderObjectById("地面_界1_石台");
    EXPECT_TRUE(hero->currFloor.same(ledge));
    ASSERT_TRUE(advanceUntil([&] { return hero->jumpY() == 0; }, 5000));
    EXPECT_EQ(hero->y(), 520);
    // parr holds the actors that stand on this floor. It has to gain one here and lose him once he
    // steps off.
    EXPECT_EQ(ledge["parr"].size(), 1);

    hero->setX(920);
    EXPECT_TRUE(hero->currFloor.isAbsent()) << "off its right edge";
    EXPECT_EQ(ledge["parr"].size(), 0);
    // His ground goes from 520 back to 640 in one step, so the height he stood at has to pass into
    // a negative jumpY, from which he then falls.
    EXPECT_EQ(hero->y(), world->line1);
    EXPECT_LT(hero->jumpY(), 0) << "it keeps its height and falls";
    ASSERT_TRUE(advanceUntil([&] { return hero->jumpY() == 0; }, 5000));
    EXPECT_EQ(hero->superY(), world->line1);

    // Same x as the first jump, but the ledge's line is 1 and this actor is on lane 2.
    const auto back = watchman(750, 2);
    back->setJumpY(-300);
    EXPECT_TRUE(back->currFloor.isAbsent()) << "a front-lane ledge serves no one on the back lane";
}

TEST_F(SceneTest, HidingAFloorsClipDropsItsRidersAndShowingItRestoresTheFloor) {
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    const auto clip = floor->getChildAt(0).as<ZClip>();
    const Value ledge = world->getAreaBorderObjectById("地面_界1_石台");
    const auto hero = watchman(750);
    hero->setJumpY(-200);
    ASSERT_TRUE(advanceUntil([&] { return hero->jumpY() == 0; }, 5000));
    ASSERT_TRUE(hero->currFloor.same(ledge));

    clip->setVisible(false);
    // The layer takes over its clip's visibility in updateX(), so the test calls it after each
    // change instead of waiting for a scroll.
    floor->updateX();
    EXPECT_TRUE(ledge["disable"].truthy());
    EXPECT_TRUE(hero->currFloor.isAbsent()) << "it fell through";
    // The ledge no longer holds him, so his fall ends on the front lane's own line.
    ASSERT_TRUE(advanceUntil([&] { return hero->jumpY() == 0; }, 5000));
    EXPECT_EQ(hero->y(), world->line1);

    clip->setVisible(true);
    floor->updateX();
    EXPECT_FALSE(ledge["disable"].truthy());
    // A new jump is what puts him back: showing the clip only makes the ledge available again.
    hero->setJumpY(-200);
    EXPECT_TRUE(hero->currFloor.same(ledge)) << "the ledge takes a jumper again";
}

TEST_F(SceneTest, AWallThatArmsItselfStaysOffUntilTheCameraReachesItAndThenStaysOn) {
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    const auto clip = floor->getChildAt(0).as<ZClip>();
    floor->areaHandle(
        clip,
        Value::list({Value::record({{"id", "挨打_木栅"}, {"x", 2000}, {"y", 470}, {"w", 60}, {"h", 250}})}));
    const Value fence = world->getAreaBorderObjectById("挨打_木栅");
    // The fence stands from x 2000 to 2060 while the view ends at 1280, so this pass must leave it
    // disabled.
    world->updateFloor(nullptr);
    EXPECT_TRUE(fence["disable"].truthy()) << "beyond the view";

    // The view now runs from 1280 to 2560 and takes in the fence, which switches it on. Going back
    // to 640 leaves it out of view again without switching it off.
    world->cameraMoveToP(1920, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    EXPECT_FALSE(fence["disable"].truthy());
    world->cameraMoveToP(640, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    EXPECT_FALSE(fence["disable"].truthy()) << "once on, it stays on";
}

TEST_F(SceneTest, AnActorOverThePitFallsAndDiesBelowTheWorld) {
    // Moves the pit into view for the screenshot taken during the fall.
    world->cameraMoveToP(1800, kNaN, kNaN, 1, 0);
    const auto foe = watchman(1600);
    int deaths = 0;
    foe->addEventListener(ZGameSprite::EVENT_FALL_DIE, [&] { ++deaths; });
    // Walks the actor from firm ground to a point over the pit. The fall begins with this change
    // of x, without a jump.
    foe->setX(1722);
    EXPECT_TRUE(foe->currFallAO.same(world->getAreaBorderObjectById("沟")));
    // floorNum is where a fall ends. NaN means there is no such height, so the actor drops until
    // the world lets it die.
    EXPECT_TRUE(std::isnan(foe->zml->floorNum)) << "its fall has no end";
    // Waits until the feet are 30 below the lane, so the screenshot shows the actor already inside
    // the pit.
    ASSERT_TRUE(advanceUntil([&] { return foe->superY() > world->line1 + 30; }, 5000));
    savePng(screenshot(), "cave_pit");
    EXPECT_GT(countPixels(screenshot(), 0xFFF3E6C9, 4), 1500)
        << "the board of the post at its lip warns of the pit";
    // The actor must be disposed in the end, and its death must have been told exactly once.
    ASSERT_TRUE(advanceUntil([&] { return foe->isDispose(); }, 10'000));
    EXPECT_EQ(deaths, 1);

    // An actor standing at the very edge of the pit is not over it.
    const auto other = watchman(1700);
    EXPECT_TRUE(other->currFallAO.isAbsent());
}

TEST_F(SceneTest, TheLiftCarriesItsRiderUpAndDropsItWhenItsBoardWrapsAround) {
    const Value boards = world->getAreaBorderArrById("地面_界1_升降");
    ASSERT_TRUE(boards.isList());
    EXPECT_EQ(boards.size(), 3) << "the shaft and its two copies that take turns";

    const auto rider = watchman(1480);
    // High enough to start above a board: from line1 at 640 the feet are shown at y 80, and the
    // rider then sinks onto the floor that takes him.
    rider->setJumpY(-560);
    ASSERT_TRUE(rider->currFloor.isRecord());
    ASSERT_TRUE(advanceUntil([&] { return rider->jumpY() == 0; }, 5000));
    // Keeps the record of this very board. The rider's currFloor changes later, and the comparison
    // with this handle tells when he has left it.
    const Value board = rider->currFloor;
    ASSERT_TRUE(board.isRecord());
    const double boarded = rider->y();
    EXPECT_THAT(boarded, DoubleNear(board["y"].toNumber(), 1e-9));
    // Thirty frames at a pixel each should lift him by 30. The tolerance of 3 allows for small
    // differences in stepping.
    advanceFrames(30);
    EXPECT_THAT(rider->y(), DoubleNear(boarded - 30, 3)) << "carried up a pixel a frame";
    EXPECT_EQ(rider->jumpY(), 0);

    // The fight's view is the scene's design height from its top: the whole rider stays in it to the top of
    // the ride, where the board leaves him.
    double highest = rider->getBounds(world->zwc).y;
    double top = rider->y();
    // Runs until the rider is off this board and samples on the way. The smallest y of his bounds
    // is his highest point, since y grows downwards, and top is updated only while he still stands
    // on the board, so it ends as the last height he rode to.
    ASSERT_TRUE(advanceUntil(
        [&] {
            highest = std::min(highest, rider->getBounds(world->zwc).y);
            if (rider->currFloor.same(board)) top = rider->y();
            return !rider->currFloor.same(board);
        },
        20'000));
    EXPECT_GE(highest, 0) << "his head stays below the top of the view";
    EXPECT_TRUE(board["parr"].size() == 0) << "it dropped through the board that jumped away";

    // It lands on the board below and rides again; the picture shows it whole on its way up.
    world->cameraMoveToP(1480, kNaN, kNaN, 1, 0);
    // Waits for a moment when he stands on a floor and his upper edge lies between 60 and 300 on
    // the screen, so the screenshot shows him riding and not falling.
    ASSERT_TRUE(advanceUntil(
        [&] {
            const Rect body = rider->getBounds(nullptr);
            return rider->currFloor.isRecord() && rider->jumpY() == 0 && body.y > 60 && body.y < 300;
        },
        20'000));
    savePng(screenshot(), "cave_lift");

    // At the top of the climb its board goes round behind the stone at the head of the shaft, out of sight.
    ASSERT_TRUE(advanceUntil([&] { return rider->currFloor.isRecord() && rider->y() < top + 1; }, 20'000));
    // Picks a point 12 below the rider's feet and to the left of him, towards the board's end, and
    // turns it into screen coordinates, in which the screenshot is read.
    const Point boardEnd = world->floorSp->localToGlobal({1392, rider->y() + 12});
    EXPECT_THAT(screenshot(),
                hasPixel(static_cast<int>(boardEnd.x), static_cast<int>(boardEnd.y), 0xFF6D6878, 6));
}

TEST_F(SceneTest, ALoopFilesItsCopiesAreasWhenItsPieceIsShownUnlessItWasLetGoFirst) {
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    ASSERT_TRUE(floor);
    // Looked up anew on every call, so the count does not depend on an older list staying up to
    // date.
    const auto boards = [&] { return world->getAreaBorderArrById("地面_界1_升降").size(); };
    ASSERT_EQ(boards(), 3);
    // Builds a loop whose piece is not on the stage yet, and returns the holder with it, so that
    // both stay alive until the test shows or drops them.
    const auto loopOffStage = [&] {
        const auto holder = make<Sprite>();
        const auto shaft = holder->addNew<ZClip>(world->libObj, "升降井");
        return std::pair{holder, make<LoopHV>(shaft, false)};
    };

    const auto [kept, loop] = loopOffStage();
    // Adding the holder to a layer shows the piece, and at that moment the loop files its copies'
    // boards: 3 + 2 = 5.
    floor->addChild(kept);
    EXPECT_EQ(boards(), 5) << "the two copies' boards, once the piece is shown";

    const auto [dropped, gone] = loopOffStage();
    // Let go before its piece is shown, the loop must no longer react when the holder joins the
    // layer.
    gone->dispose();
    floor->addChild(dropped);
    EXPECT_EQ(boards(), 5) << "a loop let go files nothing";
}

TEST_F(SceneTest, ALaneChangeSlidesBehindTheMiddleLayerToTheScenesBackScale) {
    const auto hero = watchman(400);
    int ends = 0;
    int seenLine = 0;
    world->addEventListener(ZWorld::EVENT_JUMPLINE_END, [&] {
        ++ends;
        // Read inside the listener, because by the time the test goes on the lane has already
        // changed.
        seenLine = hero->line();
    });
    hero->getJumpLineLogic()->jump(1);
    EXPECT_TRUE(hero->isJumpLineing);
    EXPECT_EQ(hero->currType, 3) << "untouchable meanwhile";
    // A second request while the first is running. It must not start another change, which the
    // single end event confirms later.
    hero->getJumpLineLogic()->jump(1);
    advanceFrames(10);
    // Ten frames in, the hero is strictly between the two lines: he slides across and is not
    // simply moved over at the end.
    EXPECT_GT(hero->y(), world->line2);
    EXPECT_LT(hero->y(), world->line1);
    ASSERT_TRUE(advanceUntil([&] { return !hero->isJumpLineing; }, 3000));
    EXPECT_EQ(ends, 1) << "the second request was refused";
    EXPECT_EQ(seenLine, 1) << "listeners still see the old lane";
    EXPECT_EQ(hero->line(), 2);
    EXPECT_EQ(hero->y(), world->line2);
    EXPECT_EQ(hero->jScale(), 0.8) << "the scene's duls";
    EXPECT_EQ(hero->parent(), world->mosterSp2);
    // The state that made him untouchable has to be undone when the change ends, or he could not
    // be hit afterwards.
    EXPECT_EQ(hero->currType, 0);

    const auto hemmed = watchman(1260);
    hemmed->getJumpLineLogic()->jump(1);
    EXPECT_TRUE(hemmed->isJumpLineing) << "the narrow pass bars the request, not the change itself";
}

TEST_F(SceneTest, OnAPlatformOfBothLanesALaneChangeSlidesBetweenItsEdges) {
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    const auto clip = floor->getChildAt(0).as<ZClip>();
    // The id names no lane, so this platform serves both. It reaches from x 100 to 300 and from y
    // 500 to 560.
    floor->areaHandle(
        clip,
        Value::list({Value::record({{"id", "地面_木台"}, {"x", 100}, {"y", 500}, {"w", 200}, {"h", 60}})}));
    world->updateFloor(nullptr);
    const auto hero = watchman(200);
    // From 640 a jump of -150 shows the feet at 490, above the platform's top edge as well as its
    // bottom edge.
    hero->setJumpY(-150);
    ASSERT_TRUE(advanceUntil([&] { return hero->jumpY() == 0; }, 5000));
    EXPECT_EQ(hero->y(), 560) << "the front lane stands on its bottom edge";

    hero->getJumpLineLogic()->jump(1);
    advanceFrames(10);
    // The slide runs between the platform's own edges, 560 and 500, in place of the world's line1
    // and line2.
    EXPECT_GT(hero->y(), 500);
    EXPECT_LT(hero->y(), 560);
    ASSERT_TRUE(advanceUntil([&] { return !hero->isJumpLineing; }, 3000));
    EXPECT_EQ(hero->line(), 2);
    EXPECT_EQ(hero->y(), 500) << "and the back lane on its top edge";
    EXPECT_TRUE(hero->currFloor.same(world->getAreaBorderObjectById("地面_木台")));
}

TEST_F(SceneTest, TheUpKeyEntersThePortalTheHeroStandsInUntilItIsRemoved) {
    world->isTouchEventIn = true;
    const auto hero = watchman(2920);
    world->addFollowCameraDisplay(hero, 0.2, 0, true);
    std::vector<std::string> entered;
    world->addEventListener(ZWorld::EVENT_IN, [&](const Event& e) { entered.push_back(e.data.str()); });
    const Point feet{hero->x(), hero->y() - 50};
    // The up key comes in as a point at the hero's feet, with a NaN screen point because nothing
    // was touched.
    EXPECT_TRUE(world->setTouchPoint(feet, {kNaN, kNaN}, 1, false));
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], "传送门_出口");

    world->isTouchEventIn = false;
    EXPECT_FALSE(world->setTouchPoint(feet, {kNaN, kNaN}, 1, false));
    // Switched on again before the portal is removed, so that the refusal below can only come from
    // the missing area.
    world->isTouchEventIn = true;
    world->removeArea(world->getAreaBorderObjectById("传送门_出口"));
    EXPECT_TRUE(world->getAreaBorderArrById("传送门_出口").isNull());
    EXPECT_FALSE(world->setTouchPoint(feet, {kNaN, kNaN}, 1, false)) << "a removed portal cannot be entered";
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(SceneTest, ATouchOnTheIconEntersItsAreaAndATouchBesideItDoesNot) {
    // The cave has no icon area of its own: one is drawn into its floor, showing one of its clips.
    const Value clips = world->libObj["mcObjs"];
    // The icon's clip is looked up under the area's id, so an existing clip is entered in the
    // library under that name as well.
    clips.set("ico晶光", clips["晶光呼吸"]);
    const auto floor = layerNamed(world->bgSp, "floor_机关");
    // The area runs from x 400 to 560, so the hero at 480 stands inside it and at 700 he is out of
    // it.
    floor->areaHandle(
        floor->getChildAt(0).as<ZClip>(),
        Value::list({Value::record({{"id", "ico晶光"}, {"x", 400}, {"y", 220}, {"w", 160}, {"h", 500}})}));
    world->isTouchEventIn = true;
    const auto hero = watchman(480);
    world->addFollowCameraDisplay(hero, 0.2, 0, true);
    world->cameraMoveToP(640, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    std::vector<std::string> entered;
    world->addEventListener(ZWorld::EVENT_IN, [&](const Event& e) { entered.push_back(e.data.str()); });
    hero->checkWordIco();
    // The border wraps the area as it was handed in. That inner record, under o, is where the icon
    // is kept.
    const Value area = world->getAreaBorderObjectById("ico晶光")["o"];
    const auto icon = area["ico"].as<DisplayObject>();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->parent()) << "shown over the lanes";
    // Seventy frames give the fade time to finish, and the same wait follows his leaving.
    advanceFrames(70);
    EXPECT_EQ(icon->alpha(), 1) << "faded in";

    const Rect onStage = icon->getBounds(nullptr);
    const Point centre{onStage.x + onStage.width / 2, onStage.y + onStage.height / 2};
    const Point above{centre.x, onStage.y - 40};
    // The same touch is passed twice, in the front lane's coordinates and in those of the screen,
    // and both have to name one spot. This one is 40 above the icon.
    EXPECT_FALSE(world->setTouchPoint(world->mosterSp->globalToLocal(above), above, 0, true));
    EXPECT_TRUE(world->setTouchPoint(world->mosterSp->globalToLocal(centre), centre, 0, true));
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], "ico晶光");

    // A different switch from isTouchEventIn, which stays on here: this one alone must be enough
    // to refuse the touch that was just accepted.
    world->isTouchIn = false;
    EXPECT_FALSE(world->setTouchPoint(world->mosterSp->globalToLocal(centre), centre, 0, true))
        << "in fights touches enter nothing";

    hero->setX(700);
    hero->checkWordIco();
    advanceFrames(70);
    EXPECT_EQ(icon->alpha(), 0) << "faded out as he left";
}

TEST_F(SceneTest, ATeleportWithoutADestinationLandsWithinTheBordersOnALane) {
    const auto hero = watchman(400);
    bool isDone = false;
    // NaN for x and -1 for the lane leave the destination open, so the checks test limits and not
    // one fixed place.
    ASSERT_TRUE(hero->magicMove(kNaN, -1, Function([&] { isDone = true; })));
    // Holding the move lets its state be read after it has ended.
    const auto wink = hero->wm;
    ASSERT_TRUE(wink);
    EXPECT_TRUE(wink->line == 1 || wink->line == 2 || wink->line == -1);
    // The refusal must leave the running move alone, whose callback still has to arrive below.
    EXPECT_FALSE(hero->magicMove(900, 1)) << "one runs already";
    ASSERT_TRUE(advanceUntil([&] { return isDone; }, 5000));
    EXPECT_FALSE(wink->isStarting);
    EXPECT_TRUE(hero->line() == 1 || hero->line() == 2);
    EXPECT_GE(hero->x(), world->leftBorder);
    EXPECT_LE(hero->x(), world->rightBorder);
    // A teleport without a destination goes at most 2000 times the power scale from its start at
    // 400.
    EXPECT_LE(std::abs(hero->x() - 400), 2000 * Util::powerScale + 1e-9);
    EXPECT_EQ(hero->alpha(), 1);

    bool isSecondDone = false;
    // The first move has ended, so a new one is accepted, this time with a given x and lane.
    ASSERT_TRUE(hero->magicMove(1000, 1, Function([&] { isSecondDone = true; })));
    ASSERT_TRUE(advanceUntil([&] { return isSecondDone; }, 5000));
    EXPECT_THAT(hero->x(), DoubleNear(1000, 1));
    EXPECT_EQ(hero->line(), 1);
}

/// An icon that cannot be measured.
class BrokenIcon : public Quad {
public:
    // Throws from the measuring itself, so the error arises inside the world's touch test.
    double width() const override { throw std::runtime_error("no size"); }
};

TEST_F(SceneTest, ATouchOverAPortalEntersItAndAnAreaThatFailsItsTestIsPassedOver) {
    // The broken icon further down makes the touch test log an error with this prefix, which is
    // expected here.
    allowErrors("ZWorldTouchErr:");
    world->isTouchEventIn = true;
    const auto hero = watchman(2920);
    world->addFollowCameraDisplay(hero, 0.2, 0, true);
    world->cameraMoveToP(2920, kNaN, kNaN, 1, 0);
    advanceFrames(2);
    std::vector<std::string> entered;
    world->addEventListener(ZWorld::EVENT_IN, [&](const Event& e) { entered.push_back(e.data.str()); });
    const Point over = world->mosterSp->localToGlobal({2920, 300});
    EXPECT_TRUE(world->setTouchPoint(world->mosterSp->globalToLocal(over), over, 0, true));
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], "传送门_出口");
    // 200 to the left of the hero and the portal's middle, at the same height as the touch that
    // entered.
    const Point beside = world->mosterSp->localToGlobal({2720, 300});
    EXPECT_FALSE(world->setTouchPoint(world->mosterSp->globalToLocal(beside), beside, 0, true));

    // The portal's area now carries an icon that fails to measure: nothing is entered, and the touch is
    // not taken.
    world->removeFollowCameraDisplay(hero);
    const auto broken = world->getTopSp()->addNew<BrokenIcon>(10, 10);
    // Once an area has an icon, a touch is tested against that. The same point entered the portal
    // a moment ago, so the refusal comes from the failed measurement, which must not escape to the
    // caller.
    world->getAreaBorderObjectById("传送门_出口")["o"].set("ico", broken);
    EXPECT_FALSE(world->setTouchPoint(world->mosterSp->globalToLocal(over), over, 0, true));
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(SceneTest, ARegisteredActorTakesATouchOnlyWhenItsHandlerSaysSo) {
    const auto npc = watchman(600);
    const auto sign = world->getTopSp()->addNew<Quad>(40, 40);
    sign->setPosition(580, 300);
    int npcTaps = 0;
    int signTaps = 0;
    // Captured by reference, so the handler's answer can be changed later without registering it
    // again.
    bool npcTakes = false;
    // Returns nothing, which counts as having taken the touch.
    world->addTouchDisplay(sign, Function([&] { ++signTaps; }));
    // Gets the touched display first and then the values of the list given at registration, here
    // the one word.
    world->addTouchDisplay(npc, Function([&](const Value& d, const Value& word) {
                               ++npcTaps;
                               EXPECT_EQ(d.as<BasicPerson>(), npc);
                               EXPECT_EQ(word.str(), "你好");
                               return npcTakes;
                           }),
                           Value::list({"你好"}));
    const Rect body = npc->getBounds(nullptr);
    // Centres the 40 by 40 sign on the actor's body, so that one touch hits both and the order of
    // asking decides.
    sign->setPosition(
        world->getTopSp()->globalToLocal({body.x + body.width / 2 - 20, body.y + body.height / 2 - 20}));
    const Point onBoth = sign->localToGlobal({20, 20});
    const Point p = world->mosterSp->globalToLocal(onBoth);
    ASSERT_TRUE(npc->getBounds(nullptr).contains(onBoth));

    EXPECT_TRUE(world->setTouchPoint(p, onBoth, 0, true));
    EXPECT_EQ(npcTaps, 1);
    EXPECT_EQ(signTaps, 1) << "the actor said no, so the older registration had it";
    npcTakes = true;
    // The actor, registered later, is asked first and now accepts, so the sign must not be asked
    // and its count stays at 1.
    EXPECT_TRUE(world->setTouchPoint(p, onBoth, 0, true));
    EXPECT_EQ(signTaps, 1);
    // Calls the actor's handler without a touch point. With the two touches before, that makes
    // three taps.
    EXPECT_TRUE(world->touchDisplayFun(npc));
    EXPECT_EQ(npcTaps, 3);

    // Leaving the stage is enough to unregister a display, while the actor, who stays, needs
    // removeTouchDisplay.
    sign->removeFromParent();
    EXPECT_TRUE(world->getTouchDisplay(sign).isNull()) << "it went with the stage";
    world->removeTouchDisplay(npc);
    EXPECT_FALSE(world->touchDisplayFun(npc));
}

TEST_F(SceneTest, AmbientPointsStayRegisteredUntilStoppedByTheirId) {
    allowErrors("声音没有找到");
    const auto clip = layerNamed(world->bgSp, "floor_机关")->getChildAt(0).as<ZClip>();
    ASSERT_TRUE(clip);
    const Value spring = Value::record(
        {{"id", "泉"}, {"name", "无声泉"}, {"x", 100}, {"y", 500}, {"num", 0}, {"r1", 100}, {"r2", 400}});
    // Shares its id with the other point but differs in name and place, so stopping by id has two
    // points to find.
    const Value drip = Value::record(
        {{"id", "泉"}, {"name", "滴水"}, {"x", 300}, {"y", 500}, {"num", 2}, {"r1", 100}, {"r2", 400}});
    EXPECT_FALSE(world->modifyAroundSoundObj(spring));
    world->addAroundSound(Value::list({spring, drip}), clip);
    // Adds a point that is already registered. After the stop no second entry of it may be left
    // behind.
    world->addAroundSound(Value::list({spring}), clip);
    advanceFrames(3);
    EXPECT_TRUE(world->modifyAroundSoundObj(spring)) << "a sound that cannot be found keeps its point";
    EXPECT_TRUE(world->modifyAroundSoundObj(drip));
    world->stopAroundSound("泉");
    EXPECT_FALSE(world->modifyAroundSoundObj(spring)) << "every point of that id went";
    EXPECT_FALSE(world->modifyAroundSoundObj(drip));
    // Runs on after the stop, so that a sound point still being updated would have frames in which
    // to show itself.
    advanceFrames(2);
}

}  // namespace
}  // namespace quorin::test
