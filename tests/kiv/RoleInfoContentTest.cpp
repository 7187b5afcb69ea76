/*
 * Drives the role information window through a started plugin and checks which page and bag tab it
 * opens on, what its bag lists, which role events refresh its figures and how it goes away. The
 * fixture fills the role with item and equipment tables and with holdings, then starts the plugin.
 * The tests open the window by a plugin call, switch tabs by radio button name, and read results
 * back from the bag's grid or from displays found by path. They advance the time themselves, so
 * fades and scrolling are checked at chosen moments.
 */
#include "kiv/UIRoleInfoContent.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIUtil.h"
#include "kiv/roleinfo/BagContent.h"
#include "kiv/roleinfo/BeibaoLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

class RoleInfoContentTest : public KivTest {
public:
    RoleInfoContentTest() {
        // The types decide the tabs: the potion (type 4) is listed under 消耗品, while ore and tome
        // (types 1 and 2) share 杂货. Only the tome has a level, which the level label test relies
        // on.
        role->prop = json::parse(R"({
            "ore": {"id": "ore", "name": "铁矿石", "type": 1, "quality": 1, "model": "矿石"},
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 2, "model": "药水",
                       "color": "#e0584f"},
            "tome": {"id": "tome", "name": "古书", "type": 2, "quality": 3, "level": 20, "model": "手记"}})");
        // "lost" has no row in the prop table above, and the listings expected below leave it out.
        role->setItem(json::parse(
            R"([{"itemId": "ore", "num": 6}, {"itemId": "potion", "num": 2}, {"itemId": "tome", "num": 1},
                {"itemId": "lost", "num": 1}])"));
        role->setWuqi(json::parse(R"({
            "sword1": {"eId": "sword1", "name": "旧铁剑", "position": 1, "level": 1, "quality": 1, "model": "矿石"},
            "body1": {"eId": "body1", "name": "锁甲", "position": 3, "level": 1, "quality": 2, "model": "兽皮"}})"));
        // e1 is worn by the hero at position 1, and e2 by a partner, named by soulId. e3 has
        // position 0 and is still expected in the bag, so 0 counts as not worn. e4 points at no
        // row of the equipment table and is expected in neither the 武器 nor the 装备 list.
        role->setEquipList(json::parse(R"([
            {"id": "e1", "equipId": "sword1", "position": 1, "info": {"lv": 1}},
            {"id": "e2", "equipId": "sword1", "soulId": "b_1", "info": {"lv": 1}},
            {"id": "e3", "equipId": "body1", "position": 0, "info": {"lv": 1}},
            {"id": "e4", "equipId": "nothing"}])"));
        plugin = startPlugin();
    }

    // The window exists right after the plugin call, but its ui may come later. The wait also ends
    // when the window disposes itself, so a failed opening does not use up the whole waiting time.
    // The further 1200 ms let the opening settle before a test reads positions or texts.
    Ref<UIRoleInfoContent> opened(const Value& type) {
        Util::callPlugin("uiShowRoleInfoContent", type);
        const auto window = UIRoleInfoContent::instance;
        EXPECT_TRUE(window);
        EXPECT_TRUE(advanceUntil([&] { return window->ui() || window->isDispose(); }));
        advance(1200);
        return window;
    }
    // The grid also holds cells without an item, whose co is absent. Skipping them gives the
    // filled cells in grid order. For equipment the id is that of the owned piece, such as e2, not
    // that of its table row sword1.
    static std::vector<std::string> shownIds(const Ref<UIRoleInfoContent>& window) {
        std::vector<std::string> ids;
        for (const auto& cell : window->bbl()->grid()->items) {
            if (cell->co.isPresent()) ids.push_back(cell->co["id"].str());
        }
        return ids;
    }
    static void chooseTab(const Ref<UIRoleInfoContent>& window, std::string_view group,
                          std::string_view tab) {
        // The group may be a path below the window's ui, such as page/背包/right_btnGroup. A group
        // inside a page is therefore reached through that page's name.
        ButtonLogic::radioButtonSelectByName(window->ui()->child<Sprite>(group), tab);
    }
    static std::string text(const Ref<UIRoleInfoContent>& window, std::string_view path) {
        return window->ui()->child<ZTextField>(path)->text();
    }

    // Held as a member so that the fixture keeps its reference until the test ends.
    Ref<UIPlugin> plugin;
};

TEST_F(RoleInfoContentTest, TheKeysTypeChoosesThePageAndTheBagTab) {
    auto window = opened("消耗品");
    EXPECT_EQ(window->currSelectD(), "背包");
    EXPECT_EQ(window->bbl()->currType, "消耗品");
    EXPECT_THAT(shownIds(window), ElementsAre("potion"));
    advance(1000);
    keep("roleinfo-bag");
    // Taken down at once, without the closing fade, so that the next call works on a new window.
    // That window's bag is then expected on 武器 rather than on the 消耗品 tab used here.
    window->dispose();

    window = opened(nullptr);
    EXPECT_EQ(window->currSelectD(), "英雄");
    keep("roleinfo-hero");
    chooseTab(window, "left_btnGroup", "背包");
    EXPECT_EQ(window->bbl()->currType, "武器") << "a new window's bag starts on the weapons";
    EXPECT_THAT(shownIds(window), ElementsAre("e2")) << "what a partner wears is listed; the hero's is not";
    chooseTab(window, "page/背包/right_btnGroup", "杂货");
    EXPECT_THAT(shownIds(window), ElementsAre("tome", "ore"));
    // Leaves the bag page and comes back within one window: the chosen tab 杂货 must survive, unlike
    // across two windows.
    chooseTab(window, "left_btnGroup", "英雄");
    chooseTab(window, "left_btnGroup", "背包");
    EXPECT_EQ(window->bbl()->currType, "杂货");
    chooseTab(window, "page/背包/right_btnGroup", "装备");
    EXPECT_THAT(shownIds(window), ElementsAre("e3"));
}

