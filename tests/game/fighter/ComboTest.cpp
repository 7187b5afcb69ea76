#include <gmock/gmock.h>

#include <map>
#include <set>

#include "FighterTest.h"
#include "game/combat/PowerLogic.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The night watch with every move of its job, driven as the player's input drives it: each key goes to
/// the combo recogniser first and then, unless a skill took it, to its handler.
class ComboTest : public FighterTest {
public:
    ComboTest() { hero = armed(); }

    void press(std::string_view key, bool isDown = true) const {
        const bool isTaken = hero->addKeyList(std::string(key), isDown);
        if (isTaken && key == "a") return;
        const Value handler = Value(hero)[Key("key_" + std::string(key))];
        if (handler.isFunction()) handler(isDown);
    }
    void release(std::string_view key) const { press(key, false); }
    void tapKey(std::string_view key, double ms = 60) const {
        press(key);
        advance(ms);
        release(key);
    }

    Ref<BasicPerson> hero;
};

TEST_F(ComboTest, AnEarlyTapWaitsForTheComboWindowOfTheBlowBeforeIt) {
    tapKey("a");
    ASSERT_EQ(hero->getCurrLabel(), "攻击");
    EXPECT_EQ(hero->currSkillObj()["id"], "slash1");

    // Long before the window opens: the next blow is kept, and the first goes on.
    advance(40);
    tapKey("a");
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    EXPECT_EQ(hero->delaySo["id"], "slash2");

    // The window opens at the follow-through, well before the first blow has played out.
    ASSERT_TRUE(plays(hero, "攻击2", 600));
    EXPECT_EQ(hero->currSkillObj()["id"], "slash2");
    EXPECT_TRUE(hero->delaySo.isAbsent());

    // Pressed during the second blow, the third waits for it to end.
    tapKey("a");
    EXPECT_EQ(hero->getCurrLabel(), "攻击2");
    EXPECT_TRUE(plays(hero, "攻击3", 1500));
    EXPECT_TRUE(plays(hero, "待机"));
}

// A tap late in the second blow, when it was taken in the first blow's window, waits for the second blow to
// end and then follows on at once: as the blow ended it was queued again, so that the hero stood idle for
// more than a second before the third blow came out by itself.
TEST_F(ComboTest, ATapInTheSecondBlowsWindowFollowsOnAsThatBlowEnds) {
    tapKey("a");
    ASSERT_TRUE(advanceUntil([&] { return hero->isExecsoType == 1; }, 600));
    tapKey("a");
    ASSERT_EQ(hero->getCurrLabel(), "攻击2");
    ASSERT_TRUE(advanceUntil([&] { return hero->isExecsoType == 1; }, 600));
    advance(100);
    tapKey("a");
    ASSERT_EQ(hero->getCurrLabel(), "攻击2");
    std::set<std::string> between;
    for (int ms = 0; ms < 1500 && hero->getCurrLabel() != "攻击3"; ms += 10) {
        between.insert(hero->getCurrLabel());
        advance(10);
    }
    EXPECT_EQ(hero->getCurrLabel(), "攻击3");
    EXPECT_EQ(between, (std::set<std::string>{"攻击2"}));
}

TEST_F(ComboTest, ATapAfterTheComboIsOverStartsAgainFromTheFirstBlow) {
    tapKey("a");
    ASSERT_TRUE(plays(hero, "待机", 2000));
    advance(100);
    tapKey("a");
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
}

TEST_F(ComboTest, AChargeFiresItsPoweredBlowOnlyWhenTheGaugeIsFull) {
    press("a");
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    // It gathers from the first blow's window on.
    ASSERT_TRUE(plays(hero, "蓄力", 800));
    ASSERT_TRUE(hero->pl);
    EXPECT_TRUE(hero->pl->isPlay);

    advance(300);
    release("a");
    EXPECT_EQ(hero->getCurrLabel(), "收招") << "let go early, it only recovers";
    EXPECT_LT(hero->pl->powerBL, 1);
    ASSERT_TRUE(plays(hero, "待机"));

    // A full gauge stays full, so the next charge is full at once.
    hero->pl->modifyPower(1);
    advance(100);
    press("a");
    ASSERT_TRUE(plays(hero, "蓄力", 800));
    advance(100);
    release("a");
    EXPECT_EQ(hero->getCurrLabel(), "蓄力斩");
}

TEST_F(ComboTest, ABlowEarlyInTheChargeIsCounteredAndTheBladeBounces) {
    const auto foe = fighter("守夜人", 420, "2");
    const auto strike = [&] {
        hero->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record({{"gs", foe}}));
    };
    press("a");
    ASSERT_TRUE(plays(hero, "蓄力", 800));
    advance(400);
    strike();
    EXPECT_EQ(hero->getCurrLabel(), "蓄力") << "too late into the charge";

    release("a");
    ASSERT_TRUE(plays(hero, "待机"));
    advance(100);
    press("a");
    ASSERT_TRUE(plays(hero, "蓄力", 800));
    advance(100);
    strike();
    EXPECT_EQ(hero->getCurrLabel(), "攻击3");
    EXPECT_EQ(foe->getCurrLabel(), "弹刀");
}

