/*
 * Drives the refining screen from opening to closing. Materials go in through the bag's click
 * hook, the pending cost is read from the screen, and a payment or an upgrade is judged by what it
 * does to the role. One point of experience costs 100 gold, and the cost covers only the points up
 * to a piece's cap. The screen selects its first slot some time after it has started, so open()
 * comes before the helpers that look for slots, texts or buttons.
 */
#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "logic/service/CastLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// The refining screen of the sample's layout over a hero who wears a weapon with 80 of its 100 points and a
/// helmet of cap 50, and carries three materials.
class CastLogicTest : public EngineTest {
public:
    CastLogicTest() : EngineTest(1280, 720) {
        useSampleContent();
        allowErrors("res/prop/");
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        // Requests end in the fake server's list, where a test can look them up, and tips land in
        // a vector.
        Util::httpConnect = server;
        Util::pluginObj.set("newUIBag", Function([] { return make<UIBag>(); }));
        Util::pluginObj.set("uiTip", Function([this](const std::string& text) { tips.push_back(text); }));
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 5000})"));
        role->prop = json::parse(R"({
            "ore": {"id": "ore", "type": 1, "money": 100},
            "gem": {"id": "gem", "type": 1, "money": 0, "diamond": 2},
            "dust": {"id": "dust", "type": 1},
            "potion": {"id": "potion", "type": 4, "money": 50}})");
        role->setWuqi(json::parse(R"({
            "w1": {"eId": "w1", "position": 1, "level": 1, "num": 100, "min_dam": 10, "min_dam2": 20,
                   "max_dam": 20, "max_dam2": 40},
            "w2": {"eId": "w2", "position": 1, "level": 2, "num": 200, "min_dam": 20, "max_dam": 40,
                   "material": "ore:2", "money": 1000},
            "h1": {"eId": "h1", "position": 2, "level": 1, "num": 50, "def": 4, "def2": 14}})"));
        // The helmet's record has no exp, which counts as 0, so all 50 points up to its cap are
        // open.
        role->setEquipList(json::parse(R"([{"id": "a", "equipId": "w1", "position": 1, "exp": 80},
                                             {"id": "b", "equipId": "h1", "position": 2}])"));
        role->setItem(json::parse(R"([{"itemId": "ore", "num": 5}, {"itemId": "gem", "num": 2},
                                      {"itemId": "dust", "num": 3}, {"itemId": "potion", "num": 1}])"));
    }

    Ref<CastLogic> open() {
        const auto screen = CastLogic::getInstance()->start().as<CastLogic>();
        screen->addEventListener(Util::EVENT_CLOSE, Function([this] { ++closes; }));
        // Slots and figures can be relied on only once a slot is selected. ASSERT cannot be used
        // here, because it returns without a value.
        EXPECT_TRUE(advanceUntil([&] { return screen->currSelect != nullptr; }, 5000));
        advance(600);
        return screen;
    }
    /// A tap on the bag's cell of that material.
    static bool feed(const Ref<CastLogic>& screen, std::string_view itemId) {
        // A bare clip with the record of a bag cell is enough, so the hook is called directly and
        // its answer handed back.
        const auto cell = make<ZClip>();
        cell->obj = Value::record({{"itemId", itemId}, {"num", 1}});
        return screen->bagClickItem(cell);
    }
    static Ref<ZClip> slot(std::string_view position) {
        return Util::findDisplayByName(Util::root(), fmt::format("e_{}", position)).as<ZClip>();
    }
    static std::string text(std::string_view name) {
        return Util::findDisplayByName(Util::root(), name).as<ZTextField>()->text();
    }
    static void touch(const Ref<ZClip>& target) {
        // This tap goes through the input at the target's centre, unlike tapButton, which sends
        // the click event straight to the button.
        Input::tap(target->getBounds(nullptr).center());
        advance(100);
    }
    static void tapButton(std::string_view name) {
        Util::findDisplayByName(Util::root(), name)->dispatchEventWith("EVENT_CLICK");
        advance(400);
    }

    const Ref<RoleInfo> role = RoleInfo::getInstance();
    const Ref<FakeServer> server = make<FakeServer>();
    std::vector<std::string> tips;
    int closes = 0;
};

