#include <gmock/gmock.h>

#include "WatchmenTest.h"
#include "game/ai/HitAiLogic.h"
#include "game/ai/MoveAiLogic.h"
#include "game/ai/ZAI.h"
#include "game/world/JumpLineLogic.h"

namespace quorin::test {
namespace {

/// The host and its built-in action AI, on the sample's night watchmen.
class ZAITest : public WatchmenTest {
public:
    /// The depths' bone soldier on the skeleton rig, as his row fights: by his listed attacks alone.
    Ref<BasicPerson> boneSoldier(double x, int line = 1) {
        Value bones;
        ZAssetManager::load("kulou", "person", Function([&](const Value& lib) { bones = lib; }));
        if (!advanceUntil([&] { return bones.isPresent(); })) return nullptr;
        const auto soldier = Util::newPerson(bones).as<BasicPerson>();
        place(soldier, x, line);
        soldier->setGroup("2");
        soldier->setFightData(
            Value::record({{"ai", "无"}, {"action", "攻击|跃斩|连斩"}, {"actionCD", "1500|5000|4000"}}));
        return soldier;
    }
};

TEST_F(ZAITest, TheActionTextBuildsOneEntryPerLabel) {
    const auto self = fighter(500, "2");
    const auto ai = self->getAi();
    ai->setAction("攻击|攻击2", "1500");
    ASSERT_EQ(ai->actionArr.size(), 2u);
    EXPECT_EQ(ai->actionArr[0].label, "攻击");
    EXPECT_EQ(ai->actionArr[0].cd, 1500);
    EXPECT_EQ(ai->actionArr[1].cd, 0);
    EXPECT_EQ(ai->aiType, 1);
    EXPECT_TRUE(ai->actionArr[0].area.isRecord()) << "the label's attack box";
    EXPECT_GT(ai->actionArr[0].maxX, ai->actionArr[0].minX);

    ai->setAction("攻击", "快");
    EXPECT_EQ(ai->actionArr[0].cd, 0);
    ai->setAction("");
    EXPECT_EQ(ai->aiType, 4);
}

// The bone soldier of the cave's depths fights by the attacks of its fight data alone: the rig's blows,
// whose boxes his own content names by their labels so that the choice knows the reach of each.
TEST_F(ZAITest, TheBoneSoldierWalksUpToItsFoeAndStrikesWithItsListedAttacks) {
    const auto hero = fighter(300, "-1", "无", 100000);
    const auto soldier = boneSoldier(900);
    ASSERT_TRUE(soldier);
    const auto ai = soldier->getAi();
    ASSERT_EQ(ai->aiType, 1);
    for (const auto& entry : ai->actionArr) EXPECT_TRUE(entry.area.isRecord()) << entry.label;

    std::vector<std::string> blows;
    soldier->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, [&](const Event& event) {
        for (const auto& entry : ai->actionArr)
            if (event.data.view() == entry.label) blows.push_back(event.data.str());
    });
    ai->start();
    ASSERT_TRUE(advanceUntil([&] { return !blows.empty(); }, 15'000));
    EXPECT_LT(soldier->x(), 700) << "it came to its foe";
}

// A hero who comes over to the bone soldier's lane meets him there: the soldier does not set off for the
// lane the hero is leaving while the hero is on his way, so that the two would only pass each other.
TEST_F(ZAITest, TheBoneSoldierWaitsForAFoeChangingLanesInsteadOfCrossingIt) {
    const auto hero = fighter(600, "-1", "无", 100000);
    const auto soldier = boneSoldier(640, 2);
    ASSERT_TRUE(soldier);
    const auto ai = soldier->getAi();
    ai->start();
    advance(1500);
    ASSERT_TRUE(ai->ml) << "his movement runs";
    ASSERT_NE(soldier->line(), hero->line());
    // The hero changes lane as soon as he is free to, as a player pressing the key would.
    const auto setOff = [&](const Ref<BasicPerson>& who) {
        return advanceUntil(
            [&] {
                who->jumpLine();
                return who->isJumpLineing;
            },
            3000);
    };

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // He would look at the lanes again at once, and he may change lane as far as he is concerned.
        ai->ml->pCheckJumpLine = 0;
        if (soldier->jll) soldier->jll->jumpLTime = kNaN;
        if (soldier->line() == hero->line()) {
            ASSERT_TRUE(setOff(hero));
            ASSERT_TRUE(advanceUntil([&] { return !hero->isJumpLineing && !soldier->isJumpLineing; }, 3000));
            continue;
        }
        ASSERT_TRUE(setOff(hero));
        bool crossed = false;
        while (hero->isJumpLineing) {
            crossed |= soldier->isJumpLineing;
            advance(17);
        }
        EXPECT_FALSE(crossed) << "he set off while the hero was on his way";
        advance(100);
        EXPECT_EQ(soldier->line(), hero->line()) << "they share a lane";
    }
}

TEST_F(ZAITest, OfTwoEnemiesAtOneDistanceTheLaterOneIsTheTarget) {
    const auto self = fighter(500, "2");
    const auto first = fighter(300, "-1");
    const auto second = fighter(700, "-1");
    const auto ai = self->getAi();
    ai->findTarget();
    EXPECT_EQ(ai->target, second);

    ai->setIsFindTarget(false);
    EXPECT_FALSE(ai->target);
    EXPECT_FALSE(ai->getTarget()) << "it does not search again";
    ai->setIsFindTarget(true);
    EXPECT_EQ(ai->target, second);
}

TEST_F(ZAITest, ReadyCoolDownsAreTakenInTheOrderOfTheirTexts) {
    const auto hero = fighter(500, "-1");
    const auto self = fighter(560, "2");
    self->turnLeft(true);
    const auto ai = self->getAi();
    ai->setAction("攻击|攻击2", "800|12000");
    ai->target = hero;
    ai->start();
    advanceFrames(2);
    // Held until both cool-downs have run out.
    ai->delayHitCheck(12'500);
    std::vector<std::string> labels;
    self->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, [&](const Event& event) {
        if (event.data.view().starts_with("攻击")) labels.push_back(event.data.str());
    });
    ASSERT_TRUE(advanceUntil([&] { return !labels.empty(); }, 14'000));
    EXPECT_EQ(labels.front(), "攻击") << "800 comes after 12000 as text, so it goes first";
}

TEST_F(ZAITest, AScriptedMoveCallsBackOnArrivalAndAtAWorldBorder) {
    const auto self = fighter(500, "2");
    const auto ai = self->getAi();
    int arrived = 0;
    ai->moveToXY(700, kNaN, Function([&] { ++arrived; }));
    ASSERT_TRUE(advanceUntil([&] { return arrived == 1; }, 10'000));
    EXPECT_GE(self->x(), 700);
    EXPECT_EQ(self->keyX, 0);

    // A story move replaces a plain one, whose callback is never called; a plain one cannot replace it.
    int plain = 0;
    int story = 0;
    ai->moveToXY(900, kNaN, Function([&] { ++plain; }));
    ai->moveToXY(400, kNaN, Function([&] { ++story; }), {}, true);
    ai->moveToXY(1200, kNaN, Function([&] { ++plain; }));
    ASSERT_TRUE(advanceUntil([&] { return story == 1; }, 10'000));
    advance(200);
    EXPECT_EQ(plain, 0);
    EXPECT_LE(self->x(), 400);
}

TEST_F(ZAITest, AStartIsRefusedWithoutAI) {
    const auto self = fighter(500, "2");
    const auto ai = self->getAi();
    ai->setNoAI(true);
    ai->start();
    EXPECT_FALSE(ai->isStart);
    ai->setNoAI(false);
    self->isActive = false;
    ai->start();
    EXPECT_FALSE(ai->isStart);
    self->isActive = true;
    ai->start();
    EXPECT_TRUE(ai->isStart);
}

TEST_F(ZAITest, AHostDisposedBeforeItsRestartAfterAMoveStaysOffTheClock) {
    const auto self = fighter(500, "2");
    const auto ai = self->getAi();
    ai->start();
    ai->moveToXY(900, kNaN);
    ai->stopMovie();
    self->dispose();
    advance(100);
    EXPECT_FALSE(ai->isStart);
    EXPECT_FALSE(AnimationClock::contains(ai));
}

}  // namespace
}  // namespace quorin::test