TEST_F(ComboTest, ForwardThenAttackLungesAndThenCoolsDown) {
    press("right");
    advance(100);
    press("a");
    EXPECT_EQ(hero->getCurrLabel(), "突刺");
    const double start = hero->x();
    release("a");
    advance(300);
    EXPECT_GT(hero->x(), start + 50);
    release("right");
    ASSERT_TRUE(plays(hero, "待机", 2000));

    // Within its cool-down the same keys give the plain first blow.
    press("right");
    advance(60);
    press("a");
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    release("a");
    release("right");
}

TEST_F(ComboTest, AForwardKeyHeldThroughABlowWalksOnAsTheBlowEnds) {
    hero->isContralStart = true;
    tapKey("a");
    ASSERT_EQ(hero->getCurrLabel(), "攻击");
    advance(100);
    press("right");
    ASSERT_EQ(hero->getCurrLabel(), "攻击");
    // The blow ends in the idle label, and the held key walks him on from there at once, not only once the
    // idle label has played out a whole loop.
    const double x = hero->x();
    const auto walks = [&] { return hero->getCurrLabel() == "起走" || hero->getCurrLabel() == "走"; };
    EXPECT_TRUE(advanceUntil(walks, 900)) << hero->getCurrLabel();
    advance(500);
    EXPECT_GT(hero->x(), x + 20);
    release("right");
}

TEST_F(ComboTest, TheSameLeftKeyIsBackOrForwardByTheFacing) {
    hero->turnLeft(true);
    press("left");
    advance(60);
    press("a");
    EXPECT_EQ(hero->getCurrLabel(), "突刺") << "facing left, left is forward";
}

// Each blow of the combo ends its stroke with the blade on the side that its box strikes: at the last frame
// of a live box the blade's tip stands ahead of the back of the body, so that a player sees his cut go where
// it lands. A rising cut drawn past his head and down his back read as a blow the other way.
TEST_F(ComboTest, EachBlowOfTheComboEndsItsStrokeWithTheBladeInFront) {
    constexpr double kBodyBack = -30;
    std::map<std::string, double> lastTipX;
    std::set<std::string> tapped;
    tapKey("a");
    for (int step = 0; step < 200 && hero->getCurrLabel() != "待机"; ++step) {
        const std::string label = hero->getCurrLabel();
        const Value boxes = hero->getCurrArea();
        bool isStriking = false;
        if (boxes.isList()) {
            for (const Value& box : boxes.items()) isStriking = isStriking || box.opt("onHit").isPresent();
        }
        if (isStriking) lastTipX[label] = hero->getCurrPositionByName("坐标点_剑尖")["x"].toNumber();
        // One tap early in each of the first two blows, which the next blow waits for.
        if ((label == "攻击" || label == "攻击2") && !tapped.contains(label)) {
            tapped.insert(label);
            tapKey("a");
        }
        advance(16);
    }
    for (const std::string label : {"攻击", "攻击2", "攻击3"}) {
        ASSERT_TRUE(lastTipX.contains(label)) << label;
        EXPECT_GT(lastTipX[label], kBodyBack) << label;
    }
}

// The first and the third blow swing the blade up over his head and bring it down in front: until the blow's
// box strikes, the tip stands either ahead of the back of the body or above the head. A wind-up that laid the
// blade level behind his head, or let it hang down his back, read as a cut the other way.
TEST_F(ComboTest, TheFirstAndThirdBlowsRaiseTheBladeOverTheHeadBeforeItFalls) {
    constexpr double kBodyBack = -30;
    constexpr double kHeadTop = -190;
    const auto expectRaisedUntilStrike = [&](const std::string& label) {
        int frames = 0;
        for (int step = 0; step < 100 && hero->getCurrLabel() == label; ++step, advance(16)) {
            const Value boxes = hero->getCurrArea();
            bool isStriking = false;
            if (boxes.isList()) {
                for (const Value& box : boxes.items())
                    isStriking = isStriking || box.opt("onHit").isPresent();
            }
            if (isStriking) break;
            const Value tip = hero->getCurrPositionByName("坐标点_剑尖");
            const double x = tip["x"].toNumber();
            const double y = tip["y"].toNumber();
            EXPECT_TRUE(x > kBodyBack || y < kHeadTop)
                << label << " frame " << hero->currentFrame() << ": tip at " << x << ", " << y;
            ++frames;
        }
        EXPECT_GT(frames, 4) << label;
    };
    tapKey("a");
    ASSERT_EQ(hero->getCurrLabel(), "攻击");
    expectRaisedUntilStrike("攻击");
    tapKey("a");
    ASSERT_TRUE(plays(hero, "攻击2", 600));
    tapKey("a");
    ASSERT_TRUE(plays(hero, "攻击3", 1500));
    expectRaisedUntilStrike("攻击3");
}

}  // namespace
}  // namespace quorin::test
