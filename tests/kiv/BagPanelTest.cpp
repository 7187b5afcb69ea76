/*
 * Drives the bag panel with given lists, fight drops, taps and the player's own items, and checks
 * the rows and cells that come out. The fixture's constructor fills role->prop, the table in which
 * entries are looked up by their id. panel() shows a UIBag and advances before it returns, so that
 * rows() can read the panel's content at once and cell() can pick a clip out of a row.
 */
#include "ui/UIBag.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/ItemsContent.h"
#include "ui/ScrollHorizontalItem.h"

namespace quorin::test {
namespace {

class BagPanelTest : public KivTest {
public:
    BagPanelTest() {
        role->prop = json::parse(R"({
            "红药": {"id": "红药", "name": "红药", "type": 4, "quality": 2},
            "铁矿": {"id": "铁矿", "name": "铁矿", "type": 1, "quality": 1},
            "宝箱": {"id": "宝箱", "name": "宝箱", "type": 2, "quality": 4, "script": "开箱子"}})");
    }

    Ref<UIBag> panel(const Value& list, int num = 5) {
        const auto bag = root->addNew<UIBag>();
        bag->setWidth(600);
        bag->setHeight(500);
        bag->show(list, num);
        advance(200);
        return bag;
    }
    static std::vector<Ref<ScrollHorizontalItem>> rows(const Ref<UIBag>& bag) {
        std::vector<Ref<ScrollHorizontalItem>> found;
        for (const auto& item : bag->ic->items()) found.push_back(item.as<ScrollHorizontalItem>());
        return found;
    }
    // The counts run from 1, so the number in a cell tells which entry it shows: the second cell
    // of the first row must read "2".
    static Value entries(int count) {
        const Value list = Value::list();
        for (int i = 0; i < count; ++i) list.push(Value::record({{"itemId", "红药"}, {"num", i + 1}}));
        return list;
    }
    static Ref<ZClip> cell(const Ref<ScrollHorizontalItem>& row, int i) {
        return row->getChildAt(i).as<ZClip>();
    }
};

TEST_F(BagPanelTest, ListsFiveToARowAndFillsUpWithEmptyRows) {
    const auto bag = panel(entries(12));
    keep("bag-panel");
    const auto shownRows = rows(bag);
    // Twelve entries at five to a row fill two rows and put 2 into the third; the other 7 of the
    // 10 rows are empty, with a currI of 0.
    ASSERT_EQ(shownRows.size(), 10);
    EXPECT_EQ(shownRows[2]->currI, 2);
    EXPECT_EQ(shownRows[3]->currI, 0);
    EXPECT_EQ(findChild<ZTextField>(cell(shownRows[0], 1), "num_txt")->text(), "2");
    // The cells divide the panel's width evenly: 600 / 5 = 120, where the second one starts.
    EXPECT_EQ(cell(shownRows[0], 1)->x(), 120);

    // Rows are reused, and each entry is shown once.
    bag->show(entries(3));
    advance(200);
    int filled = 0;
    // currI is the number of filled cells in a row, so the sum over all rows would exceed 3 if a
    // reused row kept cells of the twelve shown before.
    for (const auto& row : rows(bag)) filled += row->currI;
    EXPECT_EQ(filled, 3);
    bag->show(entries(27));
    advance(200);
    filled = 0;
    for (const auto& row : rows(bag)) filled += row->currI;
    EXPECT_EQ(filled, 27);
    EXPECT_EQ(rows(bag).size(), 10);
}

TEST_F(BagPanelTest, AFightsDropsShareACellByKindTheBestFirst) {
    // The grid is built here without a UIBag around it, so the library that holds its layout has
    // to be loaded first; getLibObj is called after that.
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("UIBag", "ui");
    assets->loadStart();
    advance(100);
    const Value drops =
        json::parse(R"([{"pid": "铁矿", "type": 1, "quality": 1}, {"pid": "红药", "type": 1, "quality": 3},
        {"pid": "铁矿", "type": 1, "quality": 1}, {"pid": "铁矿", "type": 1, "quality": 1, "num": 5}])");
    const auto grid = root->addNew<ItemsContent>(drops, assets->getLibObj("UIBag"), 5, 0, true);
    grid->setWidth(600);
    const auto row = grid->getChildAt(0).as<ScrollHorizontalItem>();
    ASSERT_EQ(row->currI, 2);
    EXPECT_EQ(cell(row, 0)->name, "红药");
    EXPECT_EQ(findChild<ZTextField>(cell(row, 0), "num_txt")->text(), "1");
    EXPECT_EQ(cell(row, 1)->name, "铁矿");
    // The three 铁矿 drops make one cell: 1 + 1 + 5 = 7, where a drop without num counts as one. 红药
    // comes first by its quality of 3, though it is second in the list.
    EXPECT_EQ(findChild<ZTextField>(cell(row, 1), "num_txt")->text(), "7");
    EXPECT_FALSE(cell(row, 1)->obj.has("pid"));
}

TEST_F(BagPanelTest, ATapOpensTheDetailOrRunsAScriptedItem) {
    std::vector<std::string> heard;
    Util::pluginObj.set("uiTips", Function([] {}));
    Util::pluginObj.set("showPropTip",
                        Function([&](const Value& entry) { heard.push_back(entry["itemId"].str()); }));
    Util::pluginObj.set("开箱子", Function([&] { heard.push_back("开箱子"); }));
    const auto bag = panel(json::parse(R"([{"itemId": "红药", "num": 2}, {"itemId": "宝箱", "num": 1}])"));
    const auto row = rows(bag)[0];
    // Two entries fill cells 0 and 1, so the tap on cell 3 hits an empty one and must add nothing.
    // 宝箱 has a script, and the plugin function of that name runs in place of showPropTip.
    for (int i : {0, 1, 3}) Input::tap(cell(row, i)->getBounds(nullptr).center());
    EXPECT_THAT(heard, ElementsAre("红药", "开箱子"));
}

TEST_F(BagPanelTest, ThePlayersBagIsListedByTheKindOfScreen) {
    role->setItem(json::parse(R"([{"itemId": "红药", "num": 3}, {"itemId": "宝箱", "num": 1},
        {"itemId": "无名", "num": 1}, {"itemId": "铁矿", "num": 9}])"));
    role->setEquipList(
        json::parse(R"([{"id": "e1", "equipId": "剑", "position": 1}, {"id": "e2", "equipId": "盾"}])"));
    const auto names = [&](int showType) {
        const auto bag = root->addNew<UIBag>();
        // With a null list the bag takes the role's own items and equipment. Its entries are read
        // from cv right after show(), with no time advanced.
        bag->show(nullptr, 5, 10, false, showType);
        std::vector<std::string> listed;
        for (const Value& entry : bag->cv.items())
            listed.push_back(entry.opt("itemId").textOr(entry.opt("id").str()));
        return listed;
    };
    // The newest first; pieces the hero wears are left out.
    EXPECT_THAT(names(0), ElementsAre("铁矿", "宝箱", "红药", "e2"));
    // 无名 has no row in role->prop, so it is skipped with this message instead of being listed.
    EXPECT_TRUE(logged("没有找到道具:无名，不显示该道具"));
    // Here 宝箱 drops out, the one item of type 2.
    EXPECT_THAT(names(1), ElementsAre("铁矿", "红药", "e2"));
    // What stays is 铁矿, of type 1; the type 4 item and the piece of equipment go too.
    EXPECT_THAT(names(2), ElementsAre("铁矿"));
}

}  // namespace
}  // namespace quorin::test
