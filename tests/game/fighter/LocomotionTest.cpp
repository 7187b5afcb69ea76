/*
 * Presses keys on a fighter and checks which label plays and how far the fighter travels. Changes
 * that a call makes immediately are read with getCurrLabel, while plays and advance let game time
 * pass for labels that follow on by themselves. Travel is judged against a position stored before
 * time runs: x falls to the left, and jumpY is negative above the ground. The later tests set
 * stun, hit hold and player control directly, then check that labels and the AI follow.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

using LocomotionTest = FighterTest;

TEST_F(LocomotionTest, StandsIdleAtOnceAndWalksByItsOwnRootMotion) {
    const auto hero = fighter();
    EXPECT_EQ(hero->getCurrLabel(), "待机");
    EXPECT_EQ(hero->defaultWait, "待机");

    const double start = hero->x();
    hero->key_right(true);
    EXPECT_EQ(hero->getCurrLabel(), "起走");
    // The key stays down here, so the starting label passes into the steady walk without further
    // input.
    ASSERT_TRUE(plays(hero, "走"));
    advance(400);
    EXPECT_GT(hero->x(), start + 30);

    hero->key_right(false);
    EXPECT_EQ(hero->getCurrLabel(), "走停");
    EXPECT_TRUE(plays(hero, "待机"));
}

// The bone guard is drawn by a skeleton, whose labels carry the rig's root motion as a frame clip's do.
TEST_F(LocomotionTest, ASkeletonFighterWalksByItsRootMotionToo) {
    const auto guard = fighter("骨卫", 500, "2");
    EXPECT_TRUE(guard->zcs());
    const double start = guard->x();
    guard->key_right(true);
    ASSERT_TRUE(plays(guard, "走"));
    advance(500);
    EXPECT_GT(guard->x(), start + 30);

    guard->key_right(false);
    ASSERT_TRUE(plays(guard, "待机"));
    // The walk to the left is measured from where the first one stopped, so the distance already
    // covered to the right cannot hide it.
    const double stopped = guard->x();
    guard->key_left(true);
    advance(800);
    EXPECT_EQ(guard->gameDirection(), -1);
    EXPECT_LT(guard->x(), stopped - 30);
}

TEST_F(LocomotionTest, RunsWhenRunningIsItsDefaultAndBrakesWhenTheKeyIsLetGo) {
    const auto hero = fighter();
    hero->setDefaultContralRun(true);
    hero->key_right(true);
    EXPECT_EQ(hero->getCurrLabel(), "起跑");
    ASSERT_TRUE(plays(hero, "跑"));

    // A key against the facing brakes a runner before it turns.
    hero->key_right(false);
    EXPECT_EQ(hero->getCurrLabel(), "跑停");
    EXPECT_TRUE(plays(hero, "待机"));

    // With moveState at 1 the walk wins over the run default set above: the same press that gave
    // 起跑 now gives 起走.
    hero->moveState = 1;
    advance(40);
    hero->key_right(true);
    EXPECT_EQ(hero->getCurrLabel(), "起走");
}

TEST_F(LocomotionTest, TurnsToAKeyAgainstItsFacingAndDashesOnADoubleTap) {
    const auto hero = fighter();
    hero->key_left(true);
    EXPECT_EQ(hero->getCurrLabel(), "转身");
    // The turn may be followed by the start of the walk or already by the walk itself, so either
    // label passes.
    ASSERT_TRUE(plays(hero, "起走") || hero->getCurrLabel() == "走");
    EXPECT_EQ(hero->gameDirection(), -1);
    hero->key_left(false);
    ASSERT_TRUE(plays(hero, "待机"));

    tap(*hero, &BasicPerson::key_left, 60);
    advance(100);
    // This second press comes 100 after the first tap ended, close enough to count as a double tap
    // and give the dash instead of a walk.
    hero->key_left(true);
    EXPECT_EQ(hero->getCurrLabel(), "前冲");
    const double start = hero->x();
    hero->key_left(false);
    // The dash is not cut by the key that is let go, and carries the fighter on.
    advance(200);
    EXPECT_LT(hero->x(), start - 40);
    EXPECT_TRUE(plays(hero, "待机"));
}

TEST_F(LocomotionTest, JumpsTwiceAtMostBeforeItLandsAgain) {
    const auto hero = fighter();
    hero->key_up(true);
    EXPECT_EQ(hero->getCurrLabel(), "起跳");
    ASSERT_TRUE(plays(hero, "上跳"));
    EXPECT_EQ(hero->jumpNum(), 1);
    advance(80);
    EXPECT_LT(hero->jumpY(), 0);

    // The release makes the next call a fresh press, which is what asks for the second jump.
    hero->key_up(false);
    hero->key_up(true);
    EXPECT_EQ(hero->getCurrLabel(), "二段跳");
    EXPECT_EQ(hero->jumpNum(), 2);
    hero->key_up(false);
    advance(40);
    hero->key_up(true);
    EXPECT_EQ(hero->getCurrLabel(), "二段跳") << "a third jump is refused";
    EXPECT_FALSE(hero->isJumpEnable());
    hero->key_up(false);

    ASSERT_TRUE(advanceUntil([&] { return !hero->isFly(); }, 5000));
    EXPECT_TRUE(plays(hero, "待机"));
    EXPECT_TRUE(hero->isJumpEnable());
}

TEST_F(LocomotionTest, AShortHopCarriesLessOfTheJump) {
    const auto high = fighter("守夜人", 300);
    const auto low = fighter("守夜人", 600);
    // Both leave the ground in the same frame, so the time at which the key is let go is the one
    // difference between them.
    for (const auto& who : {high, low}) who->key_up(true);
    advance(100);
    low->key_up(false);
    double highest[2] = {0, 0};
    for (int frame = 0; frame < 50; ++frame) {
        advanceFrames();
        // Up is negative, so the minimum keeps the highest point: peaks of -100 and -80 would pass
        // the check below, since -100 is less than -90.
        highest[0] = std::min(highest[0], high->jumpY());
        highest[1] = std::min(highest[1], low->jumpY());
    }
    EXPECT_LT(highest[0], highest[1] - 10);
}

TEST_F(LocomotionTest, AStunKeepsOutEveryLabelButHurtsAndEndsWithIdle) {
    const auto hero = fighter();
    hero->xuanyun(0);
    EXPECT_TRUE(hero->isXuanyuning);
    EXPECT_TRUE(hero->isUnderAttack());

    // The clip's hold is lifted first, so that the refusal below comes from the stun and not from
    // a clip that may not be cut.
    hero->isHoleMovie = false;
    advance(40);
    EXPECT_FALSE(hero->gotoPlayLabel("走"));
    EXPECT_NE(hero->getCurrLabel(), "走");
    hero->isHoleMovie = false;
    hero->gotoPlayLabel("挨打");
    EXPECT_EQ(hero->getCurrLabel(), "挨打");

    hero->xuanyunFin();
    EXPECT_FALSE(hero->isXuanyuning);
    EXPECT_EQ(hero->defaultWait, hero->daiji);
}

TEST_F(LocomotionTest, TheRestOfAHitHoldKeepsItIdleWithItsAIStopped) {
    const auto hero = fighter();
    const auto ai = hero->getAi();
    ai->isStart = true;
    advance(100);
    // A hold of 500 that began 200 ago has 300 left, so the 350 advanced further down carries the
    // clock past its end.
    hero->onHitTime = ZSetTimeout::getNow() - 200;
    hero->onHitHostTime = 500;
    hero->wait();
    EXPECT_NE(hero->delayWaitID, -1);
    EXPECT_FALSE(ai->isStart);
    EXPECT_TRUE(ai->isAutoStart);
    EXPECT_EQ(hero->getCurrLabel(), "待机");

    advance(350);
    EXPECT_EQ(hero->delayWaitID, -1) << "the hold is over, and the choice ran again";
    EXPECT_TRUE(isNaN(hero->onHitHostTime));
}

TEST_F(LocomotionTest, StoppingThePlayersControlTurnsARunIntoAWalk) {
    const auto hero = fighter();
    hero->contralStart();
    EXPECT_FALSE(hero->isContralStop());
    EXPECT_EQ(hero->hitColor, 0xFF6600u);
    hero->setDefaultContralRun(true);
    hero->key_right(true);
    ASSERT_TRUE(plays(hero, "跑"));

    hero->contralStop(true);
    EXPECT_EQ(hero->getCurrLabel(), "跑") << "without letting go of the keys, it runs on";
    hero->contralStop();
    EXPECT_TRUE(hero->isContralStop());
    EXPECT_EQ(hero->getCurrLabel(), "走");
}

}  // namespace
}  // namespace quorin::test
