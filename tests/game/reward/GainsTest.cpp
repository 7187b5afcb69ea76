/*
 * Checks the signs of a gain: the displays that fly from a point to a target, and the item icons
 * that steer to the hero and then announce themselves. Displays are looked up among the children
 * of the root, so an empty list means that all of them have removed themselves.
 */
#include <gmock/gmock.h>

#include "RewardFixture.h"
#include "game/reward/GetEffectDisplay.h"
#include "game/reward/ShowGetEffectLogic.h"
#include "game/reward/ZPropIco.h"
#include "support/Pixels.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"

namespace quorin::test {
namespace {

class GainsTest : public RewardTest {
public:
    // Collected afresh at each call, so the result holds just the displays that are attached at
    // that moment.
    static std::vector<Ref<GetEffectDisplay>> displays() {
        std::vector<Ref<GetEffectDisplay>> found;
        for (const auto& child : Util::root()->children())
            if (const auto one = child.as<GetEffectDisplay>()) found.push_back(one);
        return found;
    }

    // Places an icon for the given item row in the hero's scene, with him as its target; the delay
    // is in milliseconds.
    Ref<ZPropIco> icon(const Value& row, Point at, double delay = 0) {
        const auto made = make<ZPropIco>(library("药水", "prop"));
        made->obj = row;
        made->openD = hero;
        made->delayNum = delay;
        made->alignPivot();
        made->setPosition(at);
        hero->getTopParent()->addChild(made);
        return made;
    }
};

TEST_F(GainsTest, CoinsAndItemsFlyToTheirTargetAndShrinkAway) {
    const Value items = json::parse(R"([{"pid": "potion", "num": 3}, {"pid": "iron", "num": 0},
                                        {"pid": "钻", "num": 5, "type": 3}])");
    ShowGetEffectLogic::getInstance()->showGetEffect({640, 360}, 100, 0, 0, items, Point{1200, 40});
    int coins = 0;
    int others = 0;
    for (const auto& display : displays()) {
        (display->type == GetEffectDisplay::kCoin ? coins : others) += 1;
        EXPECT_NE(display->type, GetEffectDisplay::kExperience) << "no experience for 0";
    }
    // The 100 coins are shown as seven displays, not as one for each coin.
    EXPECT_EQ(coins, 7);
    EXPECT_EQ(others, 3) << "three of the potion, none of the iron counted 0, none of a currency";
    advance(700);
    savePng(screenshot(), "gains-flying");
    ASSERT_TRUE(advanceUntil([&] { return displays().empty(); }, 10'000));

    // Outside a fight each record shows once.
    ShowGetEffectLogic::getInstance()->showGetEffect({640, 360}, 0, 0, 2, items, {}, false);
    EXPECT_EQ(displays().size(), 3u) << "an experience mark, the potion and the iron";
}

TEST_F(GainsTest, OnlyTheLastCallMadeDuringAPauseIsShownAfterIt) {
    Util::pauseAll(true);
    // Showing both calls would give 1 + 3 = 4 displays; the three found belong to the later call,
    // which has replaced the earlier one.
    ShowGetEffectLogic::getInstance()->showGetEffect({640, 360}, 1, 0, kNaN, nullptr);
    ShowGetEffectLogic::getInstance()->showGetEffect({640, 360}, 3, 0, kNaN, nullptr);
    EXPECT_TRUE(displays().empty());
    Util::pauseAll(false);
    EXPECT_EQ(displays().size(), 3u);
}

TEST_F(GainsTest, AnIconRisesThenSteersToTheHeroAndTellsWhatWasGained) {
    const Value potion = RoleInfo::getInstance()->prop["potion"];
    // Straight above the hero, so that it must turn right round.
    const auto made = icon(potion, {hero->x(), hero->superY() - 400});
    bool isTurnedRound = false;
    ASSERT_TRUE(advanceUntil(
        [&] {
            // A positive heading points downwards. It is sampled at every poll and remembered,
            // because the icon starts by rising and may have changed course again by the time it
            // arrives.
            isTurnedRound = isTurnedRound || made->heading() > 0;
            return made->isArrived();
        },
        6000));
    EXPECT_TRUE(isTurnedRound);
    EXPECT_THAT(tips, ::testing::ElementsAre(
                          "<font color='#ffffff'>获得道具:</font><font color='#ffffff'>治疗药水</font>"));
    // Arrival and removal are separate steps: the tip is already there while the icon still exists
    // for a short while.
    ASSERT_TRUE(advanceUntil([&] { return made->isDispose(); }, 1000));

    // One that waits stays unseen until its time.
    const auto later =
        icon(RoleInfo::getInstance()->wuqi()["sword1"], {hero->x() + 200, hero->superY() - 100}, 1000);
    // 900 ms lie before the delay of 1000 and 1300 ms after it.
    advance(900);
    EXPECT_EQ(later->alpha(), 0);
    advance(400);
    EXPECT_GT(later->alpha(), 0);
    ASSERT_TRUE(advanceUntil([&] { return later->isArrived(); }, 6000));
    // The potion's tip is still in the list, so only the last entry belongs to the sword.
    EXPECT_EQ(tips.back(), "<font color='#ffffff'>获得武器:</font><font color='#ffffff'>旧铁剑</font>");
}

}  // namespace
}  // namespace quorin::test
