/*
 * Opens the settlement screen after a won fight and checks its figures, its item cells, its stars
 * and the way it closes. A test passes a finish function and a record to show(), waits for the
 * layout to load, then reads parts by their path. While the screen is up the hero is held and
 * cannot die; continuing runs the finish function, frees him and later drops the instance. The
 * record's fields decide which rows and icons appear.
 */
#include <functional>

#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "platform/input/Input.h"
#include "support/Pixels.h"
#include "ui/UIFightFin.h"

namespace quorin::test {
namespace {

/// The hero has won; the settlement comes.
class UIFightFinTest : public FighterTest {
public:
    UIFightFinTest() {
        allowErrors("不存在的标签:重拳");
        // show() takes only a function and a record, so the hero it holds has to come from shared
        // state such as the user set here.
        RoleInfo::getInstance()->setUser(hero);
        hero->contralStart();
    }

    // Opens the screen and returns once its layout is there, since screen() is null until then.
    // The finish function counts into the fixture, so a test can tell whether and how often it
    // ran.
    Ref<UIFightFin> shown(const Value& record) {
        const auto screen = UIFightFin::getInstance();
        screen->show([this] { ++finished; }, record);
        EXPECT_TRUE(advanceUntil([&] { return screen->screen() != nullptr; }));
        return screen;
    }
    // The path lists child names from the screen's root, parted by slashes, and must end at a
    // ZTextField; part() takes a child of another type too.
    static std::string textOf(const Ref<UIFightFin>& screen, std::string_view path) {
        return findChild<ZTextField>(screen->screen(), path)->text();
    }
    static Ref<DisplayObject> part(const Ref<UIFightFin>& screen, std::string_view path) {
        return findChild(screen->screen(), path);
    }

