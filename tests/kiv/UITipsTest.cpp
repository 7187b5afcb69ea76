/*
 * Opens the item popup in its modes for selling, looking, bag, buying and using, and checks its
 * prices, buttons, counter and purchases. opened() shows the popup and waits until it is built;
 * part(), text() and buttons() then read its display tree, and tapButton() sends a touch through
 * Input. Results are read from the gold, diamonds and items in role, from the buyRet callback and
 * from ZAlert. Item data comes from role->prop, which the constructor fills and some tests extend
 * before they open the popup. Tests that show several records in a row dispose of one popup before
 * opening the next.
 */
#include "kiv/UITips.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "logic/rules/Presentation.h"
#include "platform/input/Input.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class UITipsTest : public KivTest {
public:
    // The first four items cover the price cases: gold only, diamonds only, both and neither. The
    // potion has type 4 and the bread type 5, which the popup treats in their own ways. The bag
    // starts with ten ore and one potion, and later totals build on these numbers.
    UITipsTest() {
        role->prop = json::parse(R"({
            "ore": {"id": "ore", "name": "铁矿石", "type": 1, "quality": 1, "money": 100, "model": "矿石"},
            "gem": {"id": "gem", "name": "宝石", "type": 1, "quality": 4, "diamond": 5, "model": "矿石"},
            "both": {"id": "both", "name": "两价", "type": 1, "diamond": 2, "money": 40},
            "free": {"id": "free", "name": "白给", "type": 1},
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "money": 50,
                       "model": "药水", "description": "恢复30%的生命。"},
            "bread": {"id": "bread", "name": "炉灰面包", "type": 5, "money": 60, "diamond": 3}})");
        role->setItem(json::parse(R"([{"itemId": "ore", "num": 10}, {"itemId": "potion", "num": 1}])"));
    }

    Ref<UITips> opened(const Value& o, int showType, const Function& buyRet = nullptr) {
        const auto popup = UITips::getInstance();
        popup->show(o, showType, buyRet);
        // A popup that closes itself also ends the wait; otherwise such a case would run on to the
        // time limit. The 700 ms after it let the opening come to rest before positions are
        // measured or touched.
        EXPECT_TRUE(advanceUntil([&] { return popup->ui() || popup->isDispose(); }));
        advance(700);
        return popup;
    }
    // Paths are relative to informationUI, and a slash steps down into a child, as in
    // "售价/num_txt".
    static Ref<DisplayObject> part(const Ref<UITips>& popup, std::string_view path) {
        return findChild(popup->ui(), std::string("informationUI/") + std::string(path));
    }
    static std::string text(const Ref<UITips>& popup, std::string_view path) {
        return part(popup, path).as<ZTextField>()->text();
    }
    // The result follows the order of this list, not the place on screen, so expected lists must
    // be written in the same order. Hidden buttons have to exist in the tree too, because
    // visible() is called on each without a check.
    static std::vector<std::string> buttons(const Ref<UITips>& popup) {
        std::vector<std::string> shown;
        for (const char* name : {"卖出_btn_弹动", "装备_btn_弹动", "使用_btn_弹动", "卸下_btn_弹动",
                                 "money_btn_弹动", "diamond_btn_弹动"}) {
            if (part(popup, name)->visible()) shown.push_back(name);
        }
        return shown;
    }
    // A bag row names its item by itemId. Shop rows and plain lookups in these tests use id
    // instead, and the popup offers different buttons for the two shapes.
    static Value bagItem(std::string_view id, int num) {
        return Value::record({{"itemId", std::string(id)}, {"num", num}});
    }
    // The touch goes to the middle of the button in stage coordinates, so the button must be laid
    // out and within reach, not merely present.
    void tapButton(const Ref<UITips>& popup, std::string_view name) {
        Input::tap(part(popup, name)->getBounds(nullptr).center());
        advance(100);
    }
};

