/*
 * Drives an actor's armour gauge through breaks, refills and wear while the test moves the clock
 * by hand. The fight data sets the ceiling, modifyNum adds or takes points, and force() stays true
 * from a break until the refill reaches the lowered ceiling. The tests read the fill from the
 * actor's batiNum and follow its announcements through `heard` or a listener of their own.
 */
#include <gmock/gmock.h>

#include "game/combat/BatiLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class BatiLogicTest : public ActorTest {
public:
    BatiLogicTest() {
        // The sample has the break sound; this test has none.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        // The effect clips of a break and a refill are the sample's.
        useSampleContent();
    }

    // Without a batiDecay in the data a break costs 1 point of the 100, so the gauge comes back to
    // 99.
    Ref<ZGameSprite> armoured(std::string_view fightData = R"({"hp": 500, "armor": 100})") {
        const auto actor = addActor();
        actor->setFightData(json::parse(fightData));
        return actor;
    }

    /// Breaks the gauge at once.
    static void breakArmour(const Ref<ZGameSprite>& actor) { actor->btl->modifyNum(-actor->maxBatiNum); }
};

TEST_F(BatiLogicTest, ABrokenGaugeRefillsFromFiveSecondsAfterTheBreakAndLosesAShareForGood) {
    const auto actor = armoured();
    listen(actor,
           {ZGameSprite::EVENT_MODIFY_BATI, ZGameSprite::EVENT_BATI_DISABLE, ZGameSprite::EVENT_BATI_ENABLE});

    actor->btl->modifyNum(-30);
    EXPECT_EQ(actor->batiNum, 70);
    EXPECT_THAT(heard, ElementsAre("EVENT_MODIFY_BATI:-30"));

    heard.clear();
    // Just 70 points are left, yet the change is announced with the full -100 asked for, and after
    // the break itself.
    actor->btl->modifyNum(-100);
    EXPECT_EQ(actor->batiNum, 0);
    EXPECT_TRUE(actor->btl->force());
    EXPECT_EQ(actor->batiDisableNum(), 1);
    EXPECT_THAT(heard, ElementsAre("EVENT_BATI_DISABLE", "EVENT_MODIFY_BATI:-100"));

    // Broken armour takes no more blows.
    heard.clear();
    actor->btl->modifyNum(-10);
    EXPECT_TRUE(heard.empty());

    advance(4900);
    EXPECT_EQ(actor->batiNum, 0);
    ASSERT_TRUE(advanceUntil([&] { return !actor->btl->force(); }, 10'000));
    EXPECT_EQ(actor->batiNum, 99);
    EXPECT_THAT(heard, Contains("EVENT_BATI_ENABLE"));
}

TEST_F(BatiLogicTest, EachRefillStepIsTheSameShareOfTheCeilingWhateverTheFrameLasts) {
    const auto actor = armoured();
    breakArmour(actor);
    advance(5000);
    std::vector<double> steps;
    actor->addEventListener(ZGameSprite::EVENT_MODIFY_BATI,
                            [&](const Event& event) { steps.push_back(event.data.toNumber()); });
    advanceFrames(3);
    advance(100);
    ASSERT_GE(steps.size(), 4u);
    // One step is 22 / 5000 of the worn ceiling of 99, about 0.4356 points, so some 228 steps fill
    // the gauge.
    for (const double step : steps) EXPECT_DOUBLE_EQ(step, 22.0 / 5000 * 99);
}

TEST_F(BatiLogicTest, EveryBreakLowersTheCeilingUntilTheArmourIsGoneForGood) {
    const auto actor = armoured(R"({"hp": 500, "armor": 100, "batiDecay": 30})");
    std::vector<double> ceilings;
    for (int i = 0; i < 3; ++i) {
        breakArmour(actor);
        ASSERT_TRUE(advanceUntil([&] { return !actor->btl->force(); }, 20'000));
        ceilings.push_back(actor->batiNum);
    }
    EXPECT_THAT(ceilings, ElementsAre(70, 40, 10));

    // A fourth loss of 30 would take the ceiling from 10 below zero, so no refill follows and even
    // a direct gain of 50 is ignored.
    breakArmour(actor);
    advance(20'000);
    EXPECT_TRUE(actor->btl->force());
    EXPECT_TRUE(actor->btl->isLocked());
    actor->btl->modifyNum(50);
    EXPECT_EQ(actor->batiNum, 0);
}

TEST_F(BatiLogicTest, DamageHoldsTheRefillAndARefillAtAWornCeilingIsClipped) {
    const auto actor = armoured(R"({"hp": 500, "armor": 100, "batiDecay": 30})");
    breakArmour(actor);
    ASSERT_TRUE(advanceUntil([&] { return !actor->btl->force(); }, 20'000));
    ASSERT_EQ(actor->batiNum, 70);

    actor->btl->modifyNum(-20);
    // The hold of 10 seconds outlasts the 5 that are watched, and the startRecover after it must
    // not cut it short.
    actor->btl->stop(10'000);
    actor->btl->startRecover();
    advance(5000);
    EXPECT_EQ(actor->batiNum, 50);

    // 50 + 40 would make 90; the ceiling, worn from 100 to 70, cuts it.
    actor->btl->modifyNum(40);
    EXPECT_EQ(actor->batiNum, 70);
}

TEST_F(BatiLogicTest, GoesWithItsActor) {
    const auto actor = armoured();
    // This reference keeps the gauge reachable after its actor is disposed, so that a late change
    // can still be tried on it.
    const Ref<BatiLogic> gauge = actor->btl;
    actor->dispose();
    EXPECT_TRUE(gauge->isDisposed());
    gauge->modifyNum(-50);
    advance(6000);
}

}  // namespace
}  // namespace quorin::test
