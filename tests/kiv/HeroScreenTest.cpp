/*
 * Opens the hero screen, taps its slots and buttons, closes it, and checks both what it draws and
 * what it changes outside itself. The fixture gives the shared role items and partners and answers
 * the screen's fight calls from a record of its own, so a test can read back what a tap stored.
 * Most tests go through opened(), which returns after the layout exists and the fade-in has had
 * time to end. Timing matters from then on: closing gives up the pause at once, while the screen
 * is disposed only after a fade.
 */
#include "kiv/UIShowBag2.h"

#include <optional>

#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIUtil.h"
#include "kiv/shop/UIBuyDiamond.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "support/Pixels.h"
#include "tooles/util/Pause.h"
#include "ui/UIBag.h"
#include "ui/component/HeadSelect.h"

namespace quorin::test {
namespace {

/// The hero screen over a warrior with a sword on, potions in the fight bag and two partners.
class HeroScreenTest : public KivTest {
public:
    explicit HeroScreenTest(double width = 1280, double height = 720) : KivTest(width, height) {
        role->prop = json::parse(R"({
            "红药": {"id": "红药", "name": "红药", "type": 4, "quality": 2, "model": "药水", "fightNum": 0},
            "铁矿": {"id": "铁矿", "name": "铁矿", "type": 1, "quality": 1, "model": "矿石"}})");
        role->setItem(json::parse(R"([{"itemId": "红药", "num": 7}, {"itemId": "铁矿", "num": 2}])"));
        role->soulObj = json::parse(R"({"soulArr": [
            {"id": "b_wolf", "isShow": true, "num": 4}, {"id": "b_keeper", "isShow": true, "num": 1}]})");
        // Slot 1 points at the potion, of which the bag holds 7. Slot 2 names an item that has no
        // row in prop, so every test that draws the fight bag also passes through the missing-row
        // case.
        fightObj.set("equipItem", json::parse(R"({"1": {"itemId": "红药"}, "2": {"itemId": "丢失的"}})"));
        // The screen reads and writes the fight record through these two functions. They capture
        // the fixture by pointer, so they are good only while it lives.
        Util::pluginObj.set("getFightObj", Function([this](Key key) { return fightObj[key]; }));
        Util::pluginObj.set("setFightObj",
                            Function([this](Key key, const Value& value) { fightObj.set(key, value); }));
    }

    // Records each layout handed to the callback, then waits for the layout. The wait also ends on
    // disposal, so a screen that failed to open stops it early. The further 1500 lets the fade-in
    // finish: it starts 100 after opening and lasts 1000.
    Ref<UIShowBag2> opened(const Value& soulId = nullptr) {
        const auto screen = UIShowBag2::getInstance();
        screen->show(Function([this](const Value& layout) { builtLayouts.push_back(layout); }), soulId);
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(1500);
        return screen;
    }
    Ref<ZClip> slot(const Ref<UIShowBag2>& screen, int n) const {
        return screen->ui()->child<ZClip>("cont/e_" + std::to_string(n));
    }
    std::string text(const Ref<UIShowBag2>& screen, std::string_view path) const {
        return screen->ui()->child<ZTextField>(path)->text();
    }

    // Const fixes the handle, not the record behind it: set() through the plugin function still
    // changes what the tests read here.
    const Value fightObj = Value::record();
    // Gets one entry for each layout built with the callback from opened(), so its size tells a
    // rebuild from a reuse.
    std::vector<Value> builtLayouts;
};

