/*
 * Starts hit effects directly between two standing figures, without a blow or a hit check, and
 * follows the hit-stop that comes of it: who holds, who shakes, for how long, and when the finish
 * function is called. The fixture puts the attacker at 300 and the target at 380. Its start()
 * makes a new effect each time and keeps it in `effect`, while `finishes` adds up over all the
 * starts of one test. The tests then step time forward and read the places and play states of both
 * figures.
 */
#include <gmock/gmock.h>

#include "game/combat/BatiLogic.h"
#include "game/combat/HitEffectLogic.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A spark of that many frames.
Value sparkClip(int frames = 6) {
    return ClipRecord(frames).layer({keyframe("", frames)});
}

class HitEffectTest : public ActorTest {
public:
    HitEffectTest() {
        // The sparks have to be loaded under these names, because an effect that does not find its
        // spark clip ends at once and holds nobody.
        provideLibrary("effect", "other",
                       ClipLibrary("effect")
                           .clip("打击效果", sparkClip())
                           .clip("刀打击效果", sparkClip())
                           .clip("甲", sparkClip())
                           .clip("乙", sparkClip()));
        attacker = addActor(ActorClip::standard(), 300);
        target = addActor(ActorClip::standard(), 380);
        attacker->gotoPlayLabel("待机");
        target->gotoPlayLabel("待机");
        advance(50);
    }

    /// Starts an effect whose finish function counts its calls.
    Ref<ZClip> start(const Value& box = Value::record(), int num = 4, int stopTime = 0,
                     std::string_view mcName = "打击效果", int gsNum = 0, const Value& struck = {}) {
        // The last effect's reference is overwritten here, so a test that compares two effects
        // must copy the older one first.
        effect = make<HitEffectLogic>();
        return effect->start(attacker, box, target, struck, Function([this] { ++finishes; }), {}, num,
                             stopTime, mcName, gsNum);
    }

    Ref<ZGameSprite> attacker;
    Ref<ZGameSprite> target;
    Ref<HitEffectLogic> effect;
    int finishes = 0;
};

TEST_F(HitEffectTest, TheAttackerHoldsWhileTheTargetShakesThenBothGoOn) {
    const auto spark = start();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->mcName(), "打击效果");
    EXPECT_FALSE(attacker->isPlay());
    EXPECT_EQ(finishes, 0);

    std::vector<double> places;
    // The target swings both ways, so a single frame could catch it on either side of 380; the
    // largest of six places shows the swing forward.
    for (int frame = 0; frame < 6; ++frame) {
        advanceFrames(1);
        places.push_back(target->x());
    }
    // It swings towards the attacker's facing and back, and comes to rest where it stood.
    EXPECT_GT(*std::ranges::max_element(places), 380);
    advance(200);
    EXPECT_EQ(target->x(), 380);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(attacker->isPlay());
}

TEST_F(HitEffectTest, OneStepFinishesBeforeStartReturns) {
    // No time passes before the checks: with one step the finish function runs inside start(),
    // before the caller holds the returned clip.
    start(Value::record(), 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(attacker->isPlay());
}

TEST_F(HitEffectTest, WithoutASparkClipThereIsNoHitStop) {
    // No clip comes back, yet the finish function is still called once, so whatever waits for the
    // end of the hit-stop goes on.
    EXPECT_FALSE(start(Value::record(), 8, 0, "没有的火花"));
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(attacker->isPlay());
    EXPECT_TRUE(effect->isDispose());
}

TEST_F(HitEffectTest, TheAttackerMaySwingLongerThanTheTarget) {
    // The target gets 2 steps and the attacker 8. After 120 ms the target is at rest and the
    // finish function has run, so that call follows the target's steps; the attacker is let go
    // within the next 400 ms.
    start(Value::record(), 2, 0, "打击效果", 8);
    advance(120);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(target->x(), 380);
    EXPECT_FALSE(attacker->isPlay());
    advance(400);
    EXPECT_TRUE(attacker->isPlay());
    EXPECT_EQ(attacker->x(), 300);
}

TEST_F(HitEffectTest, ANewerHitFinishesTheOlderAndKeepsTheRestingPlace) {
    start();
    advanceFrames(1);
    const auto older = effect;
    start();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(older->isHitFin);
    // The second hit lands while the target is off its place in the first one's shake. Were the
    // current x taken as the resting place, the target would drift a little with each hit in a
    // quick series.
    EXPECT_EQ(effect->srcX, 380);
    EXPECT_EQ(HitEffectLogic::effectOf(target), effect);
}

TEST_F(HitEffectTest, TheStruckBoxChoosesTheSteps) {
    // The box's hsn of 6 wins over the caller's 4.
    const Value struck = Value::record({{"o", Value::record({{"hsn", 6}, {"hsn2", -1}})}});
    start(Value::record(), 4, 0, "打击效果", 0, struck);
    EXPECT_EQ(effect->num, 6);

    // Broken armour keeps the caller's steps when the box says -1.
    target->setBatiNum(50);
    target->btl->setForce(true);
    start(Value::record(), 4, 0, "打击效果", 0, struck);
    EXPECT_EQ(effect->num, 4);
}

TEST_F(HitEffectTest, TheFirstPlainItemOfTheBlowNamesTheSpark) {
    const Value box = Value::record({{"due", "effect:甲;effect:乙"}});
    EXPECT_EQ(start(box)->mcName(), "甲");
    // The box keeps its choice for its later blows.
    EXPECT_EQ(box["duename"], "甲");
    EXPECT_EQ(start(box)->mcName(), "甲");
    // A library that is not loaded leaves the default spark.
    EXPECT_EQ(start(Value::record({{"due", "远方:甲"}}))->mcName(), "打击效果");
}

TEST_F(HitEffectTest, AStopTimeHoldsTheAttackerPastTheSpark) {
    start(Value::record(), 2, 1000);
    advance(600);
    EXPECT_TRUE(effect->isDispose());
    EXPECT_FALSE(attacker->isPlay());
    advance(500);
    EXPECT_TRUE(attacker->isPlay());
}

TEST_F(HitEffectTest, TheSceneTeardownDisposesEveryEffect) {
    start();
    start(Value::record(), 4, 0, "刀打击效果");
    // Both starts strike the same target, and each still has its entry until the teardown.
    EXPECT_EQ(HitEffectLogic::hitEffectCatch().size(), 2u);
    HitEffectLogic::disposeAll();
    EXPECT_TRUE(HitEffectLogic::hitEffectCatch().empty());
    EXPECT_FALSE(HitEffectLogic::effectOf(target));
}

}  // namespace
}  // namespace quorin::test
