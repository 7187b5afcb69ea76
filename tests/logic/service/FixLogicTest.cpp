/*
 * Plays the smith's repair talk through taps, from the first line to the "close" event. The number
 * of breaks is held twice, by the hero and by the fightObj of the current stage record; the
 * constructor sets both to 3, and a paid repair has to bring both to 0. The counter `closes` runs
 * on through a test, so a second talk is judged by how far it raises the count.
 */
#include <gmock/gmock.h>

#include "logic/service/FixLogic.h"
#include "logic/service/ServiceFixture.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"

namespace quorin::test {
namespace {

/// The smith of the sample game before a hero whose armour broke three times in this stage.
class FixLogicTest : public ServiceTest {
public:
    FixLogicTest() {
        hero->setBatiNum(40);
        hero->setBatiDisableNum(3);
        // Set after the 40 above, this low value lets the later comparison with batiCeiling()
        // prove a refill.
        hero->batiNum = 1;
        ShowCurrScriptLogic::getInstance()->currGameStageInfo =
            Value::record({{"fightObj", Value::record({{"batiDisableNum", 3}})}});
    }

    /// Starts the service with a talk listening for "close".
    void start() { countCloses(FixLogic::getInstance()->start()); }
    static int brokenInRecord() {
        // The fallback of -1 keeps a missing entry from passing for 0, which the tests take as
        // repaired.
        return ShowCurrScriptLogic::instance->getFightObj("batiDisableNum").intOr(-1);
    }
};

TEST_F(FixLogicTest, PayingForThreeBreaksEmptiesThePurseAndRefillsTheArmourAfterThreeLights) {
    start();
    // Three breaks at 10 gold each come to 30, exactly the fixture's default purse, so having just
    // enough must be accepted.
    EXPECT_EQ(FixLogic::instance->money, 30);
    EXPECT_THAT(FixLogic::instance->talkStr, ::testing::HasSubstr("<font color='#ff0000'>30</font>"));
    tapAnywhere();
    choose("修理");
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 0);
    ASSERT_TRUE(advanceUntil([] { return FixLogic::instance->showNum == 3; }, 10000));
    ASSERT_TRUE(advanceUntil([] { return brokenInRecord() == 0; }, 10000));
    EXPECT_EQ(hero->batiDisableNum(), 0);
    EXPECT_EQ(hero->batiNum, hero->batiCeiling());
    // The sparkles twinkle on the hero's body box.
    const Value body = hero->getUAreaObj();
    int sparkles = 0;
    // The 25 steps cover 2.5 seconds. A sparkle may be counted in several steps, so the total is
    // only compared with 0.
    for (int step = 0; step < 25; ++step) {
        advance(100);
        for (const auto& child : hero->children()) {
            if (!child.as<ZClip>() || child->blendMode() != BlendMode::ADD) continue;
            ++sparkles;
            EXPECT_GE(child->x(), 0);
            EXPECT_LE(child->x(), body["w"].toNumber());
            EXPECT_GE(child->y(), body["y"].toNumber());
            EXPECT_LE(child->y(), body["y"].toNumber() + body["h"].toNumber());
        }
    }
    EXPECT_GT(sparkles, 0);
    EXPECT_EQ(closes, 0);
    tapAnywhere();
    EXPECT_EQ(closes, 1);
}

TEST_F(FixLogicTest, DecliningOrTooLittleGoldChangesNothingAndEachTalkHearsCloseOnce) {
    start();
    tapAnywhere();
    choose("算了");
    EXPECT_EQ(closes, 1);

    // A second talk with the same smith: the first one's listener has been dropped.
    RoleInfo::getInstance()->modifyGold(-1, false);
    // With 29 gold the price of 30 is missed by one. Were the first listener still attached, this
    // talk's close would raise `closes` by more than one.
    start();
    tapAnywhere();
    choose("修理");
    EXPECT_EQ(closes, 1) << "the refusal waits for a tap";
    tapAnywhere();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 29);
    EXPECT_EQ(brokenInRecord(), 3);
    EXPECT_EQ(hero->batiDisableNum(), 3);
}

TEST_F(FixLogicTest, NothingBrokenIsNotOffered) {
    // Only the record is cleared and the hero still counts 3 breaks, so a price of 0 shows that
    // the record decides it.
    ShowCurrScriptLogic::instance->setFightObj("batiDisableNum", 0);
    start();
    EXPECT_EQ(FixLogic::instance->money, 0);
    tapAnywhere();
    EXPECT_FALSE(TalkSelectLogic::isShow());
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace quorin::test
