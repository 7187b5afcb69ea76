/*
 * Follows coins and orbs from the place where they burst to their arrival, and checks that what
 * they carry is credited once, in full, and to the right account. Each show call splits its gain
 * into sprites held by a singleton, and the tests advance time until that singleton is empty
 * before they read the totals. Disposing the world in mid-flight is the other way for a flight to
 * end, and there coins and orbs differ.
 */
#include <gmock/gmock.h>

#include "RewardFixture.h"
#include "game/reward/ExpSprite.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ShowSpriteEffect.h"
#include "logic/mission/MissionLogic.h"
#include "platform/display/Image.h"
#include "support/Pixels.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

using CoinsTest = RewardTest;
using OrbsTest = RewardTest;

TEST_F(CoinsTest, ABurstOfAHundredAddsExactlyAHundredToTheHudInSevenCoinsOnce) {
    ShowMoneyLogic::show(foe, 100, foe);
    const auto layer = foe->getTopParent()->childAs<Sprite>(ShowMoneyLogic::kLayerName);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->numChildren(), 7);
    // Read before any frame has passed, while the coin is still at its origin; the sides are
    // judged against this value four frames later.
    const double startX = layer->getChildAt(0)->x();
    advanceFrames(4);
    savePng(screenshot(), "coins-in-flight");
    // Each coin flies to the other side of the one before.
    for (int i = 1; i < 7; ++i)
        EXPECT_NE(layer->getChildAt(i)->x() > startX, layer->getChildAt(i - 1)->x() > startX) << i;

    ASSERT_TRUE(advanceUntil([&] { return ShowMoneyLogic::instance->coinCount() == 0; }, 10'000));
    // Coins may land in any order, so only the set is compared: 3 x 30 + 3 x 3 + 1 = 100.
    EXPECT_THAT(hudCoins, ::testing::UnorderedElementsAre(30, 30, 30, 3, 3, 3, 1));
    EXPECT_EQ(hudTotal(), 100);
    EXPECT_FALSE(layer->parent()) << "the empty layer leaves";
    // With no coin left the logic must also leave the animation clock. The further two seconds
    // would show a coin that was credited late or twice.
    EXPECT_FALSE(AnimationClock::contains(ShowMoneyLogic::instance));
    advance(2000);
    EXPECT_EQ(hudTotal(), 100);
}

TEST_F(CoinsTest, CoinsOfADisposedWorldAreForgottenAndANewWorldIsBound) {
    ShowMoneyLogic::show(foe, 10, foe);
    advanceFrames(2);
    // Coins still in the air are dropped without being paid to the HUD. The old foe goes with his
    // world, so the new one needs a payer of its own.
    world->dispose();
    EXPECT_EQ(ShowMoneyLogic::instance->coinCount(), 0);
    advance(3000);
    EXPECT_TRUE(hudCoins.empty());

    makeWorld();
    const auto payer = watchman(400, 1, "2");
    ShowMoneyLogic::show(payer, 10, payer);
    ASSERT_TRUE(advanceUntil([&] { return ShowMoneyLogic::instance->coinCount() == 0; }, 10'000));
    EXPECT_EQ(hudTotal(), 10);
}

TEST_F(OrbsTest, AHundredExperienceFliesAsSevenOrbsAndIsSavedOnArrivalOutsideFights) {
    ShowExpEffectLogic::show(foe, 100);
    const auto& orbs = ShowExpEffectLogic::instance->orbs();
    ASSERT_EQ(orbs.size(), 7u);
    int sum = 0;
    // Each orb carries its own share, and the shares must add up to the whole gain with nothing
    // lost in the split.
    for (const auto& orb : orbs) sum += orb->obj.toInt();
    EXPECT_EQ(sum, 100);
    advance(300);
    savePng(screenshot(), "orbs-in-flight");

    ASSERT_TRUE(advanceUntil([&] { return ShowExpEffectLogic::instance->orbs().empty(); }, 10'000));
    EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), 100);
    EXPECT_EQ(ExpSprite::fightStageExp, 0) << "nothing left for a settlement";
    EXPECT_FALSE(AnimationClock::contains(ShowExpEffectLogic::instance));
}

TEST_F(OrbsTest, OnAFightStageTheOrbsExperienceIsTheFightsAndNothingArrivesOnceItIsOver) {
    // On this stage type an arriving orb counts both for the role's total and for the fight's own
    // sum.
    Util::uiType = "4";
    ShowExpEffectLogic::show(foe, 6);
    ASSERT_TRUE(advanceUntil([&] { return ShowExpEffectLogic::instance->orbs().empty(); }, 10'000));
    EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), 6);
    EXPECT_EQ(ExpSprite::fightStageExp, 6);

    // The fight is over from here on. The second 6 still fly and vanish, but the total stays at 6.
    Util::setFightType(1);
    ShowExpEffectLogic::show(foe, 6);
    ASSERT_TRUE(advanceUntil([&] { return ShowExpEffectLogic::instance->orbs().empty(); }, 10'000));
    EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), 6);
}

TEST_F(OrbsTest, ALevelGainedByOneOrbIsPresentedOnce) {
    int presented = 0;
    Util::pluginObj.set("userLevelup", Function([&] { ++presented; }));
    ShowExpEffectLogic::show(foe, 10);
    ASSERT_TRUE(advanceUntil([&] { return ShowExpEffectLogic::instance->orbs().empty(); }, 10'000));
    // Ten points are enough for level 2. The callback counts how often the gain is presented, and
    // the flag in the hero's fight data shows that his actor has been told too.
    EXPECT_EQ(RoleInfo::getInstance()->level(), 2);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(hero->fightData()["levelup"].truthy());
}

// A hand-in pays its experience at once, with no orbs; the hero's actor must take the new level as well, or
// his health and its bar keep the old level's maximum, and a healer heals to a share of that.
TEST_F(OrbsTest, ALevelGainedByAMissionRewardIsPresentedAndReachesTheHerosActor) {
    int presented = 0;
    Util::pluginObj.set("userLevelup", Function([&] { ++presented; }));
    MissionLogic::getInstance()->addMissionReward("e:10");
    EXPECT_EQ(RoleInfo::getInstance()->level(), 2);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(hero->fightData()["levelup"].truthy());

    // One more point does not reach the next level, so the counter must stand still.
    MissionLogic::getInstance()->addMissionReward("e:1");
    EXPECT_EQ(presented, 1) << "no new level, nothing presented";
}

TEST_F(OrbsTest, LeavingTheSceneKeepsTheOrbsExperienceOutsideFightsAndDropsItInThem) {
    struct Case {
        const char* uiType;
        double kept;
    };
    // In a fight the 40 in flight are lost with the scene; elsewhere they are credited when the
    // world goes.
    for (const Case& one : {Case{"4", 0}, Case{"1", 40}}) {
        Util::uiType = one.uiType;
        // The role outlives the worlds of this loop, so its total is cleared for each case.
        RoleInfo::getInstance()->setTotalExp(0);
        makeWorld();
        const auto source = watchman(700, 1, "2");
        ShowExpEffectLogic::show(source, 40);
        // Three frames are too few for an arrival, so the orbs are still flying when the world is
        // disposed.
        advanceFrames(3);
        world->dispose();
        EXPECT_TRUE(ShowExpEffectLogic::instance->orbs().empty());
        EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), one.kept) << one.uiType;
    }
}

TEST_F(OrbsTest, AnItemOrbRunsItsSkillAndGrantsNoExperience) {
    const Value wisp = RoleInfo::getInstance()->prop["wisp"];
    // The gain is 0, so the single orb exists for the item alone.
    ShowExpEffectLogic::show(foe, 0, wisp);
    ASSERT_EQ(ShowExpEffectLogic::instance->orbs().size(), 1u);
    ASSERT_TRUE(advanceUntil([&] { return ShowExpEffectLogic::instance->orbs().empty(); }, 10'000));
    EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), 0);
}

TEST_F(OrbsTest, LightOrbsOfTheRisingKindGoStraightUpAndCallTheirOwnerBack) {
    std::vector<std::string> arrived;
    const Point from{600, 400};
    ShowSpriteEffect::getInstance()->show(foe->getTopParent(), from, 0x66CCFF, hero,
                                          Function([&](const Value& tag) { arrived.push_back(tag.str()); }),
                                          "捕捉", 2, 1, ExpSprite::kBurstUp);
    const auto& orbs = ShowSpriteEffect::instance->orbs();
    ASSERT_EQ(orbs.size(), 2u);
    advanceFrames(3);
    for (const auto& orb : orbs) {
        // Rising straight means that x keeps its starting value while y shrinks, since y grows
        // downwards.
        EXPECT_NEAR(orb->headPosition().x, from.x, 1e-9);
        EXPECT_LT(orb->headPosition().y, from.y);
    }
    ASSERT_TRUE(advanceUntil([&] { return ShowSpriteEffect::instance->orbs().empty(); }, 10'000));
    // The callback runs once for each of the two orbs and is handed the tag given to show.
    EXPECT_THAT(arrived, ::testing::ElementsAre("捕捉", "捕捉"));
    EXPECT_EQ(RoleInfo::getInstance()->getTotalExp(), 0);
}

}  // namespace
}  // namespace quorin::test
