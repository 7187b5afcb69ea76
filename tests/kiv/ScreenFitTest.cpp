#include "KivTest.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZUI.h"
#include "game/world/FloorSprite.h"
#include "game/world/ZWorld.h"
#include "kiv/Handbook2.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UISetup.h"
#include "kiv/UIShowBag2.h"
#include "kiv/UIShowMoney2.h"
#include "kiv/UITips.h"
#include "kiv/component/UISoulInfo.h"
#include "kiv/mail/UIShowBook.h"
#include "kiv/mission/UIMissionTip.h"
#include "kiv/shop/UIShowBuy2.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "support/engine/Actors.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Libraries.h"
#include "ui/UIFightFin.h"
#include "ui/book/Handbook.h"
#include "ui/book/SkillBook.h"

namespace quorin::test {
namespace {

/// The HUDs on the desktop window, a wide phone and a pad.
class ScreenFitTest : public KivTest, public testing::WithParamInterface<Point> {
public:
    ScreenFitTest() : KivTest(GetParam().x, GetParam().y) {
        Util::uiType = "1";
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        ShowStageLogic::getInstance()->stageObj = json::parse(R"({"sceneID": "无明之城", "uiType": "1"})");
        role->setValue(json::parse(R"({"gold": 1234567, "diamond": 88888})"));
    }
};

TEST_P(ScreenFitTest, TheTownHudsShowWholeAndApart) {
    UIRoleInfo3::getInstance()->show();
    advance(2000);
    savePng(screenshot(), fmt::format("hud-{}", GetParam().x));
    const Rect whole = screen->stage()->area();
    for (const std::string_view name :
         {"设置_btn_弹动", "money", "diamond", "背包_btn_弹动", "商城_btn_弹动", "head"}) {
        EXPECT_TRUE(whole.containsRect(boxOf(name))) << name;
    }
    // Big figures push the counters left, clear of the hero panel and of each other.
    EXPECT_LT(boxOf("diamond").right(), boxOf("money").left());
    EXPECT_GT(boxOf("diamond").left(), boxOf("hp").right());
    EXPECT_LT(boxOf("money").bottom(), boxOf("背包_btn_弹动").top());
}

/// Every display of that name under a display.
void collect(const Ref<DisplayObject>& from, std::string_view name, std::vector<Ref<DisplayObject>>& found) {
    if (from->name == name && from->visible()) found.push_back(from);
    const auto container = from.as<Sprite>();
    if (!container || !from->visible()) return;
    for (const auto& child : container->children()) collect(child, name, found);
}

TEST_P(ScreenFitTest, TheCountersStayClearOfTheTitlesAndCloseButtonsOfTheScreensUnderThem) {
    startPlugin();
    role->setValue(json::parse(R"({"job": 1, "gold": 12345, "diamond": 888})"));
    role->prop = json::parse(R"({"potion": {"id": "potion", "name": "治疗药水", "type": 4, "money": 50},
        "经验小": {"id": "经验小", "name": "小经验药剂", "type": 1, "money": 100, "script": "exp:100"}})");
    const auto hud = UIRoleInfo3::getInstance();
    hud->show();
    advance(2000);
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"hero screen", [] { UIShowBag2::getInstance()->show(); }},
        {"item details",
         [] { ShowPropTip::getInstance()->show(json::parse(R"({"itemId": "potion", "num": 1})")); }},
        {"settings", [] { UISetup::getInstance()->show(); }},
        // The popup with which a partner is fed from the contract book, with its count.
        {"item to feed",
         [] { UITips::getInstance()->show(json::parse(R"({"itemId": "经验小", "num": 5})"), UITips::kUse); }},
        {"skill book", [] { SkillBook::getInstance()->show(); }},
        // A letter read from the bag stands over the hero screen, whose counters have moved aside.
        {"letter over the hero screen",
         [] {
             UIShowBag2::getInstance()->show();
             advance(2500);
             UIShowBook::getInstance()->show("守灯人的信");
         }},
    };
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(fmt::format("{} on {} by {}", name, GetParam().x, GetParam().y));
        open();
        // Long enough for the screen to come in and the counters to slide aside.
        advance(2500);
        std::vector<Ref<DisplayObject>> marks;
        for (const auto& child : Util::root()->children()) {
            if (child == hud) continue;
            collect(child, "close_btn_弹动", marks);
            collect(child, "title_txt", marks);
            // The reader's book itself.
            collect(child, "封皮", marks);
        }
        EXPECT_FALSE(marks.empty());
        for (const auto& mark : marks) {
            const Rect box = mark->getBounds(nullptr);
            EXPECT_FALSE(box.intersects(boxOf("money"))) << mark->name;
            EXPECT_FALSE(box.intersects(boxOf("diamond"))) << mark->name;
        }
        for (const auto& child : Util::root()->children()) {
            if (child != hud) Util::disposeDisplay(child);
        }
        advance(100);
    }
}

