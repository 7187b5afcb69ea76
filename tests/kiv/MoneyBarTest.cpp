/*
 * Checks the money bar against the hero's record: gold split over three coin fields, the stamina
 * countdown, and the callbacks passed to show. The tests show the bar, move the clock with advance
 * and read the texts by their paths in the layout. A change made to role reaches the bar through
 * EVENT_DATA_CHANGE, which the test has to dispatch itself.
 */
#include "kiv/UIShowMoney2.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

class MoneyBarTest : public KivTest {
public:
    MoneyBarTest() { Util::staticObj.set("powerRecoverTime", 300000); }

    std::string text(std::string_view path) const {
        return findChild<ZTextField>(UIShowMoney2::instance->ui(), path)->text();
    }
    std::string coins() const {
        return text("ui/money/m3_txt") + "|" + text("ui/money/m2_txt") + "|" + text("ui/money/m1_txt");
    }
    void spendStaminaSecondsAgo(double power, double seconds) {
        role->setValue(Value::record(
            {{"power", power}, {"powerTime", ZSetTimeout::getNow() - seconds * 1000}, {"gold", 345}}));
    }
};

TEST_F(MoneyBarTest, GoldShowsInThreeCoins) {
    UIShowMoney2::getInstance()->show();
    advance(1500);
    EXPECT_EQ(coins(), "0|3|45");
    // The last two digits go to m1_txt, the two before them to m2_txt and the rest to m3_txt:
    // 12345 is 1, 23 and 45.
    for (const auto& [gold, shown] : {std::pair{99, "0|0|99"}, {100, "0|1|0"}, {12345, "1|23|45"}}) {
        role->setValue(Value::record({{"gold", gold}}));
        role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
        advance(1500);
        EXPECT_EQ(coins(), shown);
    }
    keep("money-bar");
    // The gold grew by two digits to the left and pushed stamina and diamonds along.
    const auto bar = UIShowMoney2::instance->ui();
    EXPECT_LT(findChild(bar, "ui/power")->getBounds(nullptr).right(),
              findChild(bar, "ui/money")->getBounds(nullptr).left());
    EXPECT_LT(findChild(bar, "ui/diamond")->getBounds(nullptr).right(),
              findChild(bar, "ui/power")->getBounds(nullptr).left());
}

TEST_F(MoneyBarTest, TheCountdownRunsToTheNextPointAndStopsWhenFull) {
    UIShowMoney2::getInstance()->show();
    advance(1100);
    // One point takes 300,000 ms, so 10 s after powerTime 290 s are left, shown as 4 min 50 s. The
    // same 290 s then bring 99 to 100, where the countdown hides.
    spendStaminaSecondsAgo(99, 10);
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    EXPECT_EQ(text("ui/power/time/time_txt"), "4分50秒");
    EXPECT_TRUE(findChild(UIShowMoney2::instance->ui(), "ui/power/time")->visible());

    advance(290'000);
    EXPECT_FALSE(findChild(UIShowMoney2::instance->ui(), "ui/power/time")->visible());
    EXPECT_EQ(text("ui/power/num_txt"), "100");
}

TEST_F(MoneyBarTest, EveryCallThatWaitedForTheLoadGetsTheLayout) {
    const auto bar = UIShowMoney2::getInstance();
    std::vector<Ref<ZUI>> handed;
    const Function take([&](const Ref<ZUI>& ui) { handed.push_back(ui); });
    bar->show(0, take);
    bar->show(0, take);
    bar->show(0, take);
    advance(1000);
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed[0], handed[2]);
    // The layout is loaded by now, so the callback has to run inside show, with no advance in
    // between.
    bar->show(0, take);
    EXPECT_EQ(handed.size(), 4);
    EXPECT_EQ(handed[3], handed[0]);
}

}  // namespace
}  // namespace quorin::test
