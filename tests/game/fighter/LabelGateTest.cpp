/*
 * Checks when gotoPlayLabel lets a label in and what state the label brings with it. A refused
 * request gives an absent result and leaves the current label playing. Two rules can refuse a
 * label that exists: the same label asked again within 30 ms, and a current label that holds
 * through isHoleMovie. Tests that ask several times put 40 ms between requests, so that a refusal
 * can be put down to the right rule.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"
#include "platform/time/Clock.h"

namespace quorin::test {
namespace {

using LabelGateTest = FighterTest;

TEST_F(LabelGateTest, ALabelAskedAgainWithinThirtyMillisecondsPlaysOnce) {
    const auto hero = fighter();
    advance(100);
    ASSERT_TRUE(hero->gotoPlayLabel("走").isPresent());
    EXPECT_TRUE(hero->gotoPlayLabel("走").isAbsent());
    EXPECT_TRUE(logged("跳转标签过于频繁，优化掉了:走"));
    advance(40);
    EXPECT_TRUE(hero->gotoPlayLabel("走").isPresent());
}

TEST_F(LabelGateTest, AHoldingLabelKeepsOthersOutUntilItIsReleasedOrEnds) {
    const auto hero = fighter();
    advance(100);
    hero->gotoPlayLabel("攻击");
    EXPECT_TRUE(hero->isHoleMovie);
    advance(40);
    EXPECT_TRUE(hero->gotoPlayLabel("走").isAbsent());
    EXPECT_EQ(hero->getCurrLabel(), "攻击");

    // Clearing the flag by hand lets another label in before the blow has ended.
    hero->isHoleMovie = false;
    advance(40);
    EXPECT_TRUE(hero->gotoPlayLabel("走").isPresent());
    EXPECT_FALSE(hero->isHoleMovie) << "walking never holds";
    EXPECT_TRUE(hero->isLoopLabel("走"));
    advance(40);
    // Walking does not hold, so the blow gets in without the flag being cleared first.
    EXPECT_TRUE(hero->gotoPlayLabel("攻击").isPresent());
}

TEST_F(LabelGateTest, AFighterKilledInTheMiddleOfABlowFallsAndFades) {
    const auto hero = fighter();
    advance(100);
    bool isDeathHeard = false;
    hero->addEventListener(ZGameSprite::EVENT_DIE, [&](const Event&) { isDeathHeard = true; });
    hero->gotoPlayLabel("攻击");
    advance(100);
    ASSERT_EQ(hero->getCurrLabel(), "攻击");
    // The blow has to be holding here, or the test would not show that dying gets past the hold.
    ASSERT_TRUE(hero->isHoleMovie);

    hero->die();
    EXPECT_TRUE(isDeathHeard);
    EXPECT_EQ(hero->getCurrLabel(), "死亡") << "the held blow gives way to the fall";
    advance(40);
    EXPECT_TRUE(hero->gotoPlayLabel("死亡").isPresent()) << "asked again, the fall goes on";
    EXPECT_EQ(hero->getCurrLabel(), "死亡");
    EXPECT_TRUE(advanceUntil([&] { return hero->isDispose(); }, 5000)) << "the body fades once it lies";
}

TEST_F(LabelGateTest, AMissingLabelIsRefusedWithItsName) {
    const auto hero = fighter();
    // The report quotes the fighter's name, so it needs a known one.
    hero->name = "守夜人";
    advance(100);
    EXPECT_TRUE(hero->gotoPlayLabel("不存在").isAbsent());
    EXPECT_TRUE(takeError("名字:守夜人 不存在的标签:不存在"));
    EXPECT_EQ(hero->getCurrLabel(), "待机");
}

TEST_F(LabelGateTest, TheGuardLabelSetsTheGuardTypeAndAnyOtherClearsIt) {
    const auto hero = fighter();
    advance(100);
    hero->gotoPlayLabel("防");
    // The type is set within the call itself, with no time passed: 1 for the guard label, and back
    // to 0 with the next label.
    EXPECT_EQ(hero->currType, 1);
    advance(40);
    hero->gotoPlayLabel("走");
    EXPECT_EQ(hero->currType, 0);
}

TEST_F(LabelGateTest, AnAIFighterHoldsItsTurnAndFacesTheOtherWayWhenItEnds) {
    const auto monster = fighter("小鬼", 500, "2");
    advance(100);
    monster->gotoPlayLabel("转身");
    EXPECT_TRUE(monster->isHoleMovie);
    // While the turn plays, the new facing waits in delayDirection. Once idle is back,
    // gameDirection has the same -1.
    EXPECT_EQ(monster->delayDirection, -1);
    EXPECT_TRUE(plays(monster, "待机"));
    EXPECT_EQ(monster->gameDirection(), -1);
}

TEST_F(LabelGateTest, AHurtLabelPutsTheFighterInTheHitStateAndIdleTakesItOut) {
    const auto hero = fighter();
    advance(100);
    hero->gotoPlayLabel("挨打");
    EXPECT_TRUE(hero->isUnderAttack());
    // Nothing here clears the hit state by hand; the hurt label plays out and the return to idle
    // ends it.
    EXPECT_TRUE(plays(hero, "待机"));
    EXPECT_FALSE(hero->isUnderAttack());
}

TEST_F(LabelGateTest, AScriptOnTheClipHearsEachHurtAndMayOvertakeIt) {
    const auto hero = fighter();
    advance(100);
    std::vector<std::string> heardLabels;
    hero->zobj = Value::record();
    // The script is found by this key in the clip's zobj and is called with the hurt label first.
    // It runs inside gotoPlayLabel, so the label is heard before any time passes.
    hero->zobj.set("underAttackFun",
                   Function([&](const std::string& label, const Value&) { heardLabels.push_back(label); }));
    hero->gotoPlayLabel("挨打");
    EXPECT_THAT(heardLabels, ::testing::ElementsAre("挨打"));
}

}  // namespace
}  // namespace quorin::test