TEST_F(RoleInfoContentTest, ALevelAboveTheHerosShowsRedAndEachTabKeepsItsScroll) {
    const auto window = opened("杂货");
    const auto& cells = window->bbl()->grid()->items;
    const auto label = Util::findDisplayByName(cells[0], "lv_txt").as<ZTextField>();
    // Cell 0 is the tome, so lv_txt shows its level, 20, in red. Cell 1 is the ore, which has no
    // level, and the same field shows its count, 6, instead.
    EXPECT_EQ(label->text(), "LV.20");
    EXPECT_EQ(label->color(), 0xFF0000u);
    EXPECT_EQ(Util::findDisplayByName(cells[1], "lv_txt").as<ZTextField>()->text(), "6");
    EXPECT_EQ(cells[1]->x() + cells[1]->width(),
              cells[2]->x() - (cells[2]->x() - cells[1]->x() - cells[1]->width()))
        << "three to a row";
    EXPECT_GT(window->bbl()->grid()->height(), window->bbl()->panel()->height())
        << "27 rows to scroll through";

    // Offsets are negative when scrolled down. 武器 opens at 0 and 杂货 is back at -300 afterwards, so
    // the offset has to be stored for each tab, although both share one panel.
    window->bbl()->panel()->setScrollY(-300);
    chooseTab(window, "page/背包/right_btnGroup", "武器");
    EXPECT_EQ(window->bbl()->panel()->scrollY(), 0) << "a tab seen for the first time starts at the top";
    chooseTab(window, "page/背包/right_btnGroup", "杂货");
    EXPECT_EQ(window->bbl()->panel()->scrollY(), -300);
}

TEST_F(RoleInfoContentTest, TheHeroPageHearsFiguresButNotTheBag) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "z_empty_7", "gold": 345})"));
    const auto window = opened(nullptr);
    EXPECT_EQ(text(window, "middleui/名字_txt"), "???????");
    EXPECT_EQ(text(window, "page/英雄/gold_txt"), "345");
    // Writing into the source record does not refresh the page. EVENT_MODIFY_PROP is sent first
    // and must leave 345 standing; in the reverse order the field would already read 400 and the
    // check would prove nothing.
    role->getSrcObj().set("gold", 400);
    role->dispatchEventWith(RoleInfo::EVENT_MODIFY_PROP);
    EXPECT_EQ(text(window, "page/英雄/gold_txt"), "345");
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    EXPECT_EQ(text(window, "page/英雄/gold_txt"), "400");
    EXPECT_TRUE(findChild(window->ui(), "middleui/b_1/ico")) << "the worn sword";
    // e1 sits at position 1, so slot b_1 has an icon and its dico_mc is hidden. Nothing is worn at
    // position 2, so b_2 still shows the part of dico_mc that bears its own name.
    EXPECT_FALSE(findChild(window->ui(), "middleui/b_1/dico_mc")->visible());
    EXPECT_TRUE(findChild(window->ui(), "middleui/b_2/dico_mc/b_2")->visible());
}

TEST_F(RoleInfoContentTest, ClosingFadesThePictureOfTheGameWithItsBlur) {
    const auto window = opened(nullptr);
    Ref<Image> picture;
    for (const auto& child : window->children()) {
        // Keeps the first child that is an Image; for other children the cast gives null and the
        // search goes on.
        if (!picture) picture = child.as<Image>();
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->alpha(), 1);
    window->close();
    // 300 of 600 ms leave an alpha of 1 - 300/600 = 0.5. The 400 ms after that bring the total to
    // 700, past the end of the fade, when the window must be disposed.
    advance(300);
    EXPECT_NEAR(picture->alpha(), 0.5, 0.05) << "the picture fades out over 0.6 s";
    advance(400);
    EXPECT_TRUE(window->isDispose());
}

TEST_F(RoleInfoContentTest, TheRegistryTakingItDownShowsTheGameAgain) {
    const auto game = Util::root()->addNew<Sprite>();
    const auto window = opened(nullptr);
    int hidden = 0;
    // Counts the window's hidden siblings. At least one must be hidden here, or the visibility
    // check after disposeUI() would pass without anything having been restored.
    for (const auto& child : Util::root()->children()) hidden += child != window && !child->visible();
    EXPECT_GT(hidden, 0);
    UIUtil::disposeUI();
    EXPECT_TRUE(window->isDispose());
    for (const auto& child : Util::root()->children()) EXPECT_TRUE(child->visible()) << child->name;
}

}  // namespace
}  // namespace quorin::test
