/*
 * Drives the older shop screen, UIShowBuy, against a fake server that answers only when a test
 * tells it to. The fixtures put an expired stock on the device, show the shop by name and answer
 * the saves that its drawing queues; the tests then read the cells, the tabs and the stored
 * record, which must agree. The first fixture writes tiny tables with known ids and counts, while
 * the second reads the sample's own tables, where a cell may come out in more than one way. Both
 * replace the uiTips hook, so a tap on a cell never opens the real popup.
 */
#include "KivTest.h"
#include "game/ui/ZUI.h"
#include "kiv/shop/BuyItem.h"
#include "kiv/shop/UIShowBuy.h"
#include "logic/session/GameConnect.h"
#include "platform/input/Input.h"
#include "support/engine/FakeServer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Hooks.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

/// The older shop, which nothing in the game opens, over a table of its own.
class OldShopTest : public KivTest {
public:
    OldShopTest() {
        // Both places get the same fake, so a request sent through either one lands in the single
        // queue that saved() empties.
        GameConnect::getInstance()->hc = server;
        Util::httpConnect = server;
        startPlugin();
        role->prop = json::parse(R"({
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "money": 50, "model": "药水"},
            "bread": {"id": "bread", "name": "炉灰面包", "type": 5, "quality": 1, "money": 60, "model": "食物"},
            "elixir": {"id": "elixir", "name": "灰谷灵药", "type": 4, "quality": 3, "money": 300, "diamond": 5, "model": "药水"}})");
        // Only 杂货 has a row here. The test of a shop without a schedule relies on 流动摊 having none.
        provideTable("刷新时间", json::parse(R"({"杂货": [{"time": "4", "cycle": 24, "flush": 2}]})"),
                     "daojubiao");
        // Stands in for the popup: it keeps the record and the callback, so that a test can
        // inspect the first and then answer through the second with a count, as a buyer would. It
        // is set after startPlugin() so that this version is the one in force.
        Util::pluginObj.set("uiTips", Function([this](const Value& o, int, const Function& ret) {
                                tipped = o;
                                tipRet = ret;
                            }));
    }

    /// A stock that expired long ago stands on the device, so the screen draws anew without asking a server.
    Ref<UIShowBuy> opened() {
        // The key is the shop's name followed by "_prop", the same one the tests read back; time
        // and cycle repeat the shop's row in 刷新时间.
        SaveLogic::getInstance()->saveObject("杂货_prop",
                                             Value::record({{"timeout", 1}, {"cycle", 24}, {"time", "4"}}));
        const auto screen = UIShowBuy::getInstance();
        screen->show("杂货");
        // A screen that disposes of itself ends the wait as well, instead of running it to its
        // time limit.
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(700);
        // Takes the saves that the drawing caused, so that whatever waits later comes from the
        // test's own actions.
        saved();
        return screen;
    }
    /// The server takes every save that waits.
    void saved() {
        while (!server->requests.empty()) server->answer();
        advance(100);
    }

    // Made anew for each test, so its queue starts empty. Its initializer runs before the
    // constructor's body, which hands it out.
    const Ref<FakeServer> server = make<FakeServer>();
    // Stays without a record until the hook is called, which is how a test tells that a tap
    // reached it.
    Value tipped;
    Function tipRet;
};

TEST_F(OldShopTest, APagedShopShowsItsFirstTabAndSellsOutALimitedCell) {
    // Table keys count cells from 1 and cells() from 0, so "1" is cells()[0]. In text order 乙
    // (U+4E59) comes before 甲 (U+7532).
    provideTable("杂货", json::parse(R"({
        "乙": {"1": [{"id": "potion", "num": 2}], "2": [{"id": "elixir"}]},
        "甲": {"1": [{"id": "bread", "num": 1}]}})"),
                 "daojubiao");
    const auto screen = opened();
    ASSERT_GE(screen->cells().size(), 2u);
    ASSERT_EQ(screen->tabs().size(), 2u);
    EXPECT_EQ(screen->currSelectLabel, "乙") << "the first in text order";
    const auto potion = screen->cells()[0];
    EXPECT_EQ(potion->record()["id"].str(), "potion");
    EXPECT_EQ(screen->cells()[1]->record()["num"].toInt(), 99) << "an item cell without a limit sells 99";
    advance(1500);
    keep("shops-oldshop");

    Input::tap(potion->getBounds(nullptr).center());
    ASSERT_TRUE(tipped.isRecord()) << "a tap opens the information popup in buy mode";
    // Buys 2 of a limit of 2. The table offers nothing else for this cell, so it must end up
    // empty.
    tipRet(2);
    saved();
    EXPECT_FALSE(potion->record().isPresent()) << "sold out without a pool";
    // The sale has to reach the stored record too, not just the cell on show.
    EXPECT_FALSE(SaveLogic::getInstance()->getObject("杂货_prop")["labelObj"]["乙"].has("b_1"));

    screen->selectLabelByString("甲");
    saved();
    EXPECT_EQ(screen->cells()[0]->record()["id"].str(), "bread");
    // The pages share one stored record, each under its own label in labelObj.
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("杂货_prop")["labelObj"]["甲"]["b_1"].isRecord());
}

