/*
 * Drives the shop screen through the plugin call "uiShowBuyNew" and checks its stock, purchases,
 * refresh cost, tabs and real-money orders. The ShopTest fixture swaps two plugin hooks for
 * recorders: toasts land in a list, and a clicked row leaves its record and its purchase callback
 * behind, so a test can play the buyer by calling that callback. Tests that need the real item
 * popup put it back before they open the shop. Screen, save data and hero are reached through
 * shared objects, so a row held from before a purchase may no longer be the one on screen. A
 * second fixture repeats a layout check for two window sizes.
 */
#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/ShowPropTip.h"
#include "kiv/shop/BuyItem2.h"
#include "kiv/shop/UIShowBuy2.h"
#include "logic/session/GameConnect.h"
#include "platform/input/Input.h"
#include "support/engine/FakeServer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"

namespace quorin::test {
namespace {

/// The shop over the sample game's shop tables, with the toasts caught.
class ShopTest : public KivTest {
public:
    ShopTest() {
        role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
        startPlugin();
        Util::pluginObj.set("uiTip",
                            Value(Function([this](const std::string& tip) { tips.push_back(tip); })));
        // No popup opens here. The stub keeps the item record and the callback that takes an item
        // and a count, so tipRet(tipped, 2) stands for a player who buys two.
        Util::pluginObj.set("showPropTip",
                            Value(Function([this](const Value& o, const Value&, const Function& ret) {
                                tipped = o;
                                tipRet = ret;
                            })));
    }

    Ref<UIShowBuy2> opened(std::string_view shop, std::string_view layout = "商城界面2") {
        Util::callPlugin("uiShowBuyNew", shop, layout);
        const auto screen = UIShowBuy2::instance;
        // Disposal ends the wait as well as the first row does, so a shop that gives itself up
        // does not use up the whole time limit. A caller that goes on to read rows needs a shop
        // that stays open.
        EXPECT_TRUE(advanceUntil([&] { return !screen->rows().empty() || screen->isDispose(); }));
        advance(700);
        return screen;
    }
    // Looks among the rows now on screen and returns null when the stock does not hold the id. A
    // purchase redraws the shop with new row objects, so call this again after each one instead of
    // keeping the old result.
    Ref<BuyItem2> row(std::string_view id) const {
        for (const auto& each : UIShowBuy2::instance->rows()) {
            if (each->id.equalsText(id)) return each;
        }
        return nullptr;
    }
    std::string text(std::string_view path) const {
        return findChild<ZTextField>(UIShowBuy2::instance->ui(), path)->text();
    }

