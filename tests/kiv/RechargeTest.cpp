/*
 * Drives the recharge screen section by section: gold tiles with a daily limit, items paid in
 * diamonds, and recharge tiles that send an order to the fake server. Purchases go through the
 * shared alert, and their effect is read from the role's purse, the tile's subtitle and the saved
 * record of its uses.
 */
#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/shop/DiamondBuyItem.h"
#include "kiv/shop/UIBuyDiamond.h"
#include "logic/session/GameConnect.h"
#include "support/engine/FakeServer.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

/// The older recharge screen, which nothing in the game opens.
class RechargeTest : public KivTest {
public:
    RechargeTest() {
        GameConnect::getInstance()->hc = server;
        startPlugin();
        role->prop = Value::record(
            {{"经验小", Value::record({{"id", "经验小"}, {"name", "小经验药剂"}, {"type", 2}})}});
    }

    // Waits for tiles rather than for the layout, since the tests index into them at once.
    Ref<UIBuyDiamond> opened(std::string_view section) {
        const auto screen = UIBuyDiamond::getInstance();
        screen->show(Value(section));
        EXPECT_TRUE(advanceUntil([&] { return !screen->tiles().empty() || screen->isDispose(); }));
        advance(700);
        return screen;
    }
    // The click only raises the question; the purchase is made by the OK, which needs the alert to
    // be up, hence the wait between them.
    void confirm(const Ref<DiamondBuyItem>& tile) {
        tile->click();
        advance(700);
        ZAlert::getInstance()->clickOK();
    }
    static std::string subtitle(const Ref<DiamondBuyItem>& tile) {
        return findChild<ZTextField>(tile->clip(), "副标题_txt")->text();
    }

    const Ref<FakeServer> server = make<FakeServer>();
};

TEST_F(RechargeTest, AGoldTileServesThreeTimesADayAndGreysOutUntilOneInTheMorning) {
    // The role starts with 12 diamonds, so this makes 112. Three purchases at 10 diamonds for 1000
    // gold each leave 82 diamonds and add 3000 gold.
    role->modifyDiamond(100, false);
    const auto screen = opened("金币");
    ASSERT_EQ(screen->tiles().size(), 3u);
    keep("shops-recharge-old");
    const auto first = screen->tiles()[0];
    EXPECT_EQ(subtitle(first), "每日3/3次");
    for (int i = 0; i < 3; ++i) confirm(first);
    EXPECT_EQ(role->diamond(), 112 - 30);
    EXPECT_EQ(role->gold(), 345 + 3000);
    EXPECT_EQ(subtitle(first), "每日0/3次");
    EXPECT_FALSE(first->touchable());
    // The limit lives in the save under section and tile number, with the moment at which it
    // lapses.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("金币_1")["timeout"].toNumber(), Util::getTimeout("1", 24));

    // Past its reset the record is dropped and the tile serves again.
    SaveLogic::getInstance()->saveObject("金币_1",
                                         Value::record({{"timeout", Util::timestamp() - 1}, {"num", 0}}));
    // The record still says 0 uses, but its timeout lies one unit in the past, so the count starts
    // again at 3. The tile object is the same one as before: it looks at the save when asked.
    EXPECT_EQ(first->usesLeft(), 3);

    // Asked for another section while open, it turns there.
    screen->show("道具");
    advance(100);
    EXPECT_EQ(screen->tiles().size(), 5u);
}

TEST_F(RechargeTest, ItemsAskForEnoughDiamondsAndRechargeTilesOrderWithoutALimit) {
    const auto screen = opened("道具");
    ASSERT_EQ(screen->tiles().size(), 5u);
    const auto dragon = screen->tiles()[4];
    // With only the starting 12 diamonds this tile is refused, and the alert that follows is a
    // notice, not a question.
    dragon->click();
    advance(700);
    EXPECT_TRUE(ZAlert::getCurrObj()["cont"].equalsText("您身上的钻石好像不够呢！"));
    ZAlert::getInstance()->clickOK();
    confirm(screen->tiles()[0]);
    EXPECT_EQ(role->getItemNum("经验小"), 1);
    // 12 - 5 = 7: only the second purchase was charged, the refused one took nothing.
    EXPECT_EQ(role->diamond(), 12 - 5);

    screen->close();
    advance(700);
    const auto recharge = opened("充值");
    ASSERT_EQ(recharge->tiles().size(), 4u);
    // No alert stands between here: each click sends its order directly, so two clicks make two
    // requests.
    for (int i = 0; i < 2; ++i) recharge->tiles()[1]->click();
    ASSERT_EQ(server->requests.size(), 2u) << "a recharge tile keeps no count";
    EXPECT_EQ(server->requests[0].json["info"]["productId"].str(), "30");
    EXPECT_EQ(subtitle(recharge->tiles()[1]), "每日1次");
    EXPECT_EQ(DiamondBuyItem::countOf("其他"), 0) << "an unknown section has no tiles";
}

}  // namespace
}  // namespace quorin::test