TEST_P(ScreenFitTest, TheHeroScreenTakesTheHeroPanelsCornerUntilItCloses) {
    startPlugin();
    role->setValue(json::parse(R"({"job": 1, "gold": 12345, "diamond": 888})"));
    UIRoleInfo3::getInstance()->show();
    advance(2000);
    const auto panel = UIRoleInfo::getInstance();
    const Rect box = panel->getBounds(nullptr);
    ASSERT_GT(box.width, 100);
    const Rect whole = screen->stage()->area();
    const Rect corner = box.intersection(whole);
    const auto painted = [&] { return paint(Util::root(), toInt(whole.width), toInt(whole.height)); };
    const auto town = painted()->cropped(corner);

    // The screen shows the hero's figures itself: nothing of the panel is drawn over its corner.
    UIShowBag2::getInstance()->show();
    advance(2500);
    const auto shown = painted()->cropped(corner);
    const bool wasVisible = panel->visible();
    panel->setVisible(false);
    const auto without = painted()->cropped(corner);
    panel->setVisible(wasVisible);
    EXPECT_THAT(shown, looksLike(without, 2));
    EXPECT_THAT(shown, testing::Not(looksLike(town, 2)));

    // Closed, it leaves the panel as the town had it.
    UIShowBag2::instance->closeFun();
    advance(2500);
    EXPECT_THAT(painted()->cropped(corner), looksLike(town, 2));
}

TEST_P(ScreenFitTest, TheHeroPanelShownAgainStaysOffTheSummonHandbook) {
    startPlugin();
    role->setValue(json::parse(R"({"job": 1, "gold": 12345, "diamond": 888})"));
    UIRoleInfo3::getInstance()->show();
    advance(2000);
    Handbook::getInstance()->show({}, Handbook::kContractArena);
    advance(2500);
    // The counter's talk that opened the book ends, and the town's HUD, with the hero panel, shows again.
    UIRoleInfo3::getInstance()->show();
    advance(1500);
    const auto panel = UIRoleInfo::getInstance();
    const Rect book = Util::findDisplayByName(Handbook::instance->ui, "封皮")->getBounds(nullptr);
    const double inset = 6;
    const Rect meet = panel->getBounds(nullptr).intersection(book);
    const Rect over{meet.x + inset, meet.y + inset, meet.width - 2 * inset, meet.height - 2 * inset};
    ASSERT_GT(over.width * over.height, 0) << "the panel's corner and the book's meet";
    const Rect whole = screen->stage()->area();
    const auto painted = [&] { return paint(Util::root(), toInt(whole.width), toInt(whole.height)); };
    const auto shown = painted()->cropped(over);
    const bool wasVisible = panel->visible();
    panel->setVisible(false);
    const auto without = painted()->cropped(over);
    panel->setVisible(wasVisible);
    EXPECT_THAT(shown, looksLike(without, 2));
}

/// Every shown partner bar under a display.
void collectPartnerBars(const Ref<DisplayObject>& from, std::vector<Ref<DisplayObject>>& found) {
    if (!from->visible() || from->alpha() <= 0) return;
    if (from.as<UISoulInfo>()) found.push_back(from);
    if (const auto container = from.as<Sprite>()) {
        for (const auto& child : container->children()) collectPartnerBars(child, found);
    }
}

