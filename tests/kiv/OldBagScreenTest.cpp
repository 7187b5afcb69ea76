/*
 * Runs the older bag screen over a fixed hero and stage record and checks its slots, figures,
 * touches and closing. The constructor fills both records and sets two hooks: one supplies the
 * fight figures, the other records popup requests in tips and opens nothing. opened() returns as
 * soon as the layout is there, before the entrance is over, so tests that need filled slots first
 * advance 1500 ms. After a test alters the records, changed() sends the event that makes the
 * screen read them again.
 */
#include "kiv/UIShowBag.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/shop/UIBuyDiamond.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "ui/UIBag.h"
#include "ui/book/Handbook.h"

namespace quorin::test {
namespace {

/// The older bag screen over a warrior with a sword and a stack of potions worn, potions and a dead
/// partner in the fight bag, and figures from the fight-data hook.
class OldBagScreenTest : public KivTest {
public:
    OldBagScreenTest() {
        role->prop = json::parse(R"({
            "红药": {"id": "红药", "name": "红药", "type": 4, "quality": 2, "model": "药水"},
            "铁矿": {"id": "铁矿", "name": "铁矿", "type": 1, "quality": 1, "model": "矿石"}})");
        role->setWuqi(json::parse(R"({"sword1": {"eId": "sword1", "name": "旧铁剑", "job": "1", "position": 1,
            "level": 4, "quality": 2, "group": "铁", "model": "矿石"}})"));
        // Positions 1 and 2 fill the slots e_1 and e_2. The first entry has no num, so its slot
        // shows the sword's level in place of a count.
        role->setEquipList(json::parse(R"([{"id": "e1", "equipId": "sword1", "position": 1},
            {"id": "e2", "itemId": "红药", "num": 3, "position": 2}, {"id": "e3", "equipId": "sword1"}])"));
        role->setItem(json::parse(R"([{"itemId": "红药", "num": 9}, {"itemId": "铁矿", "num": 2}])"));
        role->addSoul("b_2", Value::record({{"exp", 0}, {"status", 1}}));
        role->getSoul("b_2").set("isDie", true);
        Util::pluginObj.set("formatFightData", Function([this](const Value& data) {
                                // The flag is read at each call, so a test can break the hook
                                // after the screen has opened.
                                if (isHookBroken) throw std::runtime_error("no figures");
                                (void)data;
                                return json::parse(R"({"hp": 120.7, "minAtk": 10, "maxAtk": 15.9, "def": 5.5,
                                    "armor": 30, "batiDecay": 1, "crit": 7.5, "btdef": 2})");
                            }));
        Util::pluginObj.set("uiTips", Function([this](const Value& o, int mode, const Function& ret) {
                                tips.push_back({o, mode, ret});
                            }));
        // The stage's record answers the fight-bag look-ups too.
        ShowCurrScriptLogic::getInstance()->currGameStageInfo =
            json::parse(R"({"fightObj": {"batiDisableNum": 2.7,
            "equipItem": {"1": {"itemId": "红药", "num": 7}, "5": {"soulId": "b_2"}}}})");
        // Refers to the same record that the stage holds, so what a test changes here reaches the
        // screen.
        fightObj = ShowCurrScriptLogic::instance->currGameStageInfo["fightObj"];
    }

    Ref<UIShowBag> opened() {
        const auto screen = UIShowBag::getInstance();
        screen->show(Function([this] { ++finished; }));
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        return screen;
    }
    Ref<ZClip> slot(const Ref<UIShowBag>& screen, std::string_view name) const {
        return screen->ui()->child<ZClip>("内容/" + std::string(name));
    }
    std::string text(const Ref<UIShowBag>& screen, std::string_view path) const {
        return screen->ui()->child<ZTextField>("内容/" + std::string(path))->text();
    }
    void changed() { role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE); }

    struct Tip {
        Value o;
        int mode;
        Function ret;
    };
    Value fightObj;
    std::vector<Tip> tips;
    int finished = 0;
    bool isHookBroken = false;
};

TEST_F(OldBagScreenTest, ShowsTheSlotsAfterTheEntranceAndTheHerosFigures) {
    const auto screen = opened();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(GameUtil::tipsType, 1);
    EXPECT_EQ(screen->ui()->name, "UIShowBag");
    EXPECT_FALSE(findChild(slot(screen, "e_1"), "lico")) << "slot pictures wait for the entrance";
    advance(1500);
    keep("old-bag-screen");

    const auto sword = slot(screen, "e_1");
    EXPECT_TRUE(findChild(sword, "lico"));
    EXPECT_TRUE(sword->touchable());
    EXPECT_EQ(findChild<ZTextField>(sword, "num_txt")->text(), "4级") << "no count: the level";
    EXPECT_EQ(findChild<ZTextField>(slot(screen, "e_2"), "num_txt")->text(), "3");
    const auto empty = slot(screen, "e_3");
    EXPECT_FALSE(empty->touchable()) << "a record without a position sits in no slot";
    // An empty slot shows the child that bears the slot's own name and has no lico picture.
    EXPECT_TRUE(findChild(empty, "e_3")->visible());
    EXPECT_FALSE(findChild(empty, "lico"));

    EXPECT_EQ(findChild<ZTextField>(slot(screen, "i_1"), "num_txt")->text(), "7");
    const auto partner = slot(screen, "i_5");
    EXPECT_TRUE(findChild(partner, "lico"));
    EXPECT_TRUE(findChild(partner, "叉子")->visible()) << "a dead partner is crossed out";
    EXPECT_FALSE(findChild(partner, "num_txt")->visible());
    EXPECT_FALSE(screen->bag()->cv.size() == 0) << "the bag's items show after the entrance";

    EXPECT_EQ(text(screen, "立绘/属性/name_txt"), "阿灰");
    EXPECT_EQ(text(screen, "立绘/属性/hp_txt"), "生命: 120/120") << "a missing maxHP is the hp";
    // Fractions are cut off, not rounded: 15.9 gives 15 here, as 120.7 gives 120 above and 7.5
    // gives 7 below.
    EXPECT_EQ(text(screen, "立绘/属性/atk_txt"), "攻击: 10-15");
    EXPECT_EQ(text(screen, "立绘/属性/def_txt"), "防御: 5");
    EXPECT_EQ(text(screen, "立绘/属性/crit_txt"), "暴击: 7%");
    EXPECT_EQ(text(screen, "立绘/属性/armor_txt"), "护甲: 29/30") << "30 - ceil(30 / 100 * 2 * 1)";
}