TEST_F(HeroScreenTest, ShowsTheHeroWithTheFightBagAndListsTheBagByTab) {
    // The shop has to be fully open before the hero screen is, or its disposal below would prove
    // nothing.
    const auto shop = UIBuyDiamond::getInstance();
    shop->show();
    EXPECT_TRUE(advanceUntil([&] { return shop->ui() || shop->isDispose(); }));
    const auto screen = opened();
    EXPECT_TRUE(shop->isDispose()) << "the old diamond shop closes for the hero screen";
    keep("hero-screen");
    EXPECT_EQ(builtLayouts.size(), 1);
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_TRUE(screen->who().isNull());
    EXPECT_TRUE(screen->ui()->child("战斗背包")->visible());
    EXPECT_EQ(text(screen, "战斗背包/快捷1/num_txt"), "3 / 7") << "a fightNum of 0 counts as 3";
    // The count stands on the item's picture, whatever its colours, as the bag's counts do: outlined in ink.
    const auto count = screen->ui()->child("战斗背包/快捷1/num_txt");
    EXPECT_GT(countPixels(paint(count, 200, 200), 0xFF241B22, 24), 0);
    // So is the level of a head, which stands on the top of its portrait.
    const auto level = Util::findDisplayByName(screen->ui(), "等级_txt");
    ASSERT_TRUE(level);
    EXPECT_GT(countPixels(paint(level, 400, 400), 0xFF241B22, 24), 0);
    // The roster shows its heads small, so the level is drawn as large as the name under the portrait.
    const auto name = findChild<ZTextField>(level->parent(), "name_txt");
    ASSERT_TRUE(name);
    EXPECT_GE(level.as<ZTextField>()->fontSize(), name->fontSize());
    EXPECT_FALSE(screen->ui()->child("战斗背包/快捷2/num_txt")->visible())
        << "an item without a row leaves its slot empty and the rest is still drawn";
    EXPECT_EQ(text(screen, "属性/name_txt"), "阿灰");
    EXPECT_FALSE(screen->ui()->child("属性/按钮_btn_弹动")->visible());
    EXPECT_EQ(screen->tab(), "消耗品");
    EXPECT_EQ(screen->bag()->cv.size(), 1) << "only the potion is a consumable";

    screen->selectGroupByName("素材");
    EXPECT_EQ(screen->tab(), "素材");
    // The fixture has one potion and one ore, so each of the two tabs lists a single entry and the
    // count is 1 both times. The tab name checked above is what shows that the list was switched.
    EXPECT_EQ(screen->bag()->cv.size(), 1);
    // An empty slot switches the bag to the equipment.
    Input::tap(slot(screen, 6)->getBounds(nullptr).center());
    EXPECT_EQ(screen->tab(), "装备");

    screen->closeFun();
    EXPECT_FALSE(Util::realIsPauseing());
    // The pause is already gone before any time passes; disposal and the release of the shared
    // instance wait for the fade.
    advance(600);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_FALSE(UIShowBag2::instance);
}

TEST_F(HeroScreenTest, APartnerGetsItsBasePiecesAndCanBeSentIntoFights) {
    const auto screen = opened("b_wolf");
    keep("hero-screen-partner");
    ASSERT_TRUE(screen->who().isRecord());
    EXPECT_EQ(screen->who()["id"].str(), "b_wolf");
    EXPECT_FALSE(screen->ui()->child("战斗背包")->visible());
    // The fixture gives this partner no info at all, so the record read here was put there by
    // opening the screen for it.
    const Value eo = role->getSoul("b_wolf")["info"]["eo"];
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(eo[Key(std::to_string(n))]["position"], n);
    EXPECT_TRUE(eo.opt("6").isAbsent()) << "the accessory has no base piece";
    EXPECT_EQ(text(screen, "属性/按钮_btn_弹动/label_txt"), "上 阵");

    const auto deploy = screen->ui()->child("属性/按钮_btn_弹动");
    Input::tap(deploy->getBounds(nullptr).center());
    // The partner is stored under key 5 of the same record that holds the potion under 1. The
    // second tap on the same button must take that key out again.
    EXPECT_EQ(fightObj["equipItem"]["5"]["soulId"].str(), "b_wolf");
    EXPECT_EQ(text(screen, "属性/按钮_btn_弹动/label_txt"), "撤 下");
    Input::tap(deploy->getBounds(nullptr).center());
    EXPECT_TRUE(fightObj["equipItem"].opt("5").isAbsent());

    // Opened again for the other partner, it selects that head without building anew.
    const auto layout = screen->ui();
    // No callback is passed this time; the unchanged ui() pointer shows that the layout was kept.
    UIShowBag2::getInstance()->show(nullptr, "b_keeper");
    advance(200);
    EXPECT_EQ(screen->ui(), layout);
    EXPECT_EQ(screen->who()["id"].str(), "b_keeper");
}