TEST_F(OldShopTest, AShopWithoutAScheduleIsDrawnAtEveryOpeningAndNeverSaved) {
    provideTable("流动摊", json::parse(R"({"1": [{"id": "potion"}], "3": [{"id": "bread"}]})"), "daojubiao");
    // Does not go through opened(), which would store a record under "_prop", the very thing this
    // test expects to be absent.
    const auto screen = UIShowBuy::getInstance();
    screen->show("流动摊");
    ASSERT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
    saved();
    EXPECT_EQ(screen->cells()[0]->record()["id"].str(), "potion");
    // Key "3" fills the third cell; the missing key "2" leaves the second one empty rather than
    // moving later goods forward.
    EXPECT_EQ(screen->cells()[2]->record()["id"].str(), "bread");
    EXPECT_FALSE(screen->cells()[1]->record().isPresent());
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("流动摊_prop").isAbsent());
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(OldShopTest, AFreshAllowanceGivesFourPaidRefreshesADay) {
    provideTable("杂货", json::parse(R"({"1": [{"id": "potion"}]})"), "daojubiao");
    role->modifyDiamond(100, false);
    const auto screen = opened();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(shown("刷新_btn_弹动")->visible());
        Input::tap(boxOf("刷新_btn_弹动").center());
        advance(700);
        // The tap alone does not pay: the refresh waits for this confirmation.
        ZAlert::getInstance()->clickOK();
        saved();
    }
    // The hero begins with 12 diamonds and was given 100; four refreshes at the schedule's flush
    // of 2 take 8, which leaves 104.
    EXPECT_EQ(role->diamond(), 112 - 8);
    EXPECT_FALSE(shown("刷新_btn_弹动")->visible());
    // The stored count ends at -1, not 0, when the button is gone.
    EXPECT_EQ(SaveLogic::getInstance()->getObject(UIShowBuy::kAllowanceKey)["num"].toInt(), -1);
}

}  // namespace
}  // namespace quorin::test

namespace quorin::test {
namespace {

/// The older shop over the sample game's own pages and smith.
class SampleOldShopTest : public KivTest {
public:
    SampleOldShopTest() {
        GameConnect::getInstance()->hc = server;
        Util::httpConnect = server;
        startPlugin();
        role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
        // The smith sells equipment, which comes from a table of its own and not from role->prop.
        role->setWuqi(ZAssetManager::getInstance()->readJson(Util::tablePath("wuqizhuangbeibiao.jobj")));
        Util::pluginObj.set("uiTips", Function([](const Value&, int, const Function&) {}));
    }

    /// An expired stock on the device, so that no server is asked.
    Ref<UIShowBuy> opened(std::string_view shop) {
        SaveLogic::getInstance()->saveObject(Key(std::string(shop) + "_prop"),
                                             Value::record({{"timeout", 1}, {"time", "4"}, {"cycle", 24}}));
        const auto screen = UIShowBuy::getInstance();
        screen->show(Value(shop));
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(700);
        while (!server->requests.empty()) server->answer();
        advance(1500);
        return screen;
    }

    const Ref<FakeServer> server = make<FakeServer>();
};

TEST_F(SampleOldShopTest, ThePagedShopShowsItsPagesAndTheSmithSellsTheHerosEquipment) {
    const auto paged = opened("杂货铺");
    ASSERT_EQ(paged->tabs().size(), 2u);
    EXPECT_EQ(paged->currSelectLabel, "杂物") << "the first page in text order";
    EXPECT_EQ(paged->cells()[0]->record()["id"].str(), "bread");
    EXPECT_EQ(paged->cells()[1]->record()["id"].str(), "wardcharm");
    paged->selectLabelByString("药剂");
    while (!server->requests.empty()) server->answer();
    advance(100);
    // The draw may give either item, so the check names both.
    EXPECT_THAT(paged->cells()[0]->record()["id"].str(), testing::AnyOf("potion", "tonic"));
    EXPECT_EQ(paged->cells()[1]->record()["data"]["diamond"].toInt(), 5);
    advance(1000);
    keep("shops-oldshop-pages");
    paged->close();
    // The first shop must be gone before the next opened(): if getInstance() still returned it,
    // its ui() would end the wait at once.
    advance(1000);

    const auto smith = opened("武器铺");
    EXPECT_TRUE(smith->type.equalsText("1")) << "found by the hero's job";
    EXPECT_TRUE(shown("购买装备")->visible());
    EXPECT_THAT(smith->cells()[0]->record()["id"].str(), testing::AnyOf("sword1", "sword3"));
    EXPECT_TRUE(smith->cells()[0]->record()["info"].isPresent()) << "each piece is rolled for its cell";
    EXPECT_TRUE(findChild(smith->cells()[0]->clip(), "lv_txt")->visible());
    EXPECT_EQ(smith->cells()[2]->record()["id"].str(), "feet1");
    keep("shops-oldshop-smith");
}

}  // namespace
}  // namespace quorin::test