    std::vector<std::string> tips;
    Value tipped;
    Function tipRet;
};

TEST_F(ShopTest, AStockIsDrawnOncePerBoxLaidOutByBoxAndKeptUntilItsHour) {
    const auto screen = opened("商城道具");
    std::vector<double> boxes;
    // Rows are read in display order, so the exact list proves two things at once: no box is drawn
    // twice, and the boxes run from smallest to largest.
    for (const auto& each : screen->rows()) boxes.push_back(each->record().opt("boxid").toNumber());
    EXPECT_THAT(boxes, ElementsAre(1, 2, 3, 4));
    EXPECT_LT(screen->rows()[0]->x(), screen->rows()[1]->x()) << "the smallest box stands first";
    const Value record = SaveLogic::getInstance()->readFromSql("buy_商城道具");
    EXPECT_EQ(record["timeout"].toNumber(), Util::getTimeout("4", 24));
    EXPECT_EQ(record["arr"][0]["boxid"].toNumber(), 4) << "stored largest first";
    // The countdown depends on the clock, so only the all-zero text is ruled out.
    EXPECT_NE(text("cont/bottom/time_txt"), "00:00:00");
    keep("shops-shop");

    // The stored list runs by box 4, 3, 2, 1, so index 3 is box 1, the first cell on screen. Its
    // id is kept to compare with the one stored after a second opening.
    const Value first = record["arr"][3]["id"];
    screen->close();
    advance(700);
    opened("商城道具");
    EXPECT_TRUE(SaveLogic::getInstance()->readFromSql("buy_商城道具")["arr"][3]["id"].equals(first))
        << "the same stock until the refresh moment";
}

TEST_F(ShopTest, ARowClickedAtOnceOpensItsPopupAboveTheShopAndTheShopTakesItAlong) {
    // The popup's layout is at hand, as it is after its first showing, so it opens while the shop builds.
    Util::pluginObj.set("showPropTip",
                        Value(Function([](const Value& o, const Value& who, const Function& ret) {
                            // Puts the real popup in place of the fixture's recorder, since this
                            // test is about where the popup stands and when it goes.
                            return ShowPropTip::getInstance()->show(o, who, ret);
                        })));
    bool isLoaded = false;
    ZAssetManager::load("UIShowPropTip.zmc", "ui", Function([&] { isLoaded = true; }));
    ASSERT_TRUE(advanceUntil([&] { return isLoaded; }));

    // The last argument names the item whose popup is to open along with the shop. The test itself
    // clicks nothing.
    Util::callPlugin("uiShowBuyNew", "商城扫荡药水", "商城界面2", nullptr, "召唤卷轴");
    ASSERT_TRUE(advanceUntil([] { return ShowPropTip::instance && ShowPropTip::instance->ui(); }));
    const auto shop = UIShowBuy2::instance;
    const auto tip = ShowPropTip::instance;
    const auto root = Util::root();
    // A later child of the root is drawn over an earlier one, so the popup needs the higher index
    // even though it may be ready before the shop is.
    EXPECT_GT(root->getChildIndex(tip), root->getChildIndex(shop));

    shop->close();
    advance(700);
    EXPECT_TRUE(tip->isDispose()) << "its price button would buy nothing once the shop has gone";
}

TEST_F(ShopTest, APartnersSoulStonesAreBoughtFromTheirPopupLikeAnyRow) {
    Util::pluginObj.set("showPropTip",
                        Value(Function([](const Value& o, const Value& who, const Function& ret) {
                            return ShowPropTip::getInstance()->show(o, who, ret);
                        })));
    // The hero starts with 12 diamonds, so this makes 1012, the figure that the final balance is
    // counted from.
    role->modifyDiamond(1000, false);
    const auto screen = opened("商城扫荡药水");
    Ref<BuyItem2> souls;
    for (const auto& each : screen->rows()) {
        // A row that sells soul stones is known by the "sid" in its record, which also names the
        // partner whose stones are counted below.
        if (each->record().opt("sid").isPresent()) souls = each;
    }
    ASSERT_TRUE(souls);
    const Value record = souls->record();
    const std::string sid = record["sid"].toText();
    // The price is read from the row, so the test holds whichever partner the stock offers.
    const int price = record["expend"].toInt();
    const int held = role->getSoulNum(sid);
    souls->click();
    ASSERT_TRUE(advanceUntil([] { return ShowPropTip::instance && ShowPropTip::instance->ui(); }));
    advance(700);
    const auto tip = ShowPropTip::instance;
    ASSERT_TRUE(tip->ui()->child("expend_btn_弹动")->visible()) << "the popup offers no way to buy";
    ASSERT_TRUE(tip->ui()->child("计数")->visible());
    // The argument is a change, not a count: the popup starts at one piece and this makes it two.
    // The button must then show 2 * price, and the purchase must add two stones.
    tip->flushNum(1);
    EXPECT_EQ(findChild<ZTextField>(tip->ui()->child("expend_btn_弹动"), "num_txt")->text(),
              std::to_string(2 * price));
    tip->priceClick();
    EXPECT_EQ(role->diamond(), 1012 - 2 * price);
    EXPECT_EQ(role->getSoulNum(sid), held + 2);
}

TEST_F(ShopTest, AnOpeningDuringTheFadeOutCallsTheShopBack) {
    const auto screen = opened("商城道具");
    screen->close();
    // Short enough to land inside the fade-out: the shop is closing but not yet disposed.
    advance(100);
    EXPECT_TRUE(screen->isClosing());
    // A different shop is asked for, so that buyName shows the new request was carried out and the
    // old screen was not merely kept alive.
    Util::callPlugin("uiShowBuyNew", "商城金币", "商城界面2");
    // Waits well past the 700 that a close needs elsewhere. A fade-out still running from the
    // first close would have disposed the screen by now.
    advance(1500);
    EXPECT_FALSE(screen->isDispose());
    EXPECT_FALSE(screen->isClosing());
    EXPECT_EQ(screen->buyName, "商城金币");
    EXPECT_TRUE(screen->ui()->alpha() == 1);
    EXPECT_TRUE(Util::realIsPauseing()) << "the shop holds the pause again";
}

TEST_F(ShopTest, BuyingALimitedRowChargesTheTotalCountsItAndSellsOut) {
    role->modifyDiamond(100, false);
    opened("商城道具");
    const auto elixir = row("elixir");
    ASSERT_TRUE(elixir);
    // Goes through real input at the middle of the row, so the row must also be on top and
    // touchable, which a direct click() would not show.
    Input::tap(elixir->getBounds(nullptr).center());
    ASSERT_TRUE(tipped.isRecord()) << "the item tip opens in buy mode";
    EXPECT_TRUE(tipped.opt("boxid").isPresent());

    // The purchase redraws the shop, which disposes the row in the middle of its own call.
    tipRet(tipped, 2);
    // An elixir costs 4, so two of them take 8 of the 12 + 100 diamonds.
    EXPECT_EQ(role->diamond(), 112 - 8);
    EXPECT_EQ(role->getItemNum("elixir"), 2);
    // The label counts down what is left of the limit: 5 - 2 = 3.
    EXPECT_EQ(findChild<ZTextField>(row("elixir")->clip(), "副标题_txt")->text(), "3/5");
    // Buys the remaining three, and 2 + 3 reaches the limit of 5 exactly. The row is looked up
    // anew because the first purchase replaced the one held in elixir.
    row("elixir")->buyRetFun(row("elixir")->record(), 3);
    const auto redrawn = row("elixir");
    ASSERT_TRUE(redrawn);
    EXPECT_NE(redrawn, elixir);
    EXPECT_TRUE(redrawn->isSoldOut());
    EXPECT_FALSE(redrawn->touchable());
    // Index 2 is the elixir's entry, as the stored list starts with the largest box. The stored
    // number counts up to the limit, while the label counts down from it.
    EXPECT_EQ(SaveLogic::getInstance()->readFromSql("buy_商城道具")["arr"][2]["buyNum"].toInt(), 5);
    EXPECT_EQ(role->diamond(), 112 - 20);
}

TEST_F(ShopTest, ATotalBeyondThirtyTwoBitsIsNeverAffordable) {
    opened("商城道具");
    // Which of the three items is in stock depends on the draw, so the test takes the first it
    // finds.
    auto potion = row("potion") ? row("potion") : row("tonic");
    if (!potion) potion = row("bread");
    ASSERT_TRUE(potion);
    // A big purse matters here, because a wrapped total need not be negative. 40 × 999999999 is
    // 39999999960, whose low 32 bits are 1345294296, and the hero could pay that out of 2000000345
    // gold.
    role->modifyGold(2'000'000'000, false);
    // 40 × 999999999 and 90 × 999999999 would wrap to a negative price in 32 bits.
    potion->buyRetFun(potion->record(), 999'999'999);
    EXPECT_EQ(role->gold(), 345 + 2'000'000'000);
    EXPECT_THAT(tips, ElementsAre("金币不够，无法购买:("));
    EXPECT_DOUBLE_EQ(ShowPropTip::getExpend(potion->record(), 999'999'999),
                     potion->record()["expend"].toNumber() * 999'999'999);
}

TEST_F(ShopTest, EveryStockOfTheItemShopHoldsAnExperiencePotionThatTheAdviceAfterADeathSendsAHeroToBuy) {
    const auto screen = opened("商城道具");
    // Tries the four ids in turn and returns the first row found, or null when the stock holds
    // none of them, which is what the loop below checks for.
    const auto potionRow = [&]() -> Ref<BuyItem2> {
        for (const std::string_view id : {"经验特大", "经验大", "经验中", "经验小"}) {
            if (const auto found = row(id)) return found;
        }
        return nullptr;
    };
    // The stock is drawn anew each round, so a single good draw would prove little. Each round
    // checks before it flushes, which leaves the stock of the twelfth flush to the lookup after
    // the loop.
    for (int stock = 0; stock < 12; ++stock) {
        SCOPED_TRACE(stock);
        ASSERT_TRUE(potionRow());
        screen->debugFlush();
        advance(100);
    }
    const auto potion = potionRow();
    ASSERT_TRUE(potion);
    const std::string id = potion->id.toText();
    const int price = potion->record()["expend"].toInt();
    potion->buyRetFun(potion->record(), 1);
    EXPECT_EQ(role->getItemNum(id), 1);
    EXPECT_EQ(role->gold(), 345 - price);
}

TEST_F(ShopTest, APackRollsItsDropListsAndGrantsWhatItRolled) {
    role->modifyDiamond(100, false);
    opened("商城道具");
    const auto pack = row("灯油箱");
    ASSERT_TRUE(pack);
    // The sample sells no pack, so the box's cell is made one: its id names the lantern ghost's drop list.
    const Value record = pack->record();
    // Type 2 makes the purchase roll the drop list named by the record's id and grant the result,
    // instead of adding the item itself.
    record.set("type", 2);
    pack->buyRetFun(record, 2);
    EXPECT_EQ(role->diamond(), 112 - 12);
    // The pack must not reach the bag: the two rolls at 6 diamonds each are paid for, and only
    // what they yield is kept.
    EXPECT_EQ(role->getItemNum("灯油箱"), 0);
    // What a roll yields varies, so only the sum over the three possible items is checked.
    EXPECT_GT(role->getItemNum("lampoil") + role->getItemNum("wardcharm") + role->getItemNum("potion"), 0);
    EXPECT_FALSE(tips.empty());
    EXPECT_TRUE(tips[0].starts_with("<font color='#")) << tips[0];
}

TEST_F(ShopTest, ALampOilBoxIsBoughtAsABoxThatTheBagOpens) {
    role->modifyDiamond(100, false);
    opened("商城道具");
    const auto box = row("灯油箱");
    ASSERT_TRUE(box);
    EXPECT_THAT(role->prop["灯油箱"]["description"].str(), testing::HasSubstr("其中两样"));
    // The script ties the item to the drop list of the same name, so the box is opened from the
    // bag and not at the till.
    EXPECT_EQ(role->prop["灯油箱"]["script"].str(), "开宝箱:灯油箱");
    box->buyRetFun(box->record(), 1);
    EXPECT_EQ(role->diamond(), 112 - 6);
    EXPECT_EQ(role->getItemNum("灯油箱"), 1);
    // The contents stay in the box until it is opened, so buying it may add none of them.
    EXPECT_EQ(role->getItemNum("lampoil") + role->getItemNum("wardcharm") + role->getItemNum("potion"), 0);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_THAT(tips[0], testing::HasSubstr("购买了1个灯油箱"));
}

TEST_F(ShopTest, TheRefreshCostGrowsWithTheDaysRefreshesAndHoldingItExactlyIsEnough) {
    const auto screen = opened("商城道具");
    // flush 10, addFlush 5, maxFlush 30.
    struct Case {
        int made;
        int cost;
    };
    // The cost is 10 + 5 for each refresh already made, capped at 30: none gives 10, two give 20,
    // and five would give 35 but stop at 30.
    for (const Case each : {Case{0, 10}, Case{2, 20}, Case{5, 30}}) {
        SCOPED_TRACE(each.made);
        screen->buyObj.set("flushNum", each.made);
        screen->flushbuy();
        EXPECT_EQ(screen->flushD, each.cost);
    }
    screen->buyObj.set("flushNum", 1);
    // Stored as well as set in memory, so that both agree on one refresh made before the real
    // refresh below adds another.
    screen->saveBuyObj();
    screen->flushbuy();
    EXPECT_EQ(screen->flushD, 15);
    // Adds only the difference, which leaves exactly 15 diamonds, the cost just worked out. A
    // check for more than the cost, instead of at least the cost, would refuse here.
    role->modifyDiamond(15 - role->diamond(), false);
    Input::tap(boxOf("刷新_btn_弹动").center());
    advance(700);
    ZAlert::getInstance()->clickOK();
    EXPECT_EQ(role->diamond(), 0);
    EXPECT_EQ(screen->buyObj["flushNum"].toInt(), 2);

    // Six a day: the sixth refresh of the day takes the button away.
    screen->buyObj.set("flushNum", 6);
    screen->saveBuyObj();
    screen->flushbuy();
    EXPECT_FALSE(shown("刷新_btn_弹动")->visible());
}

TEST_F(ShopTest, TabsSwitchShopsAndAGoldPackIsPaidInDiamonds) {
    role->modifyDiamond(100, false);
    const auto screen = opened("商城金币");
    EXPECT_EQ(screen->buyName, "商城金币");
    const auto pack = screen->rows()[0];
    EXPECT_EQ(findChild<ZTextField>(pack->clip(), "标题_txt")->text(), "1000金币");
    pack->click();
    advance(700);
    // The gold pack asks through an alert and not through the item popup, so OK on the alert is
    // what pays: 10 diamonds for 1000 gold.
    ZAlert::getInstance()->clickOK();
    EXPECT_EQ(role->diamond(), 112 - 10);
    EXPECT_EQ(role->gold(), 345 + 1000);

    ButtonLogic::radioButtonSelect(shown("商城充值"));
    advance(200);
    EXPECT_EQ(screen->buyName, "商城充值");
    EXPECT_EQ(findChild<ZTextField>(screen->rows()[0]->clip(), "副标题_txt")->text(),
              "<b><font color='#FFCC99'>首冲双倍!</font></b>");
    // This row is paid in money but grants gold, as its "par" says, so it must not carry the
    // doubling label of the first row.
    const auto goldForMoney = screen->rows()[2];
    EXPECT_EQ(goldForMoney->record().opt("par").str(), "金币:10000");
    EXPECT_EQ(findChild<ZTextField>(goldForMoney->clip(), "副标题_txt")->text(), "")
        << "the first purchase doubles diamonds only";
    // Until the coins of the gold pack have flown.
    advance(4000);
    keep("shops-recharge");
}

TEST_F(ShopTest, APackGrantsTheEquipmentThatItsDropListMarksAsSuch) {
    role->setWuqi(json::parse(R"({"sword1": {"eId": "sword1", "name": "铁剑", "quality": 2, "job": "1"}})"));
    // Type 2 in a drop list marks the pid as equipment, so "sword1" is looked up among the weapons
    // set above, and num 2 asks for two of them.
    provideTable("铁匠箱", json::parse(R"([{"pid": "sword1", "type": 2, "num": 2, "snum": 1}])"), "wpdlb");
    role->modifyDiamond(100, false);
    opened("商城道具");
    // The row is built by hand and belongs to no stock, which lets the test choose its drop list
    // and its price of 5 diamonds.
    const auto pack = make<BuyItem2>(
        Value("商城界面2"), Value::record({{"id", "铁匠箱"}, {"type", 2}, {"expend", 5}, {"etype", "钻"}}));
    pack->buyRetFun(pack->record(), 1);
    EXPECT_EQ(role->getEquipDataByDataId("sword1").size(), 2);
    EXPECT_EQ(role->diamond(), 112 - 5);
    // Two swords are two separate pieces of equipment, yet they are announced together in one
    // toast.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_THAT(tips[0], testing::HasSubstr("购买了2个铁剑"));
}

TEST_F(ShopTest, ARefusedOrUnnamedRealMoneyPurchaseLeavesNoOverlayAndNoOrderOpen) {
    // The fake server keeps each request in a list, and nothing is answered until the test does
    // it, so the test decides when and with what a reply comes.
    const Ref<FakeServer> server = make<FakeServer>();
    GameConnect::getInstance()->hc = server;
    opened("商城充值");

    // On corvel a permission check that cannot be asked is a refusal, not a wait without end.
    allowErrors("checkPayErr:");
    Util::CHANNEL = "corvel";
    const auto diamonds = UIShowBuy2::instance->rows()[0];
    diamonds->click();
    advance(700);
    ZAlert::getInstance()->clickOK();
    advance(700);
    EXPECT_THAT(ZAlert::getCurrObj()["cont"].str(), testing::StartsWith("支付遇到异常:"));
    EXPECT_TRUE(server->requests.empty());
    EXPECT_FALSE(ZMaskLoading::instance && ZMaskLoading::instance->visible());
    ZAlert::getInstance()->clickOK();
    // Gives a permission wait that was left running the time to send something. The request list
    // must still be empty afterwards.
    advance(1000);
    EXPECT_TRUE(server->requests.empty()) << "the refusal stops the permission wait";

    // A product without a name makes no payment, and its own order is cancelled.
    Util::CHANNEL = "";
    const auto nameless = make<BuyItem2>(
        Value("商城界面2"), Value::record({{"productId", "diamond_60"}, {"expend", 6}, {"etype", "人民币"}}));
    // Calls the alert's answer handler directly with OK, so no alert has to be opened and clicked.
    nameless->clickRet(ZAlert::OK);
    ASSERT_EQ(server->requests.size(), 1u);
    server->answer();
    server->requests.clear();
    // The request is copied out before the list is cleared, because its reply function is called
    // later and adds a new request to the same list.
    const FakeServer::Request order = [&] {
        nameless->clickRet(ZAlert::OK);
        return server->requests.at(0);
    }();
    server->requests.clear();
    // The server has opened order "o-7" by now. With no product name there is nothing to pay for,
    // so the reply must lead to an "editOrder" request that deletes this very order.
    order.receFun(Value::record({{"orderId", "o-7"}, {"reUrl", "http://x/pay/notify"}}), order.cs,
                  order.json);
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(server->requests[0].json["type"].str(), "editOrder");
    EXPECT_EQ(server->requests[0].json["otype"].str(), "del");
    EXPECT_EQ(server->requests[0].json["orderId"].str(), "o-7");
    EXPECT_EQ(role->diamond(), 12);
}

TEST_F(ShopTest, AnOrderReplyThatComesAfterTheShopHasGoneStillRuns) {
    const Ref<FakeServer> server = make<FakeServer>();
    GameConnect::getInstance()->hc = server;
    const auto screen = opened("商城充值");
    const auto diamonds = screen->rows()[0];
    EXPECT_EQ(diamonds->record()["productId"].str(), "diamond_60");
    diamonds->click();
    advance(700);
    ZAlert::getInstance()->clickOK();
    ASSERT_EQ(server->requests.size(), 1u);
    // A copy, so the reply can still be delivered after the shop and its rows are gone.
    const FakeServer::Request order = server->requests[0];
    EXPECT_EQ(order.json["type"].str(), "addOrder");
    EXPECT_EQ(order.json["amount"].toNumber(), 6);
    EXPECT_EQ(order.json["info"]["productId"].str(), "diamond_60");
    EXPECT_TRUE(order.json["forceSendToServer"].truthy());

    screen->close();
    advance(700);
    ASSERT_TRUE(screen->isDispose());
    // The reply carries no orderId, so the handler has to report the failure. The toast proves
    // that it ran although its row went with the shop.
    order.receFun(Value::record({{"type", "result"}}), order.cs, order.json);
    EXPECT_THAT(tips, ElementsAre("<font color='#ff0000'>获取订单号异常:(</font>"));
}

}  // namespace
}  // namespace quorin::test

namespace quorin::test {
namespace {

/// The shop on a wide window and on a pad.
class ShopFitTest : public KivTest, public testing::WithParamInterface<Point> {
public:
    // The test parameter is the window size, x for the width and y for the height, and it must
    // reach the base class before anything is laid out.
    ShopFitTest() : KivTest(GetParam().x, GetParam().y) {
        role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
        startPlugin();
    }
};

TEST_P(ShopFitTest, TheRowsAndTheRefreshBarShowWholeInsideTheFrame) {
    Util::callPlugin("uiShowBuyNew", "商城道具", "商城界面2");
    const auto shop = UIShowBuy2::instance;
    ASSERT_TRUE(advanceUntil([&] { return !shop->rows().empty(); }));
    advance(1500);
    // The width in the name keeps the two runs from writing over each other's picture.
    savePng(screenshot(), fmt::format("shops-shop-{}", GetParam().x));
    const Rect whole = screen->stage()->area();
    const Rect frame = shop->ui()->getBounds(nullptr);
    for (const auto& row : shop->rows()) {
        EXPECT_TRUE(whole.containsRect(row->getBounds(nullptr)));
        // Being on the stage is not enough: a row could stick out of the shop's frame and still be
        // inside the window, so both are checked.
        EXPECT_TRUE(frame.containsRect(row->getBounds(nullptr)));
    }
    EXPECT_TRUE(whole.containsRect(boxOf("刷新_btn_弹动")));
    EXPECT_TRUE(whole.containsRect(boxOf("close_btn_弹动")));
}

// The two shapes differ in proportion, about 1.78 to 1 and 1.33 to 1, so a layout that fits only
// one of them fails.
INSTANTIATE_TEST_SUITE_P(Screens, ShopFitTest, testing::Values(Point{1280, 720}, Point{1024, 768}));

}  // namespace
}  // namespace quorin::test