TEST_F(UITipsTest, TheSalePriceIsAThirdOfTheGoldOrTenTimesTheDiamonds) {
    // Ore costs 100 gold and sells for 100 / 3, cut to 33; the gem costs 5 diamonds and sells for
    // 5 * 10 = 50. With both prices set the result is 40, the full gold price, rather than a third
    // of it (13) or ten times the diamonds (20). An item without a price still brings 1.
    const std::pair<const char*, int> cases[] = {{"ore", 33}, {"gem", 50}, {"both", 40}, {"free", 1}};
    for (const auto& [id, price] : cases) {
        SCOPED_TRACE(id);
        const auto popup = opened(bagItem(id, 4), UITips::kSell);
        EXPECT_EQ(popup->salePrice(), price);
        EXPECT_THAT(buttons(popup), ElementsAre("卖出_btn_弹动"));
        // modifyNum() adds to the count, which starts at 1. Adding 2 gives three pieces, so ore
        // shows 33 * 3 = 99.
        popup->modifyNum(2);
        EXPECT_EQ(text(popup, "售价/num_txt"), std::to_string(price * 3));
        // The player sees what the sale brings, between the counter and the sell button.
        const Rect shown = part(popup, "售价")->getBounds(nullptr);
        EXPECT_TRUE(part(popup, "售价")->visible());
        EXPECT_GE(shown.top(), part(popup, "计数")->getBounds(nullptr).bottom());
        EXPECT_LE(shown.bottom(), part(popup, "卖出_btn_弹动")->getBounds(nullptr).top());
        popup->dispose();
    }
    const auto viewed = opened(bagItem("ore", 4), UITips::kInfo);
    EXPECT_FALSE(part(viewed, "售价")->visible()) << "nothing is sold from the information mode";
}

TEST_F(UITipsTest, HoldingPlusCountsOnceThenAfterHalfASecondThenEveryFiftyMs) {
    const auto popup = opened(bagItem("ore", 10), UITips::kSell);
    int maxes = 0;
    popup->addEventListener(Util::EVENT_MAX, [&] { ++maxes; });
    const Point plus = part(popup, "计数/jia_btn_弹动")->getBounds(nullptr).center();
    // The press itself counts once, from 1 to 2, before any time has passed.
    Input::touchBegin(plus);
    EXPECT_EQ(popup->count(), 2);
    // One millisecond short of the half second nothing may change; the next one brings the count
    // to 3.
    advance(499);
    EXPECT_EQ(popup->count(), 2);
    advance(1);
    EXPECT_EQ(popup->count(), 3);
    // Three steps of 50 ms take the count from 3 to 6.
    advance(150);
    EXPECT_EQ(popup->count(), 6);
    // A second would be enough for twenty more steps, but the bag holds ten. The finger is still
    // down, so the maximum may be reported more than once.
    advance(1000);
    EXPECT_EQ(popup->count(), 10) << "stops at what is held";
    EXPECT_GE(maxes, 1);
    EXPECT_TRUE(part(popup, "计数/disjia")->visible());
    Input::touchEnd(plus);
    // From 10 down to 1, the lowest count, where the minus sign is shown as disabled.
    popup->modifyNum(-9);
    EXPECT_TRUE(part(popup, "计数/disjian")->visible());
    keep("tips-sell");
    popup->dispose();

    // With one piece held, the count of 1 is both the lowest and the highest. A step up cannot
    // move it and must report the maximum only.
    const auto one = opened(bagItem("potion", 1), UITips::kSell);
    int minimum = 0;
    maxes = 0;
    one->addEventListener(Util::EVENT_MAX, [&] { ++maxes; });
    one->addEventListener(Util::EVENT_MIN, [&] { ++minimum; });
    one->modifyNum(1);
    EXPECT_EQ(maxes, 1) << "a single piece is at its most, not its least";
    EXPECT_EQ(minimum, 0);
}