    Ref<BasicPerson> hero = fighter();
    int finished = 0;
};

TEST_F(UIFightFinTest, APlainSettlementShowsTimeMoneyAndExperienceAndHoldsTheHero) {
    const auto screen = shown(Value::record({{"fightTime", 125.7}, {"coin", 30.6}, {"exp", 12}}));
    EXPECT_TRUE(hero->isContralStop());
    EXPECT_TRUE(hero->isNoDie);
    // Fractions are dropped, not rounded: 125.7 s counts as 125, which is 2 minutes and 5 seconds,
    // and 30.6 coins become 30.
    EXPECT_EQ(textOf(screen, "面板/通关时间_txt"), "2分5秒");
    EXPECT_EQ(textOf(screen, "面板/钱_txt"), "+30");
    EXPECT_EQ(textOf(screen, "面板/经验_txt"), "+12");
    EXPECT_TRUE(part(screen, "面板/钱注_txt")->visible()) << "the coins picked up are in the figure";
    // The note under the figure stands inside the panel's frame, whose gold line runs 13 of the panel's 720
    // units in from its edge.
    const Rect frame = part(screen, "面板").as<Sprite>()->children().front()->getBounds(nullptr);
    // The layout may be drawn scaled, so the margin is scaled as well: a frame 1440 wide gives a
    // unit of 2 and a margin of 26.
    const double unit = frame.width / 720;
    EXPECT_LE(part(screen, "面板/钱注_txt")->getBounds(nullptr).bottom(), frame.bottom() - 13 * unit);
    // The record has neither ryb nor jf, and both of these icons stay hidden.
    EXPECT_FALSE(part(screen, "面板/积分_ico")->visible());
    EXPECT_FALSE(part(screen, "面板/荣誉币_ico")->visible());
    EXPECT_FALSE(part(screen, "面板/道具界面/撤退_btn_弹动")->visible())
        << "not the fight logic's settlement";
}

TEST_F(UIFightFinTest, APlainSettlementOverTheFightShowsItsGains) {
    const auto item = [](std::string_view id, std::string_view model, std::string_view color, int quality) {
        return Value::record({{"id", id}, {"model", model}, {"color", color}, {"quality", quality}});
    };
    // The gains carry just an id and a number; model, colour and quality are looked up in this
    // table, so it must be filled before the screen opens. Potion and elixir share a model, which
    // leaves the colour to tell them apart.
    RoleInfo::getInstance()->prop = Value::record({{"potion", item("potion", "药水", "#e0584f", 1)},
                                                   {"elixir", item("elixir", "药水", "#8fd3f0", 3)},
                                                   {"ember", item("ember", "矿石", "#ff9a5a", 3)}});
    const Value gains = Value::list({Value::record({{"pid", "potion"}, {"num", 2}}),
                                     Value::record({{"pid", "ember"}, {"num", 1}}),
                                     Value::record({{"pid", "elixir"}, {"num", 1}})});
    const auto screen =
        shown(Value::record({{"fightTime", 95}, {"coin", 33}, {"exp", 75}, {"propArr", gains}}));
    advance(2500);
    const auto shot = screenshot();
    savePng(shot, "victory-items");
    EXPECT_GT(countPixels(shot, 0xFFe0584f, 40), 100) << "the potion's red in its cell";
    // Each picture lies over its cell's background, not under it.
    int icons = 0;
    // A std::function is used because the lambda calls itself by name to walk down the tree.
    const std::function<void(const Ref<DisplayObject>&)> visit = [&](const Ref<DisplayObject>& each) {
        if (each->name == "lico") {
            const Ref<DisplayObject> cell(each->parent());
            // A higher child index is drawn later and so lies on top.
            EXPECT_GT(cell.as<Sprite>()->getChildIndex(each),
                      cell.as<Sprite>()->getChildIndex(findChild(cell, "品质背景")));
            ++icons;
        }
        if (const auto box = each.as<Sprite>())
            for (int i = 0; i < box->numChildren(); ++i) visit(box->getChildAt(i));
    };
    visit(screen->screen());
    // There is one picture per entry, not per piece: the potion's num of 2 still gives one. The
    // count also fails if the walk finds no picture, when the check inside it would never run.
    EXPECT_EQ(icons, 3);
}

TEST_F(UIFightFinTest, AnArenaSettlementLightsItsStarsOneAfterAnother) {
    const auto screen = shown(Value::record({{"ryb", 30}, {"jf", 12}, {"star", 2}, {"fightTime", 40}}));
    // In an arena record ryb takes the place of the coins and jf that of the experience, in the
    // same two text fields.
    EXPECT_EQ(textOf(screen, "面板/钱_txt"), "+30");
    EXPECT_TRUE(part(screen, "面板/荣誉币_ico")->visible());
    EXPECT_EQ(textOf(screen, "面板/经验_txt"), "+12");
    EXPECT_FALSE(part(screen, "面板/经验_ico")->visible());
    EXPECT_FALSE(part(screen, "面板/钱注_txt")->visible());
    EXPECT_EQ(textOf(screen, "面板/l1_txt"), "所用时间");

    const auto star = [&](int i) {
        return findChild<ZClip>(screen->screen(), fmt::format("面板/星{}/星", i));
    };
    // Counted from the loaded layout, star 1 lights between 450 and 550 ms and star 2 by 1050 ms.
    // At 2050 ms star 3 is still dark, as the record grants two.
    advance(450);
    EXPECT_NE(star(1)->getCurrLabel(), "显示");
    advance(100);
    EXPECT_EQ(star(1)->getCurrLabel(), "显示");
    EXPECT_NE(star(2)->getCurrLabel(), "显示");
    advance(500);
    EXPECT_EQ(star(2)->getCurrLabel(), "显示");
    advance(1000);
    EXPECT_NE(star(3)->getCurrLabel(), "显示");
    savePng(screenshot(), "victory-screen");
}

TEST_F(UIFightFinTest, ContinueRunsTheFinishFunctionAndGivesTheHeroBack) {
    const auto screen = shown(Value::record({{"fightTime", 200}, {"hpBl", 0.2}, {"useItemNum", 0}}));
    advance(1600);
    const auto button = part(screen, "面板/道具界面/继续_btn_弹动");
    Input::tap(button->getBounds(nullptr).center());
    // No time passes between the tap and these checks, so the finish function and the hero's
    // release do not wait for the slide.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(hero->isContralStop());
    EXPECT_FALSE(hero->isNoDie);
    advance(1000);
    EXPECT_FALSE(UIFightFin::instance) << "gone after its slide";
}

TEST_F(UIFightFinTest, ASecondShowOnlyChangesTheFinishFunction) {
    const auto screen = shown(Value::record({{"coin", 5}}));
    int other = 0;
    // The screen is already up, so the new record is ignored and the figure stays at 5, while the
    // new function replaces the old one.
    screen->show([&] { ++other; }, Value::record({{"coin", 99}}));
    EXPECT_EQ(textOf(screen, "面板/钱_txt"), "+5");
    screen->continueClick();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(UIFightFinTest, WithoutARecordTheFinishFunctionRunsAtOnce) {
    UIFightFin::getInstance()->show([this] { ++finished; });
    // Nothing is advanced here: the function has to run inside show() itself, and no instance may
    // remain.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(UIFightFin::instance);
}

TEST_F(UIFightFinTest, ALayoutWithoutTheItemPanelStillGoesOn) {
    Value lib;
    ZAssetManager::load("胜利结算", "ui", [&](const Value& loaded) { lib = loaded; });
    ASSERT_TRUE(advanceUntil([&] { return !lib.isUndefined(); }));
    // The layout is loaded beforehand and changed in place, so that the screen meets it without
    // the panel. The assertion makes sure there was a panel to remove.
    ASSERT_TRUE(lib["mcObjs"].remove("itemPanel"));
    allowErrors("没有找到图片或剪辑:itemPanel");
    const auto screen = UIFightFin::getInstance();
    screen->show([this] { ++finished; }, Value::record({{"coin", 1}}));
    // No button is tapped, so the screen has to finish by itself and still release the hero.
    EXPECT_TRUE(advanceUntil([&] { return finished == 1; }));
    EXPECT_FALSE(hero->isContralStop());
}

}  // namespace
}  // namespace quorin::test
