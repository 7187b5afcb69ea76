/*
 * Checks where an actor ends up and how it stands there: sideways moves with their least step,
 * borders and pits, height against the lane, landing, facing, weight, and what the records on a
 * clip's frames do to it. Tests put an actor on its idle label, change its position, label or
 * surroundings by hand, and read the result at once or after the clock has run. jumpY is 0 on the
 * lane, negative in the air and positive when sunk into a pit. setX serves to put an actor at a
 * starting point, while moveToX and moveHandle are the moves under test. Borders and pits are set
 * on the world that the actors of a test share.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/actor/ZGameUtil.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/role/RoleInfo.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

// Actors made by idle() stand at x 300 facing right unless a test says otherwise, and the expected
// positions below are counted from there.
class PlacementTest : public ActorTest {
public:
    PlacementTest() { unit = Util::powerScale; }

    Ref<ZGameSprite> idle(const ActorClip& clip = ActorClip::standard(), double x = 300) {
        const auto actor = addActor(clip, x);
        actor->gotoPlayLabel("待机");
        return actor;
    }

    double unit = 1;
};

// Moving sideways.

TEST_F(PlacementTest, MovesBelowTheLeastStepAreDroppedAndTheWalkScaleShortensTheRest) {
    const auto actor = idle();
    // The least step is 3 design pixels: 2.9 is refused with false and leaves x as it was, while
    // exactly 3 is carried out.
    EXPECT_FALSE(actor->moveToX(300 + 2.9 * unit));
    EXPECT_EQ(actor->x(), 300);
    EXPECT_TRUE(actor->moveToX(300 + 3 * unit));
    EXPECT_EQ(actor->x(), 300 + 3 * unit);

    actor->setWalkScale(0.5);
    // A NaN scale is not taken up and the 0.5 stays, so the move of 10 below becomes 5.
    actor->setWalkScale(kNaN);
    actor->moveToX(actor->x() + 10);
    EXPECT_EQ(actor->x(), 305 + 3 * unit);
}

TEST_F(PlacementTest, ACheckedBorderStopsTheActorOnceAndAPassAreaLetsItThrough) {
    const auto actor = idle();
    listen(actor, {ZGameSprite::EVENT_BORDER_TOUCH});
    actor->isCheckWorldBorder = true;
    world->rightBorder = 500;
    EXPECT_TRUE(actor->moveToX(600));
    // The edge of the body stops at the border, not its middle, so x ends half a width short of
    // 500.
    EXPECT_EQ(actor->x(), 500 - actor->halfX);
    // Pushing on against a border already reached moves nothing and sends no second event.
    EXPECT_FALSE(actor->moveToX(650));
    EXPECT_EQ(heard.size(), 1u);

    world->isCheckRightBorder = false;
    EXPECT_TRUE(actor->moveToX(650));
    EXPECT_EQ(actor->x(), 650);
}

TEST_F(PlacementTest, OnTheFloorAHeightBelowItStaysNought) {
    const auto actor = idle();
    actor->setJumpY(40);
    EXPECT_EQ(actor->jumpY(), 0);
    actor->setJumpY(-40);
    EXPECT_EQ(actor->jumpY(), -40);
    // superY is the lane's y plus jumpY, so 40 up in the air is 40 less.
    EXPECT_EQ(actor->superY(), kLine1 - 40);
}

// Landing.

TEST_F(PlacementTest, AProjectileThatEndsOnTouchingDownPlaysItsEnd) {
    const auto owner = idle();
    const auto prop = make<ZGameSprite>(Value(actorLibrary(ActorClip::standard().label("销毁", 2), "prop")));
    prop->prop_user = owner;
    // The ttd entry in the op record asks for the end at touchdown. 销毁 is then played, and the
    // prop is disposed once that label has run.
    prop->obj = Value::record({{"op", Value::record({{"ttd", 1}})}});
    place(prop);
    prop->gotoPlayLabel("待机");
    prop->setJumpY(-50);
    prop->onTouchFloor();
    EXPECT_EQ(prop->currPlayLabel(), "销毁");
    EXPECT_TRUE(advanceUntil([&] { return prop->isDispose(); }, 1000));
}

TEST_F(PlacementTest, ADeadActorLandingFromAKnockPlaysItsDeadLanding) {
    const auto actor = idle(ActorClip::standard().label("击倒落地死亡"));
    actor->gotoPlayLabel("击倒");
    // The knock must name 击倒落地 as its landing first, because the dead landing is that same label
    // with 死亡 added.
    ASSERT_EQ(actor->f_label(), "击倒落地");
    actor->isDie = true;
    actor->setJumpY(-150);
    actor->onTouchFloor();
    EXPECT_EQ(actor->currPlayLabel(), "击倒落地死亡");
    EXPECT_EQ(actor->jumpY(), 0);
}

TEST_F(PlacementTest, AHopTooSmallToCountPlaysNoLandingLabel) {
    const auto actor = idle(ActorClip::standard().label("跳落地"));
    actor->gotoPlayLabel("攻击");
    // Both hops are given in design pixels: from 10 up the landing goes unnoticed and the attack
    // plays on, from 30 up it plays 跳落地.
    actor->setJumpY(-10 * unit);
    actor->onTouchFloor();
    EXPECT_EQ(actor->currPlayLabel(), "攻击");

    actor->setJumpY(-30 * unit);
    actor->onTouchFloor();
    EXPECT_EQ(actor->currPlayLabel(), "跳落地");
}

// Set-up, facing and weight.

TEST_F(PlacementTest, AClipDrawnFacingLeftFacesRightInTheGame) {
    const auto actor = idle(ActorClip::standard().set("direction", -1));
    // gameDirection is the facing in the game, mcDir the way the clip is drawn, and direction the
    // two multiplied: 1 * -1 = -1.
    EXPECT_EQ(actor->gameDirection(), 1);
    EXPECT_EQ(actor->mcDir, -1);
    EXPECT_EQ(actor->direction(), -1);
}

TEST_F(PlacementTest, TurningWhileIdlePlaysTheTurnFirst) {
    const auto actor = idle(ActorClip::standard().label("转身", 2));
    // While the turn label plays the facing is still the old one. The call with true skips the
    // label and turns the actor at once.
    actor->turnDirection();
    EXPECT_EQ(actor->currPlayLabel(), "转身");
    EXPECT_EQ(actor->gameDirection(), 1);

    actor->turnDirection(true);
    EXPECT_EQ(actor->gameDirection(), -1);
    EXPECT_EQ(actor->delayDirection, -1);
}

TEST_F(PlacementTest, AnActorThatCanBackAwayWillNotTurnItsBackOnItsTarget) {
    const auto actor = idle(ActorClip::standard().label("后退"));
    const auto foe = idle(ActorClip::standard(), 500);
    // Holding the facing takes the 后退 label and a living target in the AI. The foe stands at 500,
    // to the right, so a turn to the left is refused even when forced.
    actor->ai = make<ZAI>(actor);
    actor->ai->target = foe;
    EXPECT_TRUE(actor->lockTargetDir());
    actor->turnDirection(true);
    EXPECT_EQ(actor->gameDirection(), 1);
}

TEST_F(PlacementTest, AFallenTargetNoLongerHoldsTheFacingOfOneThatBacksAway) {
    const auto actor = idle(ActorClip::standard().label("后退"));
    const auto foe = idle(ActorClip::standard(), 500);
    actor->ai = make<ZAI>(actor);
    actor->ai->target = foe;
    // Only the foe's death differs from the test above, and with it the lock is gone and the same
    // forced turn goes through.
    foe->isDie = true;
    EXPECT_FALSE(actor->lockTargetDir());
    actor->turnDirection(true);
    EXPECT_EQ(actor->gameDirection(), -1);
}

TEST_F(PlacementTest, WeightFollowsHeightAndNeverFallsBelowOneKilogram) {
    EXPECT_EQ(ZGameUtil::getWeight(170), 62);
    EXPECT_EQ(ZGameUtil::getWeight(140), 44);
    // The weights lie on a line of 0.6 kg per centimetre: 62 at 170 and 44 at 140 give 68 at 180
    // and 50 at 150, which a wbl of 2 doubles to 100. At 60 and 66 the line gives -4 and -0.4, and
    // both are raised to 1.
    const struct {
        double cm;
        double wbl;
        double kg;
    } cases[] = {{150, 2, 100}, {180, 1, 68}, {60, 1, 1}, {66, 1, 1}};
    for (const auto& c : cases) {
        const auto actor = idle(ActorClip::standard().property("personCM", c.cm).property("wbl", c.wbl));
        EXPECT_DOUBLE_EQ(actor->bodyWeight(), c.kg) << c.cm;
    }
    // A light body is shoved as far as a heavy one would push it.
    const auto tiny = idle(ActorClip::standard().property("personCM", 60));
    const auto big = idle(ActorClip::standard().property("personCM", 180));
    EXPECT_GT(tiny->getWeightBl(big), 0);
}

TEST_F(PlacementTest, AMonsterRisesOutOfACorpseAndTakesItsName) {
    provideLibrary("effect", "other",
                   ClipLibrary("effect")
                       .clip("尸变", ClipRecord(2).layer({keyframe("", 2)}))
                       .clip("吸魂法阵", ClipRecord(2).layer({keyframe("", 2)})));
    provideLibrary("狼", "person", actorLibrary(ActorClip::standard(), "lang"));
    // The lookup knows a single key, prefix included, and answers absent for others. Its model
    // names the library provided above.
    Util::pluginObj.set(
        "getModelObj", Function([](const std::string& key) {
            return key == "id:wolf" ? Value::record({{"model", "狼"}, {"mcName", "root"}}) : Value();
        }));
    const auto corpse = idle(ActorClip::standard(), 420);
    corpse->name = "守墓人";
    corpse->turnDirection(true);

    // Neither call may use up the corpse: the first id lacks the prefix the lookup expects and the
    // second names a model it does not have.
    ZGameUtil::cadaverization(corpse, "wolf");
    ZGameUtil::cadaverization(corpse, "id:bear");
    advance(400);
    EXPECT_FALSE(corpse->isDispose());

    ZGameUtil::cadaverization(corpse, "id:wolf");
    ASSERT_TRUE(advanceUntil([&] { return corpse->isDispose(); }, 2000));
    Ref<ZGameSprite> monster;
    // The test holds no reference to the monster, so it searches the clips for the name taken
    // over, leaving out the corpse, which bears the same name.
    for (const auto& clip : ZClip::memoryDebugCatch()) {
        const auto actor = clip.as<ZGameSprite>();
        if (actor && actor != corpse && actor->name == "守墓人") monster = actor;
    }
    ASSERT_TRUE(monster);
    // Place and facing come from the corpse as well as the name, and the monster begins by getting
    // up.
    EXPECT_EQ(monster->x(), 420);
    EXPECT_EQ(monster->gameDirection(), -1);
    EXPECT_EQ(monster->currPlayLabel(), "起身");
}

// Notes the ids it is asked to load instead of loading them, so that a test can count the calls.
class Watchman : public ZGameSprite {
public:
    void loadMosterID(const Value& id) override { loaded.push_back(id.str()); }
    std::vector<std::string> loaded;
};

TEST_F(PlacementTest, AMonsterIdOfTheClipIsLoadedOnceAfterTheLastSetUp) {
    // The element brings the blade trail of its own.
    provideLibrary("冰刀光特效", "effect");
    // The property text holds two entries parted by a semicolon: the monster id and the element.
    const Value library = actorLibrary(ActorClip::standard().property("other", "id:wolf;属性:冰"), "watch");
    const auto actor = make<Watchman>(library);
    place(actor);
    advance(50);
    // The second set-up starts the wait anew. The first check comes 110 ms after the first set-up
    // but only 60 after this one, and finds nothing loaded; at 120 ms after it the id has been
    // loaded, and once only.
    actor->setMovieObject(library);
    advance(60);
    EXPECT_TRUE(actor->loaded.empty());
    advance(60);
    EXPECT_THAT(actor->loaded, ::testing::ElementsAre("wolf"));
    EXPECT_EQ(actor->dam_type, "冰");
    // The trail is named after the element, 冰 in front of 刀光特效, and the name comes back in pinyin.
    EXPECT_EQ(actor->getGlobalEffect("刀光"), "bingdaoguangtexiao");
}

// The frame step.

TEST_F(PlacementTest, AnOncePerFlightRecordActsAgainOnlyAfterALanding) {
    ActorClip clip = ActorClip::standard();
    // The label loops while the actor is in the air, so the frame with the impulse comes round
    // again during the flight. ald keeps it from acting a second time until the actor has landed.
    clip.label("旋", 2, {{"loop", 0}, {"noStopPower", true}})
        .at("scriptObj", "旋", 0,
            Value::record({{"py", -10}, {"p_o", Value::record({{"gravity", 1}})}, {"ald", 1}}));
    const auto actor = idle(clip);
    int impulses = 0;
    actor->addEventListener(ZGameSprite::EVENT_POWER_LISTENER, [&] { ++impulses; });
    actor->gotoPlayLabel("旋");
    ASSERT_TRUE(advanceUntil([&] { return actor->jumpY() == 0; }, 3000));
    EXPECT_EQ(impulses, 1);
    EXPECT_TRUE(advanceUntil([&] { return impulses == 2; }, 500));
}

TEST_F(PlacementTest, AFireTrailHighInTheAirWaitsUntilTheActorComesLow) {
    ActorClip clip = ActorClip::standard();
    clip.label("火", 4, {{"noStopPower", true}})
        .at("scriptObj", "火", 0, Value::record({{"o_info", "特效火"}}));
    // Heights are negative, so low enough means a larger number than this limit: at -500 the fire
    // waits with checkFireEffect set, at -399 it no longer does.
    world->MIN_JUMP_FIRE = -400 * unit;
    const auto actor = idle(clip);
    actor->setJumpY(-500 * unit);
    actor->gotoPlayLabel("火");
    ASSERT_TRUE(actor->fel);
    EXPECT_TRUE(actor->checkFireEffect);
    actor->setJumpY(-399 * unit);
    EXPECT_FALSE(actor->checkFireEffect);

    // The flag text is read once; the next pass of the frame acts on what was read.
    advance(100);
    actor->setJumpY(-500 * unit);
    actor->isHoleMovie = false;
    actor->gotoPlayLabel("火");
    EXPECT_TRUE(actor->checkFireEffect);
}

TEST_F(PlacementTest, RootMotionIsSpreadOverTheTicksAndNotCountedTwice) {
    const auto actor = idle();
    actor->gotoPlayLabel("走");
    ASSERT_TRUE(actor->tweenObj.isPresent());
    const double start = actor->x();
    advance(20);
    EXPECT_GT(actor->x(), start);
    EXPECT_LT(actor->x(), start + 10);

    // The frame whose motion the ticks have begun moves only by what is left of it.
    actor->stop();
    const double before = actor->x();
    // A glide already begun for frame 77: of its 10 there are 4 left in mx, and that is what the
    // frame itself still adds.
    actor->tweenObj = Value::record({{"x", 10}, {"y", 0}, {"time", 0.04}, {"id", 77}, {"mx", 4}, {"my", 0}});
    actor->moveHandle(Value::record({{"id", 77}, {"x", 10}, {"y", 0}, {"moveType", 1}}));
    EXPECT_EQ(actor->x(), before + 4);
    // An id other than the glide's is a frame not yet begun, so it moves the full 10, and 4 + 10 =
    // 14.
    actor->moveHandle(Value::record({{"id", 78}, {"x", 10}, {"y", 0}, {"moveType", 1}}));
    EXPECT_EQ(actor->x(), before + 14);
    // A frame of type 1 is not followed by a glide.
    EXPECT_TRUE(actor->tweenObj.isAbsent());
}

// A blow's step stops short of a pit's rim for the player's hero, as a border stops him; whoever else steps,
// or the hero with a move key held, in the air or already over the pit, goes where the step takes him, but
// a step along the ground that would reach past the pit in one go ends in it.
TEST_F(PlacementTest, TheHerosOwnRootMotionStopsShortOfAPitsRim) {
    const Value pit = Value::record({{"x", 340}, {"x2", 380}, {"y", 0}, {"y2", 1000}, {"hollow", true}});
    world->areaBorders.push_back(Value::record({{"沟", Value::list({pit})}}));
    const auto hero = addFighter();
    hero->gotoPlayLabel("待机");
    // Being the user is what sets the hero apart here; the foe further down is made the same way
    // and gets no stop at the rim.
    RoleInfo::getInstance()->setUser(hero);
    // The step is counted in the direction the actor faces: turned left, a step of 100 from 420
    // heads for 320.
    const auto step = [](const Ref<ZGameSprite>& actor, double from, double by) {
        actor->setX(from);
        actor->moveHandle(Value::record({{"x", by}, {"y", 0}, {"moveType", 1}}));
        return actor->x();
    };

    // The step would reach 400, across the pit from 340 to 380, and ends one short of the near
    // rim. Coming from the right he stops at 381 in the same way.
    EXPECT_EQ(step(hero, 300, 100), 339);
    hero->turnLeft(true);
    EXPECT_EQ(step(hero, 420, 100), 381);
    EXPECT_EQ(step(hero, 360, 100), 260) << "over the pit already";
    // The test clip has no fall label, which the engine says as it stands him in the air.
    allowErrors("在空中没有下落动作");
    hero->setJumpY(-50);
    EXPECT_EQ(step(hero, 420, 100), 320) << "in the air";
    hero->setJumpY(0);
    hero->turnRight(true);
    hero->keyX = 1;
    EXPECT_EQ(step(hero, 300, 30), 330) << "walking up to the rim";
    EXPECT_EQ(step(hero, 300, 40), 340) << "walking onto the rim";
    // Landing at 400 would clear the pit in one go, so the step ends in its middle, (340 + 380) /
    // 2 = 360. A step that reaches exactly 380 counts as clearing it too.
    EXPECT_EQ(step(hero, 300, 100), 360) << "walking over it in one step";
    EXPECT_EQ(step(hero, 300, 80), 360) << "walking onto the far rim";
    hero->keyX = 0;

    const auto foe = addFighter();
    foe->gotoPlayLabel("待机");
    // Without the stop at the rim a foe follows the rule for walking: a step across ends in the
    // middle, and one that ends inside the pit stays where it is.
    EXPECT_EQ(step(foe, 300, 100), 360) << "a foe's step";
    EXPECT_EQ(step(foe, 300, 50), 350) << "a foe's step into it";
    EXPECT_EQ(step(foe, 500, 100), 600) << "no pit on the way";
    hero->setJumpY(-50);
    EXPECT_EQ(step(hero, 300, 100), 400) << "over it in the air";
}

// A fighter who has begun to sink into a pit steps out of it only on the side that his fall began near:
// one who walked in at the near rim does not walk on out of the far side, while a jump that came down just
// short of the far rim gets over. (The test world has no depth, so a fall never ends here.)
TEST_F(PlacementTest, AFighterSinkingIntoAPitStepsOutOnlyNearWhereHisFallBegan) {
    const Value narrow = Value::record({{"x", 340}, {"x2", 380}, {"y", 0}, {"y2", 1000}, {"hollow", true}});
    const Value wide = Value::record({{"x", 500}, {"x2", 600}, {"y", 0}, {"y2", 1000}, {"hollow", true}});
    world->areaBorders.push_back(Value::record({{"沟", Value::list({narrow, wide})}}));
    allowErrors("在空中没有下落动作");
    // The fall begins at from and the fighter then tries to step to the x in to; isJump tells
    // whether he drops from the air or walks in, and isOut whether he gets there.
    struct Case {
        const char* what;
        double from;
        bool isJump;
        double to;
        bool isOut;
    };
    // The fighter is 60 wide; the narrow pit is 40 wide, the wide one 100.
    const Case cases[] = {
        {"walked in at the near rim, on over the far one", 342, false, 400, false},
        {"walked in at the near rim, back out over it", 342, false, 320, true},
        {"walked in from the far side, on over the near rim", 378, false, 320, false},
        {"walked into the wide pit, on over its far rim", 505, false, 620, false},
        {"came down just short of the far rim", 375, true, 400, true},
        {"came down in the near half, his body over the far rim", 355, true, 400, true},
        {"came down further from the far rim than his half-width", 345, true, 400, false},
        {"came down in the wide pit's far half", 560, true, 620, true},
        {"came down in the wide pit's near half", 540, true, 620, false},
    };
    // The cases fit one rule: a fighter gets out over a rim if his fall began in that rim's half
    // of the pit or within his half-width of 30 from it. From 355 the far rim at 380 is 25 away
    // and he gets out; from 345 it is 35 away and he does not. In the wide pit 560 lies past the
    // middle at 550 and 540 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hero = addFighter();
        hero->gotoPlayLabel("待机");
        ASSERT_EQ(hero->halfX, 30);
        const bool isRightward = c.to > c.from;
        // The held key makes this walking, which the rim does not stop.
        hero->keyX = isRightward ? 1 : -1;
        if (c.isJump) {
            hero->setX(c.from);
            hero->setJumpY(-30);
        } else {
            // He is put 12 short of the spot and walks the rest, so that 330 to 342, for one,
            // takes him across the rim at 340.
            hero->setX(c.from + (isRightward ? -12 : 12));
            hero->moveToX(c.from);
        }
        // He must be well below the lane before he tries to step out, since the rule is about one
        // who is already sinking.
        ASSERT_TRUE(advanceUntil([&] { return hero->isDispose() || hero->jumpY() > 5; }, 2000));
        ASSERT_FALSE(hero->isDispose());
        // A fall that drifted sideways would begin the step from another place than the case
        // names.
        ASSERT_NEAR(hero->x(), c.from, 1);
        const double sunk = hero->jumpY();
        hero->moveToX(c.to);
        if (c.isOut) {
            EXPECT_EQ(hero->x(), c.to);
            advance(300);
            EXPECT_FALSE(hero->isDispose());
            EXPECT_EQ(hero->jumpY(), 0) << "stood on the lane beside the pit";
        } else {
            const Value pit = c.from < 400 ? narrow : wide;
            // A refused step leaves him strictly between the rims, and the later look at his depth
            // shows that he was not set down on a floor either.
            EXPECT_GT(hero->x(), pit["x"].toNumber());
            EXPECT_LT(hero->x(), pit["x2"].toNumber());
            advance(300);
            EXPECT_GT(hero->jumpY(), sunk) << "still falling, not stood on the lane beyond";
        }
        hero->dispose();
    }
}

TEST_F(PlacementTest, AFrameImpulseLiftsTheActorAndLandsIt) {
    ActorClip clip = ActorClip::standard();
    clip.label("跳", 20, {{"noStopPower", true}})
        .at("scriptObj", "跳", 0,
            Value::record({{"px", 6}, {"py", -20}, {"p_o", Value::record({{"gravity", 2}})}}));
    const auto actor = idle(clip);
    listen(actor, {ZGameSprite::EVENT_POWER_LISTENER, ZGameSprite::EVENT_TOUCH_FLOOR});
    actor->gotoPlayLabel("跳");
    // The first frame's impulse acts within gotoPlayLabel, so the actor is off the lane already
    // and the wait below cannot end before the flight.
    EXPECT_LT(actor->jumpY(), 0);
    EXPECT_TRUE(actor->zml->isMoveing);
    ASSERT_TRUE(advanceUntil([&] { return actor->jumpY() == 0; }, 3000));
    EXPECT_GT(actor->x(), 300);
    // The list has to match in full and in order: one impulse, then one landing.
    EXPECT_THAT(heard, ::testing::ElementsAre("powerListener", "EVENT_TOUCH_FLOOR"));
}

TEST_F(PlacementTest, AFrameThatLetsTheBoxesHitAgainForgetsWhomTheyHitWhateverElseItDoes) {
    // The same flag comes alone and beside a shift, an empty impulse and a leap, since forgetting
    // must not depend on what else the frame brings.
    const std::pair<const char*, Value> frames[] = {
        {"alone", Value::record({{"isHit", 1}})},
        {"with a shift", Value::record({{"sx", 4}, {"isHit", 1}})},
        {"with an impulse of no speed", Value::record({{"px", 0}, {"py", 0}, {"isHit", 1}})},
        {"with a leap", Value::record({{"py", -10}, {"p_o", Value::record({{"gravity", 1}})}, {"isHit", 1}})},
    };
    for (const auto& [name, frame] : frames) {
        SCOPED_TRACE(name);
        ActorClip clip = ActorClip::standard();
        clip.label("再击", 2).at("scriptObj", "再击", 0, frame);
        const auto actor = idle(clip);
        // One entry put in by hand stands for a hit already made. It has to be gone as soon as the
        // label's first frame has been entered, with no time passing.
        actor->passHItV.push(Value::record({{"hitNum", 1}}));
        actor->gotoPlayLabel("再击");
        EXPECT_EQ(actor->passHItV.size(), 0);
        actor->dispose();
    }
}

TEST_F(PlacementTest, ABorderBehindCloseEnoughSendsTheFighterIntoTheOtherLane) {
    // The fighter faces right, so the left border is the one behind him. The two gaps lie on
    // either side of the limit: 499 design pixels send him over, 500 do not.
    for (const double gap : {499.0, 500.0}) {
        ActorClip clip = ActorClip::standard();
        clip.label("后撤", 2).at("scriptObj", "后撤", 0, Value::record({{"o_info", "背后边界跳界"}}));
        const auto fighter = addFighter(clip, 200 + gap * unit);
        world->leftBorder = 200;
        // The list of heard events is shared by both rounds, so the first round's event would
        // otherwise count in the second.
        heard.clear();
        listen(fighter, {ZGameSprite::EVENT_JUMP_LINE});
        advance(100);
        fighter->isHoleMovie = false;
        fighter->gotoPlayLabel("后撤");
        EXPECT_EQ(heard.size(), gap < 500 ? 1u : 0u) << gap;
        fighter->dispose();
    }
}

TEST_F(PlacementTest, TheHerosLeapingCutLiftsHimAndLandsOnItsLandingLabel) {
    useSampleContent();
    Value library;
    ZAssetManager::load("守夜人", "person", Function([&](const Value& lib) { library = lib; }));
    ASSERT_TRUE(advanceUntil([&] { return library.isPresent(); }));
    const auto hero = Util::newPerson(library);
    place(hero, 300);
    advance(100);

    hero->isHoleMovie = false;
    ASSERT_TRUE(hero->gotoPlayLabel("跃斩").isPresent());
    double highest = 0;
    ASSERT_TRUE(advanceUntil(
        [&] {
            // Up is negative, so the smallest jumpY seen is the top of the leap.
            highest = std::min(highest, hero->jumpY());
            return hero->currPlayLabel() == "跃斩落地";
        },
        5000));
    EXPECT_LT(highest, -50 * unit);
    EXPECT_EQ(hero->jumpY(), 0);
    EXPECT_GT(hero->x(), 300 + 20 * unit);
    EXPECT_TRUE(advanceUntil([&] { return hero->currPlayLabel() == "待机"; }, 3000));

    // Walking is root motion alone, and each tick's share of it is well above the least move.
    const double before = hero->x();
    hero->isHoleMovie = false;
    hero->gotoPlayLabel("走");
    // What the first frame moved at once is measured apart, so that the check after the next tick
    // sees only what the glide adds.
    const double walked = hero->x() - before;
    advance(17);
    EXPECT_GT(hero->x() - before, walked);
    advance(500);
    EXPECT_GT(hero->x() - before, 50);
}

}  // namespace
}  // namespace quorin::test