TEST_F(OldBagScreenTest, ArmourNeverShowsBelowNothingAndABrokenHookShowsTheRawRecord) {
    const auto screen = opened();
    // By the formula above, 30 / 100 * 500 * 1 is a loss of 150, far over the 30 there are, so the
    // shown value stops at 0.
    fightObj.set("batiDisableNum", 500);
    changed();
    EXPECT_EQ(text(screen, "立绘/属性/armor_txt"), "护甲: 0/30");

    allowErrors("no figures");
    // With the hook throwing, the screen falls back to the hero's own record, where a missing
    // figure reads as 0.
    isHookBroken = true;
    changed();
    EXPECT_EQ(text(screen, "立绘/属性/hp_txt"), "生命: 0/0") << "the hero's own record carries no hp";
    EXPECT_EQ(text(screen, "立绘/属性/armor_txt"), "护甲: 0/0");
}

TEST_F(OldBagScreenTest, AFightBagSlotEmptiedOrUncapturedShowsNothing) {
    const auto screen = opened();
    advance(1500);
    // The two slots are lost in different ways: the potion's entry is removed here, while the
    // partner's entry stays and only his status goes. The screen itself then has to delete key 5.
    fightObj["equipItem"].remove("1");
    role->getSoul("b_2")["info"].remove("status");
    changed();
    for (const char* name : {"i_1", "i_5"}) {
        EXPECT_FALSE(findChild(slot(screen, name), "lico")) << name;
        EXPECT_FALSE(slot(screen, name)->touchable()) << name;
    }
    EXPECT_TRUE(fightObj["equipItem"].opt("5").isAbsent()) << "an uncaptured partner leaves the fight bag";
}

TEST_F(OldBagScreenTest, TouchesOpenThePopupOrTheHandbookAndATakeOffEmptiesTheSlot) {
    const auto screen = opened();
    advance(1500);
    Input::tap(slot(screen, "e_1")->getBounds(nullptr).center());
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0].mode, -1);
    // For a worn item ret is empty, so the popup is given nothing to call for taking it off; the
    // fight-bag item below does bring one.
    EXPECT_FALSE(tips[0].ret);

    Input::tap(slot(screen, "i_1")->getBounds(nullptr).center());
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips[1].mode, 4);
    ASSERT_TRUE(tips[1].ret);
    // The test stands in for the popup and calls ret itself; that must remove the potion's entry
    // from the fight bag.
    tips[1].ret();
    EXPECT_TRUE(fightObj["equipItem"].opt("1").isAbsent());

    Input::tap(slot(screen, "i_5")->getBounds(nullptr).center());
    EXPECT_TRUE(Handbook::instance);
}

TEST_F(OldBagScreenTest, ClosesOnceAndWhenTheOldRechargeScreenOpens) {
    const auto hud = UIRoleInfo3::getInstance();
    hud->show();
    ASSERT_TRUE(advanceUntil([&] { return hud->parent() != nullptr; }));
    auto screen = opened();
    advance(1500);
    ASSERT_TRUE(hud->isOverScreens());
    // Starts as true so that the check fails if no close event comes at all. The listener notes
    // the HUD's state at the moment of the event, so the HUD has to be switched back before the
    // event is sent.
    bool isHudOverAtClose = true;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { isHudOverAtClose = hud->isOverScreens(); });
    screen->closeFun();
    EXPECT_FALSE(isHudOverAtClose) << "a listener of close finds the map HUD out of bag mode";
    advance(200);
    // Comes 200 ms into the fade. The first close must still finish on time, with the screen gone
    // 600 ms after it began.
    screen->closeFun();
    EXPECT_FALSE(screen->isDispose()) << "a second close during the fade does nothing";
    advance(400);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_FALSE(UIShowBag::instance);

    // The closed screen has cleared instance, so this opens a new one, which the recharge screen
    // then closes without any closeFun from the test.
    screen = opened();
    UIBuyDiamond::getInstance()->show(nullptr);
    ASSERT_TRUE(advanceUntil([] { return UIBuyDiamond::instance && UIBuyDiamond::instance->ui(); }));
    advance(600);
    EXPECT_TRUE(screen->isDispose());
}

}  // namespace
}  // namespace quorin::test