TEST_F(HeroScreenTest, ClosingStopsShowingAndTakingTouchesAtOnceAndSaysCloseOnceTheMapHudHasLeftItsBagMode) {
    const auto hud = UIRoleInfo3::getInstance();
    hud->show();
    ASSERT_TRUE(advanceUntil([&] { return hud->parent() != nullptr; }));
    const auto screen = opened();
    ASSERT_TRUE(hud->isOverScreens());
    // Stays empty until the event arrives, which tells a close that was never sent from one sent
    // with the HUD out of bag mode.
    std::optional<bool> hudOverAtClose;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { hudOverAtClose = hud->isOverScreens(); });
    screen->closeFun();
    EXPECT_FALSE(screen->isShowing()) << "the item popup opened now acts as outside the hero screen";
    // A tap on the street while the screen and its dim fade out reaches the street.
    for (const Point at : {Point{Util::stageW / 2, Util::stageH * 0.6}, Point{5, Util::stageH - 5}}) {
        // The hit may be a deep child of the screen, so the walk goes up through the parents;
        // comparing the first hit alone would miss that.
        for (auto hit = Util::root()->stage()->hitTest(at); hit; hit = hit->parent())
            EXPECT_NE(hit.get(), screen.get()) << "a screen on its way out takes no touches";
    }
    // No time has been advanced since closeFun(), so the event has to be sent during that call and
    // not at the end of the fade.
    ASSERT_TRUE(hudOverAtClose.has_value());
    EXPECT_FALSE(*hudOverAtClose) << "a listener of close finds the map HUD out of bag mode";
    advance(600);
    EXPECT_TRUE(screen->isDispose());
}

// A lesson opens the hero screen while a talk holds the player, and the hold has faded both HUDs out: they
// come back into view over the screen, the hero panel in its frame and the money bar, and still take no
// touches until the hold ends.
TEST_F(HeroScreenTest, OpenedDuringAHoldItBringsBothHudsBackIntoView) {
    const auto hud = UIRoleInfo3::getInstance();
    hud->show();
    ASSERT_TRUE(advanceUntil([&] { return hud->parent() != nullptr; }));
    const auto panel = UIRoleInfo::getInstance();
    advance(1500);
    UIUtil::hiddenAllUI();
    advance(1500);
    // Both must really be at 0 here, or the values of 1 below could be left over from before the
    // hold.
    ASSERT_EQ(hud->alpha(), 0);
    ASSERT_EQ(panel->alpha(), 0);
    opened();
    advance(1000);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_EQ(panel->alpha(), 1);
    // Being seen and taking touches are separate: the alpha is back at 1 while touches stay off
    // until showAllUI().
    EXPECT_FALSE(hud->touchable());
    UIUtil::showAllUI();
    advance(1500);
    EXPECT_TRUE(hud->touchable());
}

TEST_F(HeroScreenTest, ComesInAtAnEvenPace) {
    const auto screen = UIShowBag2::getInstance();
    screen->show();
    ASSERT_TRUE(advanceUntil([&] { return screen->ui() != nullptr; }));
    // With a delay of 100 and a fade of 1000, the alpha at 600 is (600 - 100) / 1000 = 0.5. The
    // tolerance of 0.05 equals 50 of time either way.
    advance(600);
    EXPECT_NEAR(screen->ui()->alpha(), 0.5, 0.05) << "half way through the second after its delay";
}

TEST_F(HeroScreenTest, APartnersSlotHoldsItsOwnedPieceOrNothingWhenThePieceIsGone) {
    role->setEquipList(
        json::parse(R"([{"id": "e7", "equipId": "sword1", "soulId": "b_wolf", "info": {"lv": 1}}])"));
    // Sets up three kinds of slot. Slot 1 has an id found in the equipment list, slot 2 an id that
    // is not in it, and slot 3 no entry, so opening the screen gives it a base piece.
    role->getSoul("b_wolf").set(
        "info",
        json::parse(R"({"eo": {"1": {"position": 1, "id": "e7"}, "2": {"position": 2, "id": "gone"}}})"));
    std::vector<Value> tips;
    Util::pluginObj.set("showPropTip", Function([&](const Value& record) { tips.push_back(record); }));
    const auto screen = opened("b_wolf");
    // Compares identity, not content: the slot must hold the role's own record, not a copy of it.
    EXPECT_TRUE(slot(screen, 1)->obj.same(role->getEquipDataById("e7")));
    EXPECT_TRUE(slot(screen, 3)->obj["position"] == 3) << "a base piece is its own entry";
    EXPECT_TRUE(slot(screen, 2)->obj.isNull());
    Input::tap(slot(screen, 2)->getBounds(nullptr).center());
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(screen->tab(), "装备") << "the slot of a gone piece is an empty slot";
    Input::tap(slot(screen, 1)->getBounds(nullptr).center());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]["equipId"].str(), "sword1");
}