TEST_F(UITipsTest, TheButtonsFollowTheModeAndWhatIsShown) {
    // The outer position tells whether a piece is worn: 0 means it lies in the bag, another number
    // is the slot it is worn in. The position inside data names the slot in either case, as the
    // spare sword below shows with 0 outside and 1 inside.
    const Value armour = json::parse(
        R"({"id": "e1", "equipId": "a1", "position": 3, "data": {"name": "皮甲", "position": 3, "level": 1}})");
    const Value ring = json::parse(
        R"({"id": "e2", "equipId": "r1", "position": 6, "data": {"name": "指环", "position": 6, "level": 1}})");
    const Value spare = json::parse(
        R"({"id": "e3", "equipId": "w1", "position": 0, "data": {"name": "短剑", "position": 1, "level": 1}})");
    struct Case {
        const char* what;
        Value o;
        int mode;
        std::vector<std::string> shown;
    };
    // Each list is compared with all six buttons, so an empty one means that none is visible. In
    // the buying mode the button follows the price that the data carries, gold for the ore and
    // diamonds for the gem.
    const Case cases[] = {
        {"worn armour", armour, UITips::kBag, {}},
        {"worn accessory", ring, UITips::kBag, {"卸下_btn_弹动"}},
        {"accessory in the information mode", ring, UITips::kInfo, {}},
        {"equipment in the bag", spare, UITips::kSell, {"卖出_btn_弹动", "装备_btn_弹动"}},
        {"a known item to look at", Value::record({{"id", "ore"}}), UITips::kInfo, {"使用_btn_弹动"}},
        {"an unknown item to look at", Value::record({{"id", "nothing"}}), UITips::kInfo, {}},
        {"a fight-bag item in the bag", bagItem("potion", 1), UITips::kBag, {"装备_btn_弹动"}},
        {"gold price",
         Value::record({{"id", "ore"}, {"num", 5}, {"data", role->prop["ore"]}}),
         UITips::kBuy,
         {"money_btn_弹动"}},
        {"diamond price",
         Value::record({{"id", "gem"}, {"num", 5}, {"data", role->prop["gem"]}}),
         UITips::kBuy,
         {"diamond_btn_弹动"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto popup = opened(each.o, each.mode);
        EXPECT_EQ(buttons(popup), each.shown);
        popup->dispose();
    }
    const auto popup = opened(Value::record({{"id", "ore"}}), UITips::kInfo);
    // The same button serves two purposes: in the information mode its label offers the ways to
    // get the item instead of using it.
    EXPECT_EQ(text(popup, "使用_btn_弹动/tip_txt"), "获取途径");
}

TEST_F(UITipsTest, GoldBuysUpToTheLastCoinAndOnlyAPurchaseIsReported) {
    // At 100 gold each, 300 gold pays for exactly three ore.
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "gold": 300, "diamond": 12})"));
    std::vector<int> reported;
    const Function buyRet([&](int count) { reported.push_back(count); });
    int topCalls = 0;
    bool lastTop = false;
    // The popup passes true when it opens and false when it goes. lastTop starts as false, so the
    // first check can only hold if the call was made.
    Util::pluginObj.set("uiShowTop", Function([&](bool isShow) {
                            ++topCalls;
                            lastTop = isShow;
                        }));
    const Value shopRow = Value::record({{"id", "ore"}, {"num", 5}, {"data", role->prop["ore"]}});
    auto popup = opened(shopRow, UITips::kBuy, buyRet);
    EXPECT_TRUE(lastTop) << "the HUD's buttons make way";
    // 1 + 2 = 3 pieces cost 300, all the gold there is. Having exactly enough must still show
    // white.
    popup->modifyNum(2);
    EXPECT_EQ(text(popup, "money_btn_弹动/num_txt"), "300");
    EXPECT_EQ(part(popup, "money_btn_弹动/num_txt").as<ZTextField>()->color(), 0xFFFFFFu);
    keep("tips-buy");
    // The fourth piece brings the price to 400, above the 300 held.
    popup->modifyNum(1);
    EXPECT_EQ(part(popup, "money_btn_弹动/num_txt").as<ZTextField>()->color(), 0xFF0000u);
    tapButton(popup, "money_btn_弹动");
    EXPECT_FALSE(popup->isDispose()) << "too little gold keeps the popup";
    EXPECT_THAT(reported, IsEmpty());
    popup->modifyNum(-1);
    tapButton(popup, "money_btn_弹动");
    advance(700);
    // Ten ore were held and three are added. The callback gets the number bought, and it has heard
    // nothing of the failed try before.
    EXPECT_EQ(role->getItemNum("ore"), 13);
    EXPECT_EQ(role->gold(), 0);
    EXPECT_THAT(reported, ElementsAre(3));
    EXPECT_TRUE(popup->isDispose());
    EXPECT_FALSE(lastTop) << "and come back when the popup goes";

    // A purchase that the record refuses is not reported as one.
    popup = opened(Value::record({{"id", "nothing"}, {"num", 5}, {"data", role->prop["free"]}}), UITips::kBuy,
                   buyRet);
    // The gold is spent by now, but this row has no price, so money is not what stops it. The id
    // has no entry in role->prop, and the list must keep its single 3.
    tapButton(popup, "money_btn_弹动");
    advance(700);
    EXPECT_THAT(reported, ElementsAre(3));
}