TEST_P(ScreenFitTest, ThePartnersBarLeavesTheTitlesOfTheScreensOverTheTownClear) {
    startPlugin();
    role->setValue(json::parse(R"({"job": 1, "gold": 12345, "diamond": 888})"));
    // The hero in town with the partner that walks beside him, whose bar joins the hero panel on its right.
    const auto world = ZWorld::instance = Util::root()->addNew<ZWorld>();
    world->mosterSp = world->addNew<FloorSprite>();
    const auto fighter = [&](std::string_view soulId) {
        const auto person = Util::newPerson(actorLibrary()).as<BasicPerson>();
        person->soulId = soulId;
        person->hp = person->maxHP = 100;
        world->mosterSp->addChild(person);
        world->persons.push_back(person);
        person->setWorld(world);
        return person;
    };
    role->setUser(fighter(""));
    fighter("b_2");
    UIRoleInfo3::getInstance()->show();
    advance(2000);
    std::vector<Ref<DisplayObject>> bars;
    collectPartnerBars(Util::root(), bars);
    ASSERT_EQ(bars.size(), 1U);

    struct Screen {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Screen screens[] = {
        {"hero screen", [] { UIShowBag2::getInstance()->show(); }, [] { UIShowBag2::instance->closeFun(); }},
        {"contract book", [] { Handbook2::getInstance()->show(); }, [] { Handbook2::instance->close(); }},
        {"summon handbook", [] { Handbook::getInstance()->show({}, Handbook::kContractArena); },
         [] { Handbook::instance->close(); }},
    };
    for (const auto& [name, open, close] : screens) {
        SCOPED_TRACE(fmt::format("{} on {} by {}", name, GetParam().x, GetParam().y));
        open();
        advance(2500);
        // A talk that opened the screen ends, and the town's HUD is shown again, over the screen.
        UIRoleInfo3::getInstance()->show();
        advance(1500);
        std::vector<Ref<DisplayObject>> titles;
        collect(Util::root(), "title_txt", titles);
        ASSERT_FALSE(titles.empty());
        bars.clear();
        collectPartnerBars(Util::root(), bars);
        for (const auto& title : titles) {
            for (const auto& bar : bars) {
                EXPECT_FALSE(title->getBounds(nullptr).intersects(bar->getBounds(nullptr))) << title->name;
            }
        }
        keep(fmt::format("partner-bar-{}-{}", name, GetParam().x));
        close();
        advance(1500);
        // Back in the town the bar stands beside the hero panel again.
        bars.clear();
        collectPartnerBars(Util::root(), bars);
        EXPECT_EQ(bars.size(), 1U);
    }
}

TEST_P(ScreenFitTest, TheNoticesOfAWonFightLeaveItsSettlementClear) {
    SCOPED_TRACE(fmt::format("on {} by {}", GetParam().x, GetParam().y));
    startPlugin();
    // A won fight that finishes a mission pays by a toast and gives the next mission by a banner, while its
    // settlement comes in.
    const auto settlement = UIFightFin::getInstance();
    settlement->show(nullptr, Value::record({{"fightTime", 105}, {"coin", 31}, {"exp", 37}, {"star", 3}}));
    Util::showTip("经验:<font color='#00ff00'>+20</font>");
    UIMissionTip::getInstance()->show(
        Value::record({{"name", "回报老猎人"}, {"comment", "灰谷林清静了，回无明之城告诉老猎人。"}}));
    // Both notices at rest.
    advance(1200);
    std::vector<std::pair<std::string, Rect>> notices;
    for (const auto& child : Util::root()->children()) {
        const auto clip = child.as<Sprite>();
        if (!clip || child == settlement->screen()) continue;
        const auto bg = findChild(clip, "bg");
        if (!bg) continue;
        notices.emplace_back(findChild(clip, "ico") ? "banner" : "toast", bg->getBounds(nullptr));
    }
    ASSERT_EQ(notices.size(), 2U);
    // The settlement in its place, the item panel too.
    advance(1500);
    const Rect whole = screen->stage()->area();
    const Rect panel = findChild(Ref<DisplayObject>(settlement->screen()), "面板")->getBounds(nullptr);
    EXPECT_TRUE(whole.containsRect(panel));
    for (const auto& [name, box] : notices) EXPECT_FALSE(box.intersects(panel)) << name;
}

TEST_P(ScreenFitTest, APurchasesToastRestsAboveTheShopsTabs) {
    SCOPED_TRACE(fmt::format("on {} by {}", GetParam().x, GetParam().y));
    role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    startPlugin();
    Util::callPlugin("uiShowBuyNew", "商城道具", "商城界面2");
    const auto shop = UIShowBuy2::instance;
    ASSERT_TRUE(advanceUntil([&] { return !shop->rows().empty() || shop->isDispose(); }));
    advance(1000);
    Util::showTip("购买了1个炉灰面包");
    // The toast at rest, on top of everything.
    advance(800);
    const auto toast = Util::root()->children().back().as<Sprite>();
    ASSERT_TRUE(toast && findChild(toast, "bg"));
    const Rect notice = findChild(toast, "bg")->getBounds(nullptr);
    EXPECT_LT(notice.bottom(), findChild(shop->ui(), "cont/标签_btnGroup")->getBounds(nullptr).top());
    savePng(screenshot(), fmt::format("shop-toast-{}", GetParam().x));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         testing::Values(Point{1091, 639}, Point{2520, 1080}, Point{1024, 768}));

}  // namespace
}  // namespace quorin::test