TEST_F(HeroScreenTest, TwoChangesWithinAMomentRedrawOnce) {
    const auto screen = opened();
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "新名", "gold": 345, "diamond": 12})"));
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    // The first change is at 0 and the second at 40. The name is still old at 40 and must be new
    // at 120, which is only 80 after the second change, so a longer wait started over by that
    // change would come too late.
    advance(40);
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    EXPECT_EQ(text(screen, "属性/name_txt"), "阿灰");
    advance(80);
    EXPECT_EQ(text(screen, "属性/name_txt"), "新名") << "the first request's timer is not put off";
}

TEST_F(HeroScreenTest, TheLongestNameKeepsClearOfTheLevel) {
    // Set before the screen opens, so the first drawing already has the long name and no redraw
    // has to be waited for.
    role->setValue(
        json::parse(R"({"roleId": 7, "job": 1, "roleName": "灰谷最长名字的新来猎", "gold": 345})"));
    const auto screen = opened();
    keep("hero-screen-longest-name");
    // Bounds taken against nullptr share one space, so boxes that sit under different parents can
    // be compared directly.
    const Rect name = screen->ui()->child("属性/name_txt")->getBounds(nullptr);
    const Rect level = screen->ui()->child("属性/lv_txt")->getBounds(nullptr);
    const Rect bag = screen->ui()->child("rightCont")->getBounds(nullptr);
    EXPECT_EQ(text(screen, "属性/name_txt"), "灰谷最长名字的新来猎")
        << "ten characters, the most a name may have";
    EXPECT_FALSE(name.intersects(level));
    EXPECT_LE(name.right(), bag.left()) << "the name stays clear of the bag";
}

TEST_F(HeroScreenTest, OpenedAgainWhileItFadesOutANewScreenTakesOver) {
    const auto leaving = opened();
    leaving->closeFun();
    // Short enough to land inside the fade-out, so the old screen is still alive when show() is
    // called.
    advance(100);
    const Value shown = UIShowBag2::getInstance()->show(
        Function([this](const Value& layout) { builtLayouts.push_back(layout); }), "b_wolf");
    // Kept in a local so that the checks below can tell whether the shared instance was later
    // replaced or emptied.
    const auto screen = UIShowBag2::instance;
    ASSERT_NE(screen, leaving);
    EXPECT_TRUE(leaving->isDispose()) << "the old screen leaves nothing behind the new one";
    EXPECT_EQ(shown, Value(screen));
    EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
    // Runs well past the moment when the old fade would have ended. Nothing left of the old screen
    // may then dispose the new one, clear the shared instance or lift the pause the new one holds.
    advance(1500);
    EXPECT_TRUE(leaving->isDispose());
    EXPECT_FALSE(screen->isDispose());
    EXPECT_EQ(UIShowBag2::instance, screen);
    // One layout came from the first opening and one from the second.
    ASSERT_EQ(builtLayouts.size(), 2);
    EXPECT_EQ(builtLayouts.back(), Value(screen->ui()));
    EXPECT_EQ(screen->who()["id"].str(), "b_wolf");
    EXPECT_TRUE(Util::realIsPauseing());
    screen->closeFun();
    advance(600);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_FALSE(Util::realIsPauseing());
}

/// The same screen on a 4:3 display.
class NarrowHeroScreenTest : public HeroScreenTest {
public:
    NarrowHeroScreenTest() : HeroScreenTest(960, 720) {}
};

TEST_F(NarrowHeroScreenTest, KeepsEverythingOnAFourByThreeScreen) {
    const auto screen = opened();
    keep("hero-screen-4-3");
    for (const char* name : {"close_btn_弹动", "rightCont", "属性", "cont"}) {
        SCOPED_TRACE(name);
        const Rect box = screen->ui()->child(name)->getBounds(nullptr);
        // One unit of slack is allowed on each side of the 960 wide stage, hence -1 and 961.
        EXPECT_GE(box.left(), -1);
        EXPECT_LE(box.right(), 961);
    }
}

}  // namespace
}  // namespace quorin::test