TEST_F(UITipsTest, MaterialsAreNeededForGoldButNotForDiamonds) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "gold": 5000, "diamond": 100})"));
    // Two pelts are asked for and the bag has none. With diamond at 0, gold is the only way to pay
    // at first.
    const Value row = json::parse(R"({"name": "余烬剑", "money": 100, "diamond": 0, "material": "pelt:2"})");
    role->prop.set("pelt", json::parse(R"({"id": "pelt", "name": "灰狼皮", "type": 1})"));
    const Value record = Value::record({{"id", "ore"}, {"num", 5}, {"data", row}});
    auto popup = opened(record, UITips::kBuy);
    tapButton(popup, "money_btn_弹动");
    EXPECT_FALSE(popup->isDispose());
    EXPECT_EQ(role->gold(), 5000);
    popup->dispose();

    // record refers to this same row, so the new price is there when the popup opens again. A copy
    // would still say 0 and offer no diamond button.
    row.set("diamond", 4);
    popup = opened(record, UITips::kBuy);
    tapButton(popup, "diamond_btn_弹动");
    // One piece for 4 diamonds leaves 100 - 4 = 96, and the ore goes from 10 to 11 although there
    // are still no pelts.
    EXPECT_EQ(role->diamond(), 96);
    EXPECT_EQ(role->getItemNum("ore"), 11);
}

