/*
 * Exercises the item popup, ShowPropTip, in its two uses. A record with a boxid is a shop row,
 * with a counter and a price button that reports the purchase through the selectRet callback; a
 * record with an itemId is something the player holds, whose buttons depend on the hero screen
 * being open. The popup holds the game paused from its opening until close() is called, before its
 * fade has ended. Tests read it through ShowPropTip::instance, so text() and isShown() need a
 * popup whose ui() is there.
 */
#include "kiv/ShowPropTip.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIShowBag2.h"
#include "platform/input/Input.h"
#include "tooles/util/Pause.h"

namespace quorin::test {
namespace {

class PropTipTest : public KivTest {
public:
    PropTipTest() {
        // The two items are priced differently, 药 by a plain money and 卷 by lvmoney, which goes
        // through the getLVBuyMoney hook.
        role->prop = json::parse(R"({
            "药": {"id": "药", "name": "治疗药水", "type": 4, "quality": 1, "money": 12, "model": "药水"},
            "卷": {"id": "卷", "name": "卷轴", "type": 6, "quality": 2, "lvmoney": 3, "model": "矿石"}})");
    }

    Ref<ShowPropTip> opened(const Value& record, const Function& selectRet = nullptr) {
        const auto popup = ShowPropTip::getInstance();
        popup->show(record, nullptr, selectRet);
        EXPECT_TRUE(advanceUntil([&] { return popup->ui() || popup->isDispose(); }));
        advance(700);
        return popup;
    }
    // A slash in the path steps into a child, so "item1/label_txt" is the label inside item1.
    std::string text(std::string_view path) const {
        return ShowPropTip::instance->ui()->child<ZTextField>(path)->text();
    }
    bool isShown(std::string_view path) const { return ShowPropTip::instance->ui()->child(path)->visible(); }
};

TEST_F(PropTipTest, ThePriceRuleCountsIn64BitsAndPricesWhatItCannotReadOutOfReach) {
    Util::pluginObj.set("getLVBuyMoney", Function([](double lv) { return lv * 10; }));
    struct Case {
        const char* record;
        double num;
        double price;
    };
    // The row's own expend goes before the item's money: 3 at 30 make 90, while 4 without an
    // expend cost 4 * 12 = 48. An unknown id costs 0, but an expend that is not a number gives
    // kNoPrice, so that bad data never sells for nothing. The last total is above 2147483647, the
    // largest 32-bit signed value.
    const Case cases[] = {
        {R"({"id": "药", "expend": 30})", 3, 90},
        {R"({"id": "药"})", 4, 48},
        {R"({"id": "卷"})", 2, 2 * 30 * 30},
        {R"({"id": "没有的"})", 5, 0},
        {R"({"id": "药", "expend": "很多"})", 1, ShowPropTip::kNoPrice},
        {R"({"id": "药", "expend": 3000})", 999999, 2999997000.0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.record);
        EXPECT_EQ(ShowPropTip::getExpend(json::parse(each.record), each.num), each.price);
    }
    EXPECT_EQ(ShowPropTip::getExpend(nullptr, 3), 0);
}

TEST_F(PropTipTest, AShopRowCountsWithinItsLimitAndAnUnpayableTotalCannotBeBought) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 345, "diamond": 60})"));
    int bought = 0;
    // Of the limit of 5, 3 are bought already, which leaves 2; at 30 each they cost the 60
    // diamonds the hero has.
    const auto popup =
        opened(json::parse(R"({"boxid": 1, "id": "药", "num": 5, "buyNum": 3, "etype": "钻", "expend": 30})"),
               Function([&](const Value&, int count) { bought = count; }));
    keep("item-detail-shop");
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_EQ(text("标题_txt"), "治疗药水");
    EXPECT_EQ(text("item1/label_txt"), "还可购买:2个");
    EXPECT_TRUE(isShown("计数"));
    // flushNum adds to the count, which starts at 1. The sum of 6 is cut to the 2 that remain.
    popup->flushNum(5);
    EXPECT_EQ(popup->useNum(), 2);
    EXPECT_TRUE(isShown("计数/disjia"));
    EXPECT_EQ(text("expend_btn_弹动/num_txt"), "60");
    EXPECT_EQ(popup->ui()->child<ZTextField>("expend_btn_弹动/num_txt")->color(), 0xFFFFFFu)
        << "exactly the price pays it";
    role->modifyDiamond(-1, false);
    // Adding 0 keeps the count and draws the price again, now against 59 diamonds for a total of
    // 60.
    popup->flushNum(0);
    EXPECT_EQ(popup->ui()->child<ZTextField>("expend_btn_弹动/num_txt")->color(), 0xFF0000u);
    role->modifyDiamond(1, false);
    popup->priceClick();
    EXPECT_EQ(bought, 2);
    // Lets the popup finish closing. Shown during the fade, the next record would go into this
    // same popup, as the last test checks.
    advance(700);

    // 999999 pieces at 3000 no longer wrap into an affordable price.
    bought = 0;
    const auto dear = opened(json::parse(R"({"boxid": 1, "id": "药", "etype": "金币", "expend": 3000})"),
                             Function([&](const Value&, int count) { bought = count; }));
    // This row has no num, so the count may reach 1 + 999998 = 999999. Kept in 32 signed bits, the
    // total of 2999997000 would become -1294970296, which any purse could pay.
    dear->flushNum(999998);
    EXPECT_EQ(text("expend_btn_弹动/num_txt"), "2999997000");
    EXPECT_EQ(dear->ui()->child<ZTextField>("expend_btn_弹动/num_txt")->color(), 0xFF0000u);
    dear->priceClick();
    EXPECT_EQ(bought, 0);
}