TEST_F(CastLogicTest, AMaterialGivesThreeTenthsOfItsPriceOrOfItsDiamondsTimesAHundredOrElseOfOneGold) {
    // Two ore at 100 give 0.3 times 200, which is 60. The gem's price of 0 falls through to 2
    // diamonds times 100, again 60. Dust has neither and counts as one gold, 0.3.
    const struct {
        const char* itemId;
        int num;
        double exp;
    } cases[] = {{"ore", 2, 60}, {"gem", 1, 60}, {"dust", 1, 0.3}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CastLogic::getSoExp(Value::record({{"itemId", c.itemId}, {"num", c.num}})), c.exp)
            << c.itemId;
    }
}

TEST_F(CastLogicTest, TheFiguresStandUnderACaptionThatSaysTheyAreTheWornPiecesTotals) {
    open();
    const auto box = [](std::string_view name) {
        return Util::findDisplayByName(Util::root(), name)->getBounds(nullptr);
    };
    const auto caption = Util::findDisplayByName(Util::root(), "合计说明").as<ZTextField>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "已穿装备自身属性之和，精炼可提升，非英雄属性");
    EXPECT_LE(box("合计说明").bottom(), box("atk_txt").top());
    EXPECT_FALSE(box("def_txt").intersects(box("armor_txt")));
    EXPECT_FALSE(box("armor_txt").intersects(box("btdef_txt")));
    EXPECT_LE(box("atk_txt").bottom(), box("btdef_txt").top());
}

TEST_F(CastLogicTest, ASlotTellsThePiecesLevelAsTheOtherScreensDo) {
    // The helmet was enhanced to the third level, which its record holds; the weapon never was.
    role->equipObj["2"].set("info", Value::record({{"lv", 3}}));
    open();
    EXPECT_EQ(findChild<ZTextField>(slot("2"), "num_txt")->text(), "等级:3");
    EXPECT_EQ(role->getEquipLevel(role->equipObj["2"]), 3);
    EXPECT_EQ(findChild<ZTextField>(slot("1"), "num_txt")->text(), "等级:1");
}

TEST_F(CastLogicTest, TheTapThatCrossesTheCapIsChargedOnlyUpToItAndPaymentKeepsAllOfItsExperience) {
    const auto screen = open();
    EXPECT_EQ(screen->currSelect, slot("1"));
    // Ore gives 30 on top of the 80: the display stops at 100, and only 20 points are charged at
    // 100 gold each.
    EXPECT_TRUE(feed(screen, "ore"));
    EXPECT_EQ(text("exp_txt"), "100/100");
    EXPECT_EQ(screen->expend, 2000);
    EXPECT_TRUE(screen->isMaxExp);
    // The refused ore still returns true, so the result does not tell whether a material was
    // added; the tip does.
    EXPECT_TRUE(feed(screen, "ore"));
    EXPECT_THAT(tips, ElementsAre("该装备的精炼值已经满了，不能再加入素材了"));
    // The weapon's figures: before, and in green as they will be.
    EXPECT_EQ(text("atk_txt"), "攻击:18 - 36  <font color='#00ff00'>20 - 40</font>");

    tapButton("money_btn_弹动");
    EXPECT_EQ(role->gold(), 3000);
    // 80 plus the whole 30: the 10 points beyond the cap are kept though they cost nothing.
    EXPECT_DOUBLE_EQ(role->equipObj["1"]["exp"].toNumber(), 110);
    EXPECT_EQ(role->getItemNum("ore"), 4);
    const auto update = std::ranges::find_if(server->requests, [](const FakeServer::Request& r) {
        return r.json["type"].equalsText("updateEquip");
    });
    ASSERT_NE(update, server->requests.end());
    const Value sent = update->json;
    EXPECT_EQ(sent["data"]["gold"].toInt(), 2000);
    // The server is told the id of the worn record, a, and not the equipId w1.
    EXPECT_EQ(sent["data"]["arr"][0]["eid"].str(), "a");
    EXPECT_EQ(sent["data"]["arr"][0]["num"].toInt(), 1);
    EXPECT_FALSE(update->replacesEarlier);
    EXPECT_EQ(text("atk_txt"), "攻击:20 - 40");
    EXPECT_FALSE(Util::findDisplayByName(Util::root(), "money_btn_弹动")->visible());
}