TEST_F(UITipsTest, FoodBoughtWithDiamondsIsPaidOnceAndEatenOnce) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "gold": 0, "diamond": 100})"));
    const Value record = Value::record({{"id", "bread"}, {"num", 9}, {"data", json::parse(R"({"name":
        "炉灰面包", "type": "5", "diamond": 3})")}});
    std::vector<int> reported;
    auto popup = opened(record, UITips::kBuy, Function([&](int count) { reported.push_back(count); }));
    // This asks for five, and num would allow nine. Food is still taken one at a time: 100 - 3 =
    // 97 diamonds remain and the callback hears 1.
    popup->modifyNum(4);
    tapButton(popup, "diamond_btn_弹动");
    EXPECT_EQ(role->diamond(), 97);
    EXPECT_THAT(reported, ElementsAre(1));
}

TEST_F(UITipsTest, AUseHookHearsThePriceWhenItTakesOneAndFailsOnce) {
    std::vector<std::string> calls;
    // The number of parameters decides what the hook is given: this one takes three and hears the
    // price, the one further down takes two and gets item and count.
    GameUtil::useLogic = Function([&](const Value& item, int count, const Value& price) {
        calls.push_back(
            fmt::format("{}:{}:{}", item["itemId"].str(), count, price.isAbsent() ? "-" : "price"));
        // The call is noted before the failure, so a second try with fewer arguments would show up
        // as another entry.
        throw std::runtime_error("the hook failed");
    });
    const auto first = opened(bagItem("potion", 1), UITips::kUse);
    tapButton(first, "使用_btn_弹动");
    first->dispose();
    GameUtil::useLogic = Function([&](const Value& item, int count) {
        calls.push_back(fmt::format("{}:{}", item["itemId"].str(), count));
    });
    tapButton(opened(bagItem("potion", 1), UITips::kUse), "使用_btn_弹动");
    // The hook is static and its function refers to a local list, so it must be cleared before the
    // test ends.
    GameUtil::useLogic = nullptr;
    EXPECT_THAT(calls, ElementsAre("potion:1:price", "potion:1")) << "a hook that failed is not run again";
    EXPECT_TRUE(takeErrors().empty()) << "its failure is passed over";
}

TEST_F(UITipsTest, EquipmentAboveTheHeroShowsRedAndRefusesToBeWorn) {
    // The damage has fractions so that the text can show how they are treated: 40.7 becomes 40,
    // cut off and not rounded to 41.
    role->setWuqi(json::parse(
        R"({"w9": {"id": "w9", "name": "灰烬巨剑", "position": 1, "level": 30, "quality": 5, "min_dam": 40.7,
                   "max_dam": 60.2, "model": "矿石"}})"));
    // No data is given with the piece. Its name, level and damage have to be found through equipId
    // in the table set above.
    const Value owned = json::parse(R"({"id": "e9", "equipId": "w9", "position": 0})");
    role->setEquipList(Value::list({owned}));
    const auto popup = opened(owned, UITips::kBag);
    EXPECT_EQ(text(popup, "num1_txt"), "40 - 60");
    EXPECT_EQ(text(popup, "图标/lv_txt"), "30级");
    EXPECT_EQ(part(popup, "标题_txt").as<ZTextField>()->color(), 0xFF0000u);
    keep("tips-equipment");
    tapButton(popup, "装备_btn_弹动");
    advance(500);
    EXPECT_FALSE(popup->isDispose());
    EXPECT_EQ(ZAlert::getCurrObj().opt("cont").str(), "人物等级不够，不能装备:(");
}

TEST_F(UITipsTest, AnEffectsTimeReadsInHoursMinutesAndSeconds) {
    // The popup reaches an effect in two steps: skillID on the item gives the key of a row in the
    // skill table below.
    role->prop.set("tonic",
                   json::parse(R"({"id": "tonic", "name": "猛力药剂", "type": 4, "skillID": "might"})"));
    role->prop.set("salve",
                   json::parse(R"({"id": "salve", "name": "回春膏", "type": 4, "skillID": "slow"})"));
    provideTable("jinengbiao", json::parse(R"({"技能功能": {
        "might": [{"id": "might", "var": "atk", "val": "30%", "numTime": 20000}],
        "slow": [{"id": "slow", "var": "hp", "val": "5%", "num": 3, "numTime": 61000}]}})"));
    // The field is recognised by the " : " in its text among the neighbours of the background, not
    // by a name. If several match, the last one is returned.
    const auto effects = [&](std::string_view id) {
        const auto popup = opened(bagItem(id, 1), UITips::kBag);
        std::string shown;
        for (const auto& child : part(popup, "bg")->parent()->children()) {
            const auto field = child.as<ZTextField>();
            if (field && field->text().find(" : ") != std::string::npos) shown = field->text();
        }
        popup->dispose();
        return shown;
    };
    // numTime is in milliseconds: 20000 reads as 20 seconds, 61000 as 1 minute and 1 second.
    // Without num it is the whole duration; with num 3 the text gives three times and numTime
    // becomes the interval between them.
    EXPECT_EQ(effects("tonic"), "攻击力 : +30%<br/>持续时间:20秒");
    EXPECT_EQ(effects("salve"), "体力 : +5%<br/>持续次数:3<br/>每次间隔:1分1秒");
}

}  // namespace
}  // namespace quorin::test