TEST_F(PropTipTest, ThePriceButtonShowsTheTotalThatIsChargedAfterEachClickOfTheCounter) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 900})"));
    int bought = 0;
    const auto popup = opened(json::parse(R"({"boxid": 1, "id": "药", "etype": "金币", "expend": 50})"),
                              Function([&](const Value&, int count) { bought = count; }));
    const auto price = popup->ui()->child<ZTextField>("expend_btn_弹动/num_txt");
    // Worked out once, as the button stays in place while the count changes.
    const Point plus = popup->ui()->child("计数/jia_btn_弹动")->getBounds(nullptr).center();
    for (const int count : {2, 3}) {
        Input::tap(plus);
        advance(100);
        EXPECT_EQ(popup->useNum(), count);
        EXPECT_EQ(price->text(), std::to_string(50 * count));
        // The number has to jump to the total: a price still rolling would show a sum that is not
        // the one charged.
        EXPECT_EQ(price->animationNum(), 0) << "no roll through smaller sums on the way to the total";
    }
    popup->priceClick();
    EXPECT_EQ(bought, 3);
}

TEST_F(PropTipTest, HoldingPlusRepeatsWhileThePopupPausesTheGame) {
    const auto popup = opened(json::parse(R"({"boxid": 1, "id": "药", "etype": "金币", "expend": 1})"));
    ASSERT_TRUE(Util::realIsPauseing());
    const Point plus = popup->ui()->child("计数/jia_btn_弹动")->getBounds(nullptr).center();
    // The touch is held without an end while the time runs. The repeat therefore needs a clock
    // that the popup's own pause does not stop, and the row has no num that could end the counting
    // early.
    Input::touchBegin(plus);
    advance(3500);
    Input::touchEnd(plus);
    EXPECT_GT(popup->useNum(), 100);
}

TEST_F(PropTipTest, OutsideTheHeroScreenAnItemOffersNoAction) {
    opened(json::parse(R"({"itemId": "药", "num": 3})"));
    EXPECT_EQ(text("图标/lv_txt"), "3");
    EXPECT_FALSE(isShown("按钮1_btn_弹动"));
    EXPECT_FALSE(isShown("按钮2_btn_弹动"));
    EXPECT_FALSE(isShown("计数"));
    EXPECT_FALSE(isShown("线2"));
}

