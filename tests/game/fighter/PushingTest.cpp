/*
 * Sets fighters into each other, into walls or against borders, triggers one check with
 * checkBorder or moveToX, and compares the positions after it. The depth of contact is read from
 * getRejectArea after some time has run, and before the check changes it. Special states are set
 * after that wait, so they act on the check alone. Tests that loop over cases dispose of their
 * fighters and empty world->persons at the end of a round, or bodies from one case would push
 * those of the next.
 */
#include <gmock/gmock.h>

#include <functional>

#include "FighterTest.h"
#include "game/combat/ZMoveLogic.h"

namespace quorin::test {
namespace {

using PushingTest = FighterTest;

TEST_F(PushingTest, TwoFoesOfOneWeightShareTheOverlap) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto foe = fighter("守夜人", 340, "2");
    advance(100);
    // Positive while the hero's right edge lies beyond the foe's left edge. It must be taken
    // before checkBorder, which moves both bodies.
    const double overlap = hero->getRejectArea()["x2"].toNumber() - foe->getRejectArea()["x"].toNumber();
    ASSERT_GT(overlap, 10);

    hero->checkBorder();
    // Equal weights split the overlap: with 30 of it, the hero would go from 300 to 285 and the
    // foe from 340 to 355.
    EXPECT_NEAR(hero->x(), 300 - overlap / 2, 0.5);
    EXPECT_NEAR(foe->x(), 340 + overlap / 2, 0.5);
    EXPECT_LE(hero->getRejectArea()["x2"].toNumber(), foe->getRejectArea()["x"].toNumber() + 0.5);
}

TEST_F(PushingTest, TheLighterBodyGivesWay) {
    const auto imp = fighter("小鬼", 300, "2");
    const auto guard = fighter("石卫", 330, "-1");
    advance(100);
    // The result below depends on this ratio, so a change to the sample's weights fails here first
    // and not as a puzzling position.
    ASSERT_GT(guard->bodyWeight(), 2 * imp->bodyWeight());
    const double guardX = guard->x();
    imp->checkBorder();
    EXPECT_EQ(guard->x(), guardX) << "twice as heavy, it is not moved at all";
    EXPECT_LT(imp->x(), 300);
}

TEST_F(PushingTest, FightersOfOneSideOrOfTwoLanesPassThroughEachOther) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto friendly = fighter("守夜人", 320, "-1");
    // This one is a foe and overlaps the hero too, but stands on lane 2, so the lane alone keeps
    // it from being pushed.
    const auto behind = fighter("守夜人", 310, "2", 2);
    advance(100);
    hero->checkBorder();
    EXPECT_EQ(hero->x(), 300);
    EXPECT_EQ(friendly->x(), 320);
    EXPECT_EQ(behind->x(), 310);
}

/// The overlap of the border boxes of two fighters, left one first.
double overlapOf(const Ref<BasicPerson>& left, const Ref<BasicPerson>& right) {
    // The order of the arguments matters: the result is positive for bodies that overlap and
    // negative for a gap between them.
    return left->getRejectArea()["x2"].toNumber() - right->getRejectArea()["x"].toNumber();
}

