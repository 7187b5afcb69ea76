/*
 * Checks zml, the motion object that carries an actor through jumps, slides, spins and aimed
 * flights. setMovie starts a motion from a sideways speed, a vertical speed, a gravity and a
 * friction, with an optional record for extras such as spin or aim. Steps then come from the
 * running clock, or from direct calls of advanceTime where a test needs exact numbers. Heights are
 * negative above the lane, so a jump starts with a negative speed and lands when jumpY is back at
 * 0. A projectile is a plain actor with prop_user set, and AimTest gives its owner an AI target to
 * aim at.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "support/engine/Actors.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class MotionTest : public ActorTest {
public:
    MotionTest() {
        // Tests that reason in design pixels multiply by unit, which is the scale the engine
        // itself is using.
        unit = Util::powerScale;
        world->gravity = 2 * unit;
    }

    /// A thing that flies: a plain actor that belongs to `owner`.
    Ref<ZGameSprite> projectile(const Ref<ZGameSprite>& owner, double x = 300,
                                const Value& clip = ActorClip::standard()) {
        const auto prop = make<ZGameSprite>(Value(actorLibrary(clip, "prop")));
        // The owner is set before the prop is placed or plays a label, so it is someone's
        // projectile from its first frame on.
        prop->prop_user = owner;
        place(prop, x);
        prop->gotoPlayLabel("待机");
        return prop;
    }

    /// A plain actor that stands idle.
    Ref<ZGameSprite> standing(double x = 300) {
        const auto actor = addActor(ActorClip::standard(), x);
        actor->gotoPlayLabel("待机");
        return actor;
    }

    double unit = 1;
};

TEST_F(MotionTest, AStraightJumpRisesFallsAndLandsOnce) {
    const auto actor = addActor(ActorClip::standard().label("跳循环", 4, {{"noStopPower", true}}));
    actor->gotoPlayLabel("待机");
    listen(actor, {ZGameSprite::EVENT_TOUCH_FLOOR});
    // Gravity adds 2 to the speed at each step, so the -20 is used up after ten steps and the same
    // pull then brings the actor down.
    actor->zml->setMovie(0, -20, 2, 1);
    ASSERT_TRUE(actor->zml->isMoveing);

    // Whole steps of 1/60 s bring the speed to exactly 0 at the top, where it must not come to rest.
    double highest = 0;
    // The bound of 100 steps makes a motion that does not end fail the checks below instead of
    // hanging the test.
    for (int step = 0; step < 100 && actor->zml->isMoveing; ++step) {
        actor->zml->advanceTime(1.0 / 60);
        highest = std::min(highest, actor->jumpY());
    }
    EXPECT_EQ(highest, -130);
    EXPECT_EQ(actor->jumpY(), 0);
    EXPECT_EQ(actor->zml->yp, 0);
    EXPECT_EQ(actor->x(), 300);
    EXPECT_THAT(heard, ::testing::ElementsAre("EVENT_TOUCH_FLOOR"));
}

TEST_F(MotionTest, AnImpulseOfNoSpeedStopsAndAStopAfterItDoesNothing) {
    const auto actor = standing();
    int impulses = 0;
    // The one event counted comes from setMovie, so neither of the two stops that follow may send
    // another.
    actor->zml->addEventListener(ZMoveLogic::EVENT_MOVIE, [&] { ++impulses; });
    actor->zml->setMovie(0, 0, 2, 1);
    actor->zml->stopMove();
    actor->zml->stopMoveX();
    EXPECT_EQ(impulses, 1);
    EXPECT_FALSE(actor->zml->isMoveing);

    // An acceleration alone starts nothing that stands still ...
    actor->zml->setMovie(0, 0, 0, 0, 1, false, Value::record({{"ax", 1}}));
    advanceFrames(3);
    EXPECT_EQ(actor->x(), 300);

    // ... and speeds up what runs, a step at a time.
    actor->zml->setMovie(10, 0, 0, 0);
    // The zero speeds do not end the run here because the record brings an acceleration; without
    // one, zero speeds were the stop tested above.
    actor->zml->setMovie(0, 0, 0, 0, 1, false, Value::record({{"ax", 1}}));
    EXPECT_TRUE(actor->zml->isMoveing);
}

TEST_F(MotionTest, FrictionSlowsASlideOnTheFloorUntilItStops) {
    const auto actor = standing();
    // Losing 2 a frame, a speed of 20 is spent after ten frames. The slack allowed below is as
    // large as the first and longest step.
    actor->zml->setMovie(20 * unit, 0, 0, 2 * unit);
    ASSERT_TRUE(advanceUntil([&] { return !actor->zml->isMoveing; }, 5000));
    // About 20 + 18 + ... + 2 design pixels: friction is taken once a frame.
    EXPECT_NEAR(actor->x() - 300, 110 * unit, 20 * unit);
}

TEST_F(MotionTest, ATimeScaleReExpressesTheRunningMotion) {
    const auto actor = standing();
    actor->stop();
    actor->zml->setMovie(20, 0, 2, 1);
    // Speeds follow the time scale and accelerations its square: at 0.5 the speed 20 becomes 10,
    // gravity 2 becomes 2 * 0.25 = 0.5 and friction 1 becomes 0.25. Going back to 1 restores the
    // 20, so changes of scale do not pile up.
    actor->zml->setTimeScale(0.5);
    EXPECT_EQ(actor->zml->xp, 10);
    EXPECT_EQ(actor->zml->gravity, 0.5);
    EXPECT_EQ(actor->zml->force, 0.25);
    actor->zml->setTimeScale(1);
    EXPECT_EQ(actor->zml->xp, 20);
}

TEST_F(MotionTest, APeersSnapshotReachesOnlyTheFieldsOfASnapshot) {
    const auto actor = standing();
    const Value snapshot = Value::record({{"xp", 4},
                                          {"yp", 0},
                                          {"srcXP", 4},
                                          {"floorNum", kNaN},
                                          {"targetX", 900},
                                          {"isMoveing", false},
                                          {"zgs", nullptr}});
    // targetX and zgs keep their own values whatever the record says, and the NaN for floorNum
    // leaves a 0 there. The record's isMoveing is false, yet with a speed of 4 the motion runs.
    actor->zml->setObject(snapshot);
    EXPECT_EQ(actor->zml->xp, 4);
    EXPECT_EQ(actor->zml->floorNum, 0);
    EXPECT_TRUE(std::isnan(actor->zml->targetX));
    EXPECT_EQ(actor->zml->zgs, actor);
    EXPECT_TRUE(actor->zml->isMoveing);
    EXPECT_EQ(actor->zml->getObject()["srcXP"], 4);
}

TEST_F(MotionTest, ADeadBodyInTheAirFallsOnUntilItLands) {
    const auto actor = standing();
    actor->gotoPlayLabel("死亡");
    actor->setJumpY(-200);
    actor->zml->setMovie(0, 1, 2, 1);
    actor->isDie = true;
    // isDie has to be set before this call: for a dead body 200 above the lane the stop leaves the
    // fall running, as the corpse would otherwise hang in the air.
    actor->zml->stopMove();
    EXPECT_TRUE(actor->zml->isMoveing);
    ASSERT_TRUE(advanceUntil([&] { return actor->jumpY() == 0; }, 5000));
}

TEST_F(MotionTest, OverAHollowItNeverTouchesTheFloor) {
    // Its fall loop names a landing, which each end of the loop would play on a floor. Sinking from its lane
    // it falls on and on, as it does from the back lane, however far below the lane the air test looks.
    const auto actor = addActor(ActorClip::standard()
                                    .label("跳循环", 4, {{"f_label", "跳落地"}})
                                    .label("跳落地", 4, {{"noLoop", true}}));
    actor->gotoPlayLabel("跳循环");
    int landings = 0;
    actor->addEventListener(ZGameSprite::EVENT_TOUCH_FLOOR, [&] { ++landings; });
    // The pit is only told to the motion: the floor check, which would find none in the scene, stays out.
    actor->isCheckFloorY = false;
    // NaN stands for no floor and must be set before the height, since over a floor a height below
    // the lane is held at 0.
    actor->zml->floorNum = kNaN;
    actor->currFallAO = Value::record({{"id", "坑"}});
    actor->setJumpY(10);
    actor->zml->setMovie(0, 2, 2, 1);
    advanceFrames(30);
    const double sunk = actor->jumpY();
    // The first reading must already lie deeper than minJumpY, so that the frames after it test
    // the fall beyond that depth.
    EXPECT_GT(sunk, actor->minJumpY);
    advanceFrames(10);
    EXPECT_GT(actor->jumpY(), sunk);
    EXPECT_EQ(actor->currPlayLabel(), "跳循环");
    EXPECT_EQ(landings, 0);
}

TEST_F(MotionTest, AnActorEndedInTheMiddleOfAStepLeavesItsMotionAtRest) {
    const auto lander = standing();
    // The test holds its own reference because the actor lets go of its motion when disposed, and
    // the motion is examined after that.
    const Ref<ZMoveLogic> landerMotion = lander->zml;
    lander->addEventListener(ZGameSprite::EVENT_TOUCH_FLOOR, [&] { lander->dispose(); });
    lander->setJumpY(-60);
    lander->zml->setMovie(5, 0, 2, 1);
    ASSERT_TRUE(advanceUntil([&] { return lander->isDispose(); }, 3000));

    ActorClip clip = ActorClip::standard();
    clip.label("跳", 10, {{"noStopPower", true}})
        .at("scriptObj", "跳", 0, Value::record({{"px", 6}, {"py", -20}}));
    const auto jumper = addActor(clip);
    jumper->gotoPlayLabel("待机");
    const Ref<ZMoveLogic> jumperMotion = jumper->zml;
    // This listener runs inside gotoPlayLabel, when the first frame of 跳 gives its impulse, so the
    // actor is disposed while that call is still at work.
    jumper->addEventListener(ZGameSprite::EVENT_POWER_LISTENER, [&] { jumper->dispose(); });
    jumper->gotoPlayLabel("跳");
    EXPECT_TRUE(jumper->isDispose());

    for (const auto& motion : {landerMotion, jumperMotion}) {
        EXPECT_FALSE(motion->zgs);
        EXPECT_FALSE(AnimationClock::contains(motion));
    }
    // More frames run with both actors gone, to show that nothing left on the clock still reaches
    // for them.
    advanceFrames(20);
}

TEST_F(MotionTest, ASlowFrameCountsForAtMostOnePointEightSteps) {
    const struct {
        bool isTimePath;
        double seconds;
        double speedAfter;
    } cases[] = {{true, 0.1, -20 + 2 * 1.8}, {true, 1.0 / 60, -18}, {false, 0.1, -18}};
    for (const auto& c : cases) {
        const auto actor = standing();
        actor->isAutoSkip = c.isTimePath;
        actor->setJumpY(-100);
        actor->zml->setMovie(0, -20, 2, 0);
        actor->zml->advanceTime(c.seconds);
        EXPECT_NEAR(actor->zml->yp, c.speedAfter, 1e-9) << c.isTimePath << " " << c.seconds;
    }
}

TEST_F(MotionTest, ASpinStopsAtItsCap) {
    const auto owner = standing();
    const auto prop = projectile(owner);
    prop->setJumpY(-300);
    // Ten degrees a step against a cap of thirty; the ten steps run below are more than it takes
    // to get there.
    const double step = kPi / 18;
    prop->zml->setMovie(6, 0, 0, 0, 1, true, Value::record({{"fr", step}, {"mr", 3 * step}}));
    for (int frame = 0; frame < 10; ++frame) prop->zml->advanceTime(1.0 / 60);
    // The first step counts twice against the cap: three of them make the whole turn.
    EXPECT_NEAR(prop->rotation(), 3 * step, 1e-9);
    // moveAddR is the sum held against the cap. It goes 20, 30, 40 degrees while the prop turns
    // 10, 20, 30.
    EXPECT_NEAR(prop->moveAddR, 4 * step, 1e-9);
}

class AimTest : public MotionTest {
public:
    /// A fighter whose AI fights `target`, and a projectile of it.
    Ref<ZGameSprite> shooterAt(double targetX) {
        // Each call replaces shooter and target with a new pair. The projectile starts at x 300,
        // so the distance to the target is targetX - 300.
        shooter = addFighter();
        target = addActor(ActorClip::standard(), targetX);
        shooter->getAi()->target = target;
        return projectile(shooter);
    }

    Ref<ZGameSprite> shooter;
    Ref<ZGameSprite> target;
};

TEST_F(AimTest, EveryDistanceGivesTheSameSpeed) {
    const Value aimed = Value::record({{"ap", 1}});
    for (const double distance : {300.0, 1500.0}) {
        const auto prop = shooterAt(300 + distance);
        prop->zml->setMovie(8, 0, 0, 0, 1, true, aimed);
        // The speed of 8 comes out as 10, a factor of 1.25 at both distances, which is why the arc
        // test divides its 20 by 1.25.
        EXPECT_DOUBLE_EQ(prop->zml->xp, 10) << distance;
        EXPECT_EQ(prop->zml->targetX, 300 + distance);
        EXPECT_EQ(prop->zml->lenX, distance);
    }

    const auto behind = shooterAt(100);
    // The prop faces right and its target is behind it, so it is not aimed at: the flight gets a
    // point 2000 design pixels ahead instead, and the speed of -3 is raised to 0.1.
    behind->zml->setMovie(-3, 0, 0, 0, 1, true, aimed);
    EXPECT_DOUBLE_EQ(behind->zml->xp, 0.1);
    EXPECT_EQ(behind->zml->targetX, 300 + 2000 * unit);
}

TEST_F(AimTest, TheArcEndsOnItsEndRotationAndASecondFlightMeasuresItAfresh) {
    const auto prop = shooterAt(500);
    const Value aimed = Value::record({{"ap", 1}});
    prop->zml->setMovie(20 / 1.25, 0, 0, 0, 1, false, aimed);
    ASSERT_TRUE(advanceUntil([&] { return prop->x() > 520; }, 5000));
    const double end = 2 * kPi / 5;
    EXPECT_NEAR(prop->rotation(), end, 1e-9);

    // Batted back: facing the other way, towards a target behind it.
    prop->turnDirection(true);
    prop->setRotation(0);
    target->setX(100);
    prop->zml->setMovie(20 / 1.25, 0, 0, 0, 1, false, aimed);
    advanceFrames(1);
    // One frame into the second flight the turn must still be below half of the end angle; a
    // measure kept from the first flight would put it at the end already.
    EXPECT_LT(std::abs(prop->rotation()), end / 2);
}

TEST_F(AimTest, AHomingProjectileTurnsTowardsItsTarget) {
    const auto prop = shooterAt(700);
    prop->setJumpY(-400);
    prop->zml->setMovie(10, 0, 0, 0, 1, false, Value::record({{"follow", 1}}));
    EXPECT_TRUE(prop->zml->autoRotation);
    for (int frame = 0; frame < 5; ++frame) prop->zml->advanceTime(1.0 / 60);
    // It heads for the middle of the target's body: 400 ahead and 300 down.
    EXPECT_NEAR(prop->rotation(), std::atan2(300, 400), 1e-9);
    EXPECT_GT(prop->jumpY(), -400);
}

TEST_F(MotionTest, ASpentProjectileGoesThreeSecondsAfterItStops) {
    const auto owner = standing();
    const auto plain = projectile(owner);
    const auto kept = projectile(owner, 300, ActorClip::standard().property("other", "禁止自动销毁"));
    const auto ending = projectile(owner, 300, ActorClip::standard().label("销毁", 2));
    // A speed of 4 that loses 2 a frame is spent after two frames, well within the first 500 ms,
    // so the three seconds run out during the second wait.
    for (const auto& prop : {plain, kept, ending}) prop->zml->setMovie(4 * unit, 0, 0, 2 * unit);
    advance(500);
    EXPECT_FALSE(plain->zml->isMoveing);

    advance(3000);
    EXPECT_TRUE(logged("飞行道具力度减没了，自动销毁"));
    EXPECT_EQ(ending->currPlayLabel(), "销毁");
    advance(600);
    EXPECT_TRUE(plain->isDispose());
    EXPECT_FALSE(kept->isDispose());
}

}  // namespace
}  // namespace quorin::test
