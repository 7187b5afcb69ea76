/*
 * Checks the selling screen from its list to the finished sale. A tap on a cell opens the
 * information popup in its selling mode, the popup's button leads to a confirmation, and
 * confirming changes the role's items and gold, after which the list is drawn again. The role is
 * shared by all these steps, so its items must be in place before the screen is opened. A second
 * test shows that a paused game delays the redraw.
 */
#include "kiv/shop/UISell.h"

#include "KivTest.h"
#include "game/ui/ZUI.h"
#include "kiv/UITips.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/util/Pause.h"
#include "ui/ItemsContent.h"
#include "ui/ScrollHorizontalItem.h"
#include "ui/UIBag.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class SellScreenTest : public KivTest {
public:
    SellScreenTest() {
        // The notes carry a script and are expected to stay off the selling list; ore and potion
        // have none and are listed.
        role->prop = json::parse(R"({
            "ore": {"id": "ore", "name": "铁矿石", "type": 1, "quality": 1, "money": 30, "model": "矿石"},
            "notes": {"id": "notes", "name": "旅人手记", "type": 2, "quality": 2, "money": 150,
                      "model": "手记", "script": "exp:100"},
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "money": 50,
                       "model": "药水"}})");
        role->setItem(json::parse(R"([{"itemId": "ore", "num": 6}, {"itemId": "notes", "num": 1},
            {"itemId": "lost", "num": 1}, {"itemId": "potion", "num": 2}])"));
        // "lost" has no row in the table, and the message naming it is declared as expected before
        // the plugin starts.
        allowErrors("没有找到道具:lost");
        plugin = startPlugin();
    }

    // Here the plugin call returns the screen itself. The wait needs at least one listed entry, so
    // a role with nothing to sell would fail it.
    Ref<UISell> opened() {
        const Value screen = Util::callPlugin("卖出");
        const auto sell = screen.as<UISell>();
        EXPECT_TRUE(advanceUntil([&] { return sell->bag() && sell->bag()->cv.size() > 0; }));
        advance(600);
        return sell;
    }
    static std::vector<std::string> listed(const Ref<UISell>& sell) {
        std::vector<std::string> names;
        // Items carry an itemId. Equipment has none, so its own id, such as e2, is used instead.
        for (const Value& entry : sell->bag()->cv.items())
            names.push_back(entry.opt("itemId").textOr(entry.opt("id").str()));
        return names;
    }
    // Rows of the list are containers and the first cell is the first child of the first row. The
    // list must not be empty.
    static Ref<ZClip> firstCell(const Ref<UISell>& sell) {
        const auto row = sell->bag()->ic->items().front().as<ScrollHorizontalItem>();
        return row->getChildAt(0).as<ZClip>();
    }

    Ref<UIPlugin> plugin;
};

TEST_F(SellScreenTest, ListsWhatCanBeSoldAndACellTapSellsThroughTheInformationPopup) {
    role->setEquipList(json::parse(R"([{"id": "e1", "equipId": "sword1", "position": 1},
        {"id": "e2", "equipId": "sword1", "soulId": "b_1"}])"));
    const auto sell = opened();
    // This global is 2 while the selling screen is open and must be back at 0 once it has closed,
    // as the last line of the test checks.
    EXPECT_EQ(GameUtil::tipsType, 2);
    EXPECT_THAT(listed(sell), ElementsAre("potion", "ore", "e2"))
        << "no bag-used item, no item without a row, nothing the hero wears";
    advance(1000);
    keep("sell-screen");

    Input::tap(firstCell(sell)->getBounds(nullptr).center());
    ASSERT_TRUE(advanceUntil([] { return UITips::instance && UITips::instance->ui(); }));
    advance(700);
    EXPECT_EQ(UITips::instance->showType(), UITips::kSell);
    keep("sell-screen-popup");
    const int gold = role->gold();
    std::vector<std::string> tips;
    // Replaces the plugin's tip function with one that collects the messages, so that their text
    // can be compared after the sale.
    Util::pluginObj.set("uiTip", Value(Function([&tips](const std::string& tip) { tips.push_back(tip); })));
    // With the count raised, the sale covers both potions: at 16 gold each that makes 32, and none
    // is left in the bag.
    UITips::instance->modifyNum(1);
    Input::tap(UITips::instance->ui()->child("informationUI/卖出_btn_弹动")->getBounds(nullptr).center());
    ASSERT_TRUE(advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }));
    advance(500);
    ZAlert::getInstance()->clickOK();
    advance(200);
    EXPECT_EQ(role->getItemNum("potion"), 0);
    EXPECT_EQ(role->gold(), gold + 2 * 16);
    EXPECT_THAT(tips, ElementsAre("卖出了2个“治疗药水”，得到32金币")) << "the screen shows no purse";

    advance(200);
    EXPECT_THAT(listed(sell), ElementsAre("ore", "e2")) << "the sale redraws the list";
    const double restY = sell->ui()->y();
    sell->close();
    // 250 ms is part way through the closing: the screen is already above its resting place but
    // not yet fully transparent. After 700 ms in total it must be gone.
    advance(250);
    EXPECT_LT(sell->ui()->y(), restY) << "it rises as it fades";
    EXPECT_GT(sell->ui()->alpha(), 0);
    advance(450);
    EXPECT_TRUE(sell->isDispose());
    EXPECT_EQ(GameUtil::tipsType, 0);
}

TEST_F(SellScreenTest, APausedGameHoldsTheRedraw) {
    const auto sell = opened();
    Util::pauseAll(true, "test");
    // The row has to exist before the item is added, since items without a row are not listed. 500
    // ms then pass while paused without a change, and the pelt appears only after the pause is
    // lifted.
    role->prop.set("pelt", json::parse(R"({"id": "pelt", "name": "灰狼皮", "type": 1, "model": "兽皮"})"));
    role->addItem("pelt", 1);
    advance(500);
    EXPECT_THAT(listed(sell), ElementsAre("potion", "ore"));
    Util::pauseAll(false, "test");
    advance(200);
    EXPECT_THAT(listed(sell), ElementsAre("pelt", "potion", "ore"));
}

}  // namespace
}  // namespace quorin::test