TEST_F(PropTipTest, OnTheHeroScreenAQuickItemGoesIntoTheFightBag) {
    const Value fightBag = Value::record();
    // Ignores its key and answers with the one captured value each time.
    Util::pluginObj.set("getFightObj", Function([fightBag](Key) { return fightBag; }));
    role->setItem(json::parse(R"([{"itemId": "药", "num": 3}])"));
    // The hero screen has to be up before the detail opens; the same record without it offers no
    // buttons, as the test above shows.
    const auto screen = UIShowBag2::getInstance();
    screen->show();
    EXPECT_TRUE(advanceUntil([&] { return screen->ui() != nullptr; }));
    advance(1500);
    const auto popup = opened(json::parse(R"({"itemId": "药", "num": 3})"));
    keep("item-detail-bag");
    EXPECT_TRUE(isShown("按钮1_btn_弹动"));
    EXPECT_EQ(text("按钮1_btn_弹动/label_txt"), "装备");
    popup->button1Click();
    EXPECT_TRUE(role->isEquipItem("药"));
    // Equipping closes the popup by itself, with no call to close() here.
    advance(700);
    EXPECT_TRUE(popup->isDispose());
}

// The advice after a death opens the bag at a potion: the bag's ready callback shows the potion's detail,
// which must stand over the bag, with its library loaded already by an earlier detail or not.
TEST_F(PropTipTest, ADetailShownFromTheBagsReadyCallbackStandsOverTheBag) {
    startPlugin();
    role->setItem(json::parse(R"([{"itemId": "药", "num": 3}])"));
    // The order matters: false must come first, because a library loaded by an earlier detail
    // would spoil the pass that needs it not yet loaded.
    for (const bool isLoadedBefore : {false, true}) {
        SCOPED_TRACE(isLoadedBefore);
        if (isLoadedBefore) {
            opened(json::parse(R"({"itemId": "药", "num": 3})"))->close();
            ASSERT_TRUE(advanceUntil([] { return !ShowPropTip::instance; }));
        }
        Util::callPlugin("showBag", Function([] {
                             Util::callPlugin("showPropTip", json::parse(R"({"itemId": "药", "num": 3})"));
                         }));
        ASSERT_TRUE(advanceUntil([] { return UIShowBag2::instance && UIShowBag2::instance->ui(); }));
        advance(1500);
        const auto popup = ShowPropTip::instance;
        ASSERT_TRUE(popup && popup->ui());
        const auto root = Util::root();
        // A child with a higher index is drawn later, and so on top.
        EXPECT_GT(root->getChildIndex(popup), root->getChildIndex(UIShowBag2::instance)) << "over the bag";
        popup->close();
        UIShowBag2::instance->closeFun();
        // Both screens must be gone, or the next pass would find an instance left from this one.
        ASSERT_TRUE(advanceUntil([] { return !ShowPropTip::instance && !UIShowBag2::instance; }));
    }
}

TEST_F(PropTipTest, ATapWhileThePopupFadesOutShowsTheNewRecordAndHoldsThePause) {
    const auto popup = opened(json::parse(R"({"itemId": "药", "num": 3})"));
    popup->close();
    advance(100);
    EXPECT_FALSE(Util::realIsPauseing());
    ShowPropTip::getInstance()->show(json::parse(R"({"itemId": "卷", "num": 2})"));
    // Longer than the 700 ms in which a closing popup is disposed of, so a fade that show() had
    // failed to call off would have removed it by now.
    advance(1500);
    ASSERT_FALSE(popup->isDispose());
    EXPECT_EQ(ShowPropTip::instance, popup);
    EXPECT_EQ(text("标题_txt"), "卷轴");
    EXPECT_EQ(popup->ui()->alpha(), 1);
    EXPECT_TRUE(Util::realIsPauseing());
    // One close() must be enough to lift the pause, although the popup was shown twice.
    popup->close();
    advance(700);
    EXPECT_TRUE(popup->isDispose());
    EXPECT_FALSE(Util::realIsPauseing());
}

}  // namespace
}  // namespace quorin::test