TEST_F(CastLogicTest, UndoTakesBackTheLastEntryOfTheMaterialAndNoStaleOverflowLowersTheCost) {
    const auto screen = open();
    feed(screen, "ore");  // 30 for the weapon, 10 of them beyond its cap
    touch(slot("2"));
    EXPECT_EQ(screen->currSelect, slot("2"));
    feed(screen, "ore");
    // 2000 for the weapon plus 30 points at 100 for the helmet, which has room for 50.
    EXPECT_EQ(screen->expend, 5000);
    tapButton("取消_btn_弹动");
    // The helmet's ore went in last and is taken back first; the entry left belongs to the weapon
    // at position 1.
    EXPECT_EQ(screen->seleteArr.size(), 1);
    EXPECT_EQ(screen->seleteArr[0]["pid"].toInt(), 1);
    EXPECT_EQ(screen->expend, 2000);
    tapButton("取消_btn_弹动");
    EXPECT_EQ(screen->seleteArr.size(), 0);
    EXPECT_FALSE(Util::findDisplayByName(Util::root(), "取消_btn_弹动")->visible());
    // 60 for the helmet, 10 beyond its cap; the weapon's old overflow is gone with its material.
    feed(screen, "gem");
    // 50 points at 100 gold; with the weapon's 10 still deducted it would be 4000.
    EXPECT_EQ(screen->expend, 5000);
}

TEST_F(CastLogicTest, AFullPieceOffersTheNextLevelAndBuyingItHandsInMaterialAndTheOldPiece) {
    Value offered;
    Util::pluginObj.set("uiTips", Function([&offered](const Value& row, int form) {
                            offered = row;
                            EXPECT_EQ(form, 3);
                        }));
    const auto screen = open();
    feed(screen, "ore");
    tapButton("money_btn_弹动");
    ASSERT_TRUE(Util::findDisplayByName(Util::root(), "升级_btn_弹动")->visible());
    tapButton("升级_btn_弹动");
    ASSERT_EQ(offered["eId"].str(), "w2");

    // 3000 gold remain after the refining, so a price of 99999 cannot be met, and yet the call
    // returns true. Success has to be read from the role.
    EXPECT_TRUE(screen->buyLogic(offered, 99999));
    EXPECT_EQ(role->getItemNum("ore"), 4) << "too little gold consumes nothing";
    // w2 has level 2, and the hero must have reached it to wear the piece.
    role->setLevel(2);
    EXPECT_TRUE(screen->buyLogic(offered, 1000));
    advance(300);
    // 1000 of the 3000 gold and 2 of the 4 ore are spent. The old record a is gone, and the new
    // piece starts at 0 with none of the 110 points.
    EXPECT_EQ(role->gold(), 2000);
    EXPECT_EQ(role->getItemNum("ore"), 2);
    EXPECT_EQ(role->equipObj["1"]["equipId"].str(), "w2");
    EXPECT_FALSE(role->getEquipDataById("a"));
    EXPECT_EQ(screen->currSelect, slot("1"));
    EXPECT_EQ(text("exp_txt"), "0/200");
}

TEST_F(CastLogicTest, AnUpgradeAboveTheHerosLevelTakesNothingAndLeavesThePieceWorn) {
    const auto screen = open();
    // 5000 gold and 5 ore would suffice, so the level is the sole obstacle. It has to be checked
    // before anything is taken.
    EXPECT_TRUE(screen->buyLogic(role->wuqi()["w2"], 1000));
    advance(300);
    EXPECT_THAT(tips, ElementsAre("装备等级高于角色等级，无法装备:("));
    EXPECT_EQ(role->gold(), 5000);
    EXPECT_EQ(role->getItemNum("ore"), 5);
    EXPECT_EQ(role->equipObj["1"]["id"].str(), "a");
    EXPECT_EQ(screen->currSelect, slot("1"));
}

TEST_F(CastLogicTest, ClosingSendsCloseOnceAndTakesTheBagHooksAway) {
    const auto screen = open();
    EXPECT_TRUE(Util::plugin("bagClickItem"));
    tapButton("close_btn_弹动");
    // The second tap comes 400 ms after the first, while the button can still be found, and must
    // not send the close event again.
    tapButton("close_btn_弹动");
    advance(800);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(CastLogic::instance);
    // The hooks are global; left in place, they would still lead to the closed screen.
    EXPECT_FALSE(Util::plugin("bagClickItem"));
    EXPECT_FALSE(Util::plugin("buyLogic"));
    EXPECT_FALSE(Util::findDisplayByName(Util::root(), "e_1"));
}

}  // namespace
}  // namespace quorin::test