TEST_F(PushingTest, AFighterThatCannotBeMovedLeavesTheWholeOverlapToTheOther) {
    // One way of holding a fighter in place. hold is run on the settled pair, and isLeftHeld tells
    // which of the two must keep its position.
    struct Case {
        const char* name;
        std::function<void(ZWorld&, BasicPerson& left, BasicPerson& right)> hold;
        bool isLeftHeld;
    };
    const Case cases[] = {
        {"no push on the pushed", [](ZWorld&, BasicPerson&, BasicPerson& right) { right.isNoPush = true; },
         false},
        {"the pushed is bound", [](ZWorld&, BasicPerson&, BasicPerson& right) { right.isBinding = true; },
         false},
        {"the pushed stands at the right border",
         [](ZWorld& scene, BasicPerson&, BasicPerson& right) {
             right.isCheckWorldBorder = true;
             // The border is laid exactly on the fighter's right edge, x plus halfX, which leaves
             // it no room to give way.
             scene.rightBorder = right.x() + right.halfX;
         },
         false},
        {"no push on the pusher", [](ZWorld&, BasicPerson& left, BasicPerson&) { left.isNoPush = true; },
         true},
        {"the pusher stands at the left border",
         [](ZWorld& scene, BasicPerson& left, BasicPerson&) {
             left.isCheckWorldBorder = true;
             scene.leftBorder = left.x() - left.halfX;
         },
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // NaN stands for no border. Without this reset, a border set by one case would still hold
        // fighters in the next.
        world->leftBorder = world->rightBorder = kNaN;
        const auto left = fighter("守夜人", 300, "-1");
        const auto right = fighter("守夜人", 340, "2");
        advance(100);
        const double overlap = overlapOf(left, right);
        ASSERT_GT(overlap, 10);
        each.hold(*world, *left, *right);

        left->checkBorder();
        // With an overlap of 30, a held right fighter sends the left one from 300 to 270, and a
        // held left fighter sends the right one from 340 to 370.
        EXPECT_NEAR(left->x(), each.isLeftHeld ? 300 : 300 - overlap, 0.5);
        EXPECT_NEAR(right->x(), each.isLeftHeld ? 340 + overlap : 340, 0.5);
        for (const auto& one : {left, right}) one->dispose();
        world->persons.clear();
    }
}

TEST_F(PushingTest, FightersOfOneSideGiveWayATenthWhileOneOfThemIsHitAndItsPushIsOn) {
    struct Case {
        bool isPushOn, isPusherHit, isOtherHit, isPushed;
    };
    // A hit on either of the two is enough while the push is on. Without a hit, or with the push
    // off, they pass through each other as friends do.
    for (const auto& [isPushOn, isPusherHit, isOtherHit, isPushed] : {
             Case{true, true, false, true},
             Case{true, false, true, true},
             Case{true, false, false, false},
             Case{false, true, true, false},
         }) {
        SCOPED_TRACE(::testing::Message() << isPushOn << isPusherHit << isOtherHit);
        const auto hero = fighter("守夜人", 300, "-1");
        const auto friendly = fighter("守夜人", 320, "-1");
        advance(100);
        const double overlap = overlapOf(hero, friendly);
        // The switch is set on the hero alone, the one whose checkBorder is called.
        hero->underAttackPush = isPushOn;
        hero->setIsUnderAttack(isPusherHit);
        friendly->setIsUnderAttack(isOtherHit);

        hero->checkBorder();
        // The distance is checked, not who moved. It starts at 20, so an overlap of 50 would widen
        // it to 25 when they push and leave it at 20 otherwise.
        EXPECT_NEAR(friendly->x() - hero->x(), 20 + (isPushed ? overlap / 10 : 0), 0.5);
        for (const auto& one : {hero, friendly}) one->dispose();
        world->persons.clear();
    }
}

TEST_F(PushingTest, ASceneWallPushesAFighterOutUnlessItStandsAtAWorldBorder) {
    for (const bool isAtBorder : {false, true}) {
        SCOPED_TRACE(isAtBorder);
        const auto hero = fighter("守夜人", 300, "-1");
        advance(100);
        hero->isCheckWorldBorder = true;
        // One unit of room to the right still counts as standing at the border; NaN takes the
        // border away for the other case.
        world->rightBorder = isAtBorder ? hero->x() + hero->halfX + 1 : kNaN;
        // A wall that the body reaches into by 30 from the left.
        const double left = hero->getRejectArea()["x2"].toNumber() - 30;
        world->areaBorders = {Value::record(
            {{"wall", Value::list({Value::record({{"x", left},
                                                  {"x2", left + 400},
                                                  {"y", 0},
                                                  {"y2", 1000},
                                                  {"isPush", true},
                                                  {"o", Value::record({{"id", "wall"}})}})})}})};

        hero->checkBorder();
        // The wall reaches 30 into the body, so a free fighter goes from 300 back to 270, while
        // one at the border keeps its place.
        EXPECT_NEAR(hero->x(), isAtBorder ? 300 : 270, 0.5);
        hero->dispose();
        world->persons.clear();
    }
}

TEST_F(PushingTest, AFighterDeepInAWallThatRunsOnPastTheBorderIsPutOutByTheFaceInTheWorld) {
    for (const bool isAtBorder : {false, true}) {
        SCOPED_TRACE(isAtBorder);
        const auto hero = fighter("守夜人", 300, "-1");
        advance(100);
        hero->isCheckWorldBorder = true;
        // Both borders lie well short of the wall's far face, which is 1000 beyond the near one.
        // Leaving by that face would put the fighter outside the world.
        world->rightBorder = isAtBorder ? hero->x() + hero->halfX + 1 : 600;
        // Its face lies a little left of the body's left edge, so that the body's middle has passed it; the
        // far face lies beyond the border.
        const double face = hero->getRejectArea()["x"].toNumber() - 5;
        world->areaBorders = {Value::record(
            {{"wall", Value::list({Value::record({{"x", face},
                                                  {"x2", face + 1000},
                                                  {"y", 0},
                                                  {"y2", 1000},
                                                  {"isPush", true},
                                                  {"o", Value::record({{"id", "wall"}})}})})}})};

        hero->checkBorder();
        EXPECT_LT(hero->x(), 300);
        // The body's right edge must end on the near face, so the fighter is moved left by its
        // full width and 5 more.
        EXPECT_NEAR(hero->getRejectArea()["x2"].toNumber(), face, 0.5);
        hero->dispose();
        world->persons.clear();
    }
}

TEST_F(PushingTest, KnockedFlyingIntoABorderItDropsAndRebounds) {
    for (const auto& [name, isShaking] : {std::pair{"守夜人", false}, std::pair{"石卫", true}}) {
        SCOPED_TRACE(name);
        const auto flier = fighter(name, 300, "2");
        advance(100);
        // A weight of 70 or more is what makes the impact shake the world; this ties the sample's
        // figures to the expected result.
        ASSERT_EQ(flier->bodyWeight() >= 70, isShaking);
        flier->isCheckWorldBorder = true;
        world->rightBorder = 400;
        flier->isHoleMovie = false;
        ASSERT_TRUE(flier->gotoPlayLabel("击飞").isPresent());
        flier->setJumpY(-200);
        // Starts a flight with powers 20 and -5, so that the values checked after the impact can
        // be told from those it began with.
        flier->zml->setMovie(20, -5, 1, 1);
        flier->zml->play();
        ASSERT_TRUE(flier->zml->isMoveing);
        // The count is compared with its earlier value, so shakes from before the impact do not
        // matter.
        const int shakesBefore = world->currShakeNum();

        // The target of 500 lies past the border at 400. The drop and the new powers are set
        // within this call, as no frame runs before the checks.
        flier->moveToX(500);
        EXPECT_EQ(flier->getCurrLabel(), "击倒");
        EXPECT_EQ(flier->zml->srcXP, world->formatPower(10));
        EXPECT_EQ(flier->zml->srcYP, world->formatPower(-10));
        EXPECT_EQ(flier->zml->srcGravity, world->formatPower(1));
        EXPECT_EQ(world->currShakeNum() > shakesBefore, isShaking);
        flier->dispose();
        world->persons.clear();
    }
}

TEST_F(PushingTest, AHiddenFighterComesBackOnTheLaneThatItHad) {
    const auto hero = fighter("守夜人", 420, "-1", 2);
    advance(100);
    const double y = hero->y();
    hero->setVisible(false);
    // Hiding takes the fighter out of its parent, so the lane cannot be read back from the display
    // tree when it is shown again.
    EXPECT_FALSE(hero->parent());
    advance(100);

    hero->setVisible(true);
    EXPECT_EQ(hero->line(), 2);
    EXPECT_EQ(hero->parent(), world->mosterSp2);
    EXPECT_EQ(hero->x(), 420);
    EXPECT_EQ(hero->y(), y);
    EXPECT_TRUE(hero->visible());
}

}  // namespace
}  // namespace quorin::test
