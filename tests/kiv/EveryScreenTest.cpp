#include <filesystem>
#include <functional>

#include "KivTest.h"
#include "game/ui/ZUI.h"
#include "kiv/CastLogic2.h"
#include "kiv/Handbook2.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIDieYD.h"
#include "kiv/UIDirSelect.h"
#include "kiv/UIOpenBox.h"
#include "kiv/UIPaihangbang.h"
#include "kiv/UIQiming.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIRoleInfoContent.h"
#include "kiv/UISetup.h"
#include "kiv/UIShowBag.h"
#include "kiv/UIShowBag2.h"
#include "kiv/UIShowMoney2.h"
#include "kiv/UIShowProp.h"
#include "kiv/UIShowPropTip.h"
#include "kiv/UIShowStageSelect.h"
#include "kiv/UIShowZhanting.h"
#include "kiv/UITip.h"
#include "kiv/UITips.h"
#include "kiv/dispatch/UIPaiqian.h"
#include "kiv/dispatch/UIPaiqian2.h"
#include "kiv/kit/Screen.h"
#include "kiv/mail/UIMail.h"
#include "kiv/mail/UIShowBook.h"
#include "kiv/mission/UIMissionTip.h"
#include "kiv/mission/UIShowMission.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/recruit/UIZhaomu.h"
#include "kiv/shop/UIBuyDiamond.h"
#include "kiv/shop/UISell.h"
#include "kiv/shop/UIShowBuy.h"
#include "kiv/shop/UIShowBuy2.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/display/Quad.h"
#include "support/engine/FakeServer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Pause.h"
#include "ui/book/Handbook.h"
#include "ui/book/SkillBook.h"

namespace quorin::test {
namespace {

/// One screen of the game: how it is opened, and the object that says "close" when it has that event.
struct Opening {
    const char* name;
    std::function<Ref<EventDispatcher>()> open;
    bool sendsClose = true;
    /// When its picture is taken: a notice that goes by itself is caught while it shows.
    double shownAfterMs = 3000;
    /// The box opener's build logs the layout it lacks, as its own error.
    bool logsMissingLayout = false;
};

/// How often the naming dialog let the story go on.
int namingNexts = 0;

Value record(const char* json) {
    return json::parse(json);
}

template <class T>
Ref<EventDispatcher> opened(const Ref<T>& screen, const std::function<void(const Ref<T>&)>& open) {
    open(screen);
    return screen;
}

/// Opens a screen whose `show` takes no arguments.
template <class T>
Opening plain(const char* name, bool sendsClose = true) {
    return {name, [] { return opened<T>(T::getInstance(), [](const auto& screen) { screen->show(); }); },
            sendsClose};
}

const std::vector<Opening>& everyScreen() {
    static const std::vector<Opening> screens = {
        {"map HUD", [] { return opened<UIRoleInfo3>(UIRoleInfo3::getInstance(), [](auto s) { s->show(); }); },
         false},
        {"money bar",
         [] {
             UIShowMoney2::getInstance()->show();
             return Ref<EventDispatcher>();
         },
         false},
        {"toast",
         [] {
             UITip::getInstance()->show("一句提示");
             return Ref<EventDispatcher>();
         },
         false, 600},
        {"mission banner",
         [] {
             UIMissionTip::getInstance()->show(
                 record(R"({"name": "猎人的委托", "comment": "去林子里看看"})"));
             return Ref<EventDispatcher>();
         },
         false, 1200},
        plain<UIRoleInfo>("role info", false),
        {"hero and bag",
         [] { return opened<UIShowBag2>(UIShowBag2::getInstance(), [](auto s) { s->show(); }); }},
        {"old bag", [] { return opened<UIShowBag>(UIShowBag::getInstance(), [](auto s) { s->show(); }); }},
        {"role details",
         [] {
             return opened<UIRoleInfoContent>(UIRoleInfoContent::getInstance(),
                                              [](auto s) { s->show("英雄"); });
         }},
        {"item popup",
         [] {
             return opened<UITips>(UITips::getInstance(),
                                   [](auto s) { s->show(record(R"({"itemId": "召唤卷轴", "num": 1})")); });
         },
         false},
        {"item details",
         [] {
             return opened<ShowPropTip>(ShowPropTip::getInstance(), [](auto s) {
                 s->show(record(R"({"itemId": "召唤卷轴", "num": 1})"));
             });
         }},
        {"reward list",
         [] {
             return opened<UIShowProp>(UIShowProp::getInstance(), [](auto s) {
                 s->show(record(R"([{"pid": "金币", "num": 50}, {"pid": "召唤卷轴", "num": 2}])"));
             });
         }},
        {"item acquired",
         [] {
             return opened<UIShowPropTip>(UIShowPropTip::getInstance(), [](auto s) { s->show("召唤卷轴"); });
         }},
        {"casting", [] { return opened<CastLogic2>(CastLogic2::getInstance(), [](auto s) { s->start(); }); }},
        {"altar",
         [] { return opened<UIRandZhaomu>(UIRandZhaomu::getInstance(), [](auto s) { s->start(); }); }},
        {"recruitment", [] { return opened<UIZhaomu>(UIZhaomu::getInstance(), [](auto s) { s->start(); }); }},
        {"box opening",
         [] {
             return opened<UIOpenBox>(UIOpenBox::getInstance(),
                                      [](auto s) { s->show("青铜宝箱", 1, "青铜神秘宝箱"); });
         },
         false, 3000, true},
        plain<Handbook2>("contract book", false),
        {"skill book", [] { return opened<SkillBook>(SkillBook::getInstance(), [](auto s) { s->show(); }); }},
        {"summon handbook",
         [] { return opened<Handbook>(Handbook::getInstance(), [](auto s) { s->show(); }); }},
        plain<UISetup>("settings"),
        {"naming",
         [] {
             return opened<UIQiming>(UIQiming::getInstance(),
                                     [](auto s) { s->show(Function([] { ++namingNexts; })); });
         },
         false},
        plain<UIDirSelect>("pad choice"),
        plain<UISell>("sell"),
        {"old shop",
         [] { return opened<UIShowBuy>(UIShowBuy::getInstance(), [](auto s) { s->show("杂货"); }); }},
        {"shop",
         [] {
             return opened<UIShowBuy2>(UIShowBuy2::getInstance(),
                                       [](auto s) { s->show("商城道具", "商城界面2"); });
         }},
        plain<UIBuyDiamond>("recharge"),
        plain<UIShowMission>("mission book"),
        plain<UIMail>("mail"),
        plain<UIPaiqian>("dispatch"),
        {"dispatch team",
         [] {
             return opened<UIPaiqian2>(UIPaiqian2::getInstance(), [](auto s) {
                 s->show(record(R"({"sceneID": "灰谷林", "order": 1, "star": 1})"));
             });
         }},
        {"reader",
         [] { return opened<UIShowBook>(UIShowBook::getInstance(), [](auto s) { s->show("huiguzhi"); }); }},
        {"ranking",
         [] {
             // The ranking asks a server, which need not answer.
             GameConnect::getInstance()->hc = make<FakeServer>();
             return opened<UIPaihangbang>(UIPaihangbang::getInstance(), [](auto s) { s->show(); });
         }},
        plain<UIShowZhanting>("pause", false),
        plain<UIDieYD>("death advice"),
        {"stage select",
         [] {
             // The scene as the stage builder has it once the tables are read.
             provideTable("ditupeizhibiao", record(R"({"灰谷林": {"sceneid": "灰谷林"}})"));
             return opened<UIShowStageSelect>(UIShowStageSelect::getInstance(),
                                              [](auto s) { s->show(std::string("灰谷林")); });
         },
         false},
    };
    return screens;
}

/// A screen's name as a test's name may hold it.
std::string testName(std::string_view screen) {
    std::string name;
    for (const char c : screen) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::string nameOf(const testing::TestParamInfo<size_t>& info) {
    return testName(everyScreen()[info.param].name);
}

/// The town, a hero with a partner waiting to be recruited, a box in the bag and the forest cleared.
void furnish(KivTest& test) {
    test.startPlugin();
    test.role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    // The old shop stands in no table of the sample.
    provideTable("杂货", record(R"({"1": [{"id": "召唤卷轴"}, {"id": "白银钥匙"}]})"), "daojubiao");
    Util::uiType = "1";
    ShowCurrScriptLogic::getInstance()->isEffectFin = true;
    ShowStageLogic::getInstance()->stageObj = record(R"({"sceneID": "无明之城", "uiType": "1"})");
    test.role->addSoulNum("b_2", 6);
    test.role->addItem("召唤卷轴", 3);
    test.role->addItem("青铜神秘宝箱", 1);
    SaveLogic::getInstance()->saveToSql("ff_灰谷林", record(R"({"1": {"1": {"fightTime": 100, "hpBl": 0}}})"),
                                        false);
}

// Each screen, with no layout at all: it gives the player the game back, and leaves the reader to name the
// missing file.

class ScreenWithoutLayoutTest : public KivTest, public testing::WithParamInterface<size_t> {
public:
    ScreenWithoutLayoutTest() {
        furnish(*this);
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(Util::applicationDirectoryPath + "/res/ui")) {
            if (entry.path().extension() == ".zmc") fs::remove(entry.path());
        }
    }
};

TEST_P(ScreenWithoutLayoutTest, GivesControlBackWithNoLineOfItsOwn) {
    const Opening& screen = everyScreen()[GetParam()];
    const auto before = Util::root()->children();
    int closes = 0;
    Ref<EventDispatcher> dispatcher;
    // The load fails on a later turn, so the listener comes in time.
    dispatcher = screen.open();
    if (dispatcher) dispatcher->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    advance(5000);

    const auto errors = takeErrors();
    EXPECT_FALSE(errors.empty()) << "the reader names the file";
    for (const auto& line : errors) {
        if (screen.logsMissingLayout && line.find("did not load") != std::string::npos) continue;
        EXPECT_THAT(line, testing::HasSubstr("没有找到文件")) << "the screen's own line";
    }
    EXPECT_FALSE(Util::realIsPauseing());
    for (const auto& child : Util::root()->children()) {
        if (std::ranges::find(before, child) != before.end()) continue;
        EXPECT_FALSE(child->visible() && child->touchable()) << "a cover stays: " << child->name;
    }
    if (screen.sendsClose) EXPECT_EQ(closes, 1);
    if (std::string_view(screen.name) == "naming") EXPECT_EQ(namingNexts, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWithoutLayoutTest, testing::Range<size_t>(0, everyScreen().size()),
                         nameOf);

// Each screen, as it looks on a wide window and on a pad: its buttons all lie on the stage.

struct Look {
    size_t screen;
    Point size;
};

class ScreenLookTest : public KivTest, public testing::WithParamInterface<Look> {
public:
    ScreenLookTest() : KivTest(GetParam().size.x, GetParam().size.y) {
        furnish(*this);
        // The partners' figures and the items' pictures of the sample are not all drawn.
        allowErrors("res/prop/");
        allowErrors("res/person/");
    }

    /// The buttons that show, each with all that holds it.
    static void shownButtons(const Ref<DisplayObject>& display, std::vector<Ref<DisplayObject>>& found) {
        if (!display->visible() || display->alpha() <= 0) return;
        if (display->name.find("_btn") != std::string::npos) found.push_back(display);
        const auto container = display.as<Sprite>();
        if (!container) return;
        for (int i = 0; i < container->numChildren(); ++i) shownButtons(container->getChildAt(i), found);
    }
};

std::string lookName(const testing::TestParamInfo<Look>& info) {
    return fmt::format("{}_{}x{}", nameOf({info.param.screen, info.index}), info.param.size.x,
                       info.param.size.y);
}

std::vector<Look> everyLook() {
    std::vector<Look> looks;
    for (size_t i = 0; i < everyScreen().size(); ++i) {
        for (const Point size : {Point{1280, 720}, Point{1024, 768}}) looks.push_back({i, size});
    }
    return looks;
}

TEST_P(ScreenLookTest, ShowsWholeOnTheStage) {
    const Opening& opening = everyScreen()[GetParam().screen];
    // Screens open over the town's HUD, whose money bar stays on top of those that keep it.
    UIRoleInfo3::getInstance()->show();
    advance(1500);
    opening.open();
    advance(opening.shownAfterMs);
    keep(lookName({GetParam(), 0}));

    std::vector<Ref<DisplayObject>> buttons;
    shownButtons(Util::root(), buttons);
    Rect stage = screen->stage()->area();
    // A button may lean a unit over the edge where the layout's scale rounds.
    stage = {stage.x - 1, stage.y - 1, stage.width + 2, stage.height + 2};
    for (const auto& button : buttons) {
        EXPECT_TRUE(stage.containsRect(button->getBounds(nullptr))) << button->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLookTest, testing::ValuesIn(everyLook()), lookName);

// How each screen leaves: the whole screen fades, its quad with it, or the quad fades beside the layout; and
// whether "close" comes as the closing begins or once the screen has gone.

struct Leaving {
    const char* screen;
    double seconds;
    bool isWhole;
    bool saysCloseWhenGone = false;
};

const Leaving kLeavings[] = {
    {"dispatch", 0.5, true},      {"dispatch team", 0.5, true},      {"shop", 0.3, true},
    {"recharge", 0.5, true},      {"pad choice", 0.5, true},         {"ranking", 0.5, true},
    {"contract book", 0.5, true}, {"reward list", 0.3, true},        {"item acquired", 0.5, true},
    {"altar", 0.5, true},         {"death advice", 0.5, true, true}, {"casting", 0.5, false},
    {"hero and bag", 0.5, false}, {"old bag", 0.5, false},           {"item details", 0.6, true},
};

class ScreenLeavingTest : public KivTest, public testing::WithParamInterface<Leaving> {
public:
    ScreenLeavingTest() {
        furnish(*this);
        allowErrors("res/prop/");
        allowErrors("res/person/");
        GameConnect::getInstance()->hc = make<FakeServer>();
    }
};

TEST_P(ScreenLeavingTest, FadesForItsTimeAndSaysCloseWhenItsPartSays) {
    const Leaving& leaving = GetParam();
    const auto opening = std::ranges::find_if(
        everyScreen(), [&](const Opening& each) { return std::string_view(each.name) == leaving.screen; });
    ASSERT_NE(opening, everyScreen().end());
    const auto screen = opening->open().as<kit::Screen>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(advanceUntil([&] { return screen->ui() != nullptr; }));
    advance(3000);
    int closes = 0;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    Ref<Quad> mask;
    for (const auto& child : screen->children()) {
        if (!mask) mask = child.as<Quad>();
    }
    const double maskAlpha = mask ? mask->alpha() : 0;

    screen->close();
    if (opening->sendsClose) EXPECT_EQ(closes, leaving.saysCloseWhenGone ? 0 : 1);
    advance(leaving.seconds * 800);
    if (leaving.isWhole) {
        EXPECT_NEAR(screen->alpha(), 0.2, 0.05) << "the whole screen fades";
        if (mask) EXPECT_EQ(mask->alpha(), maskAlpha) << "its quad goes with it";
    } else {
        ASSERT_TRUE(mask);
        EXPECT_NEAR(mask->alpha(), 0.2 * maskAlpha, 0.05) << "the quad fades with the layout";
    }
    advance(leaving.seconds * 200 + 100);
    EXPECT_TRUE(screen->isDispose());
    if (opening->sendsClose) EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLeavingTest, testing::ValuesIn(kLeavings),
                         [](const testing::TestParamInfo<Leaving>& info) {
                             return testName(info.param.screen);
                         });

// A key of the function table whose screen a talk or a story waits on, asked for again as that screen leaves:
// whoever asked the second time gets a screen that shows and says "close" when it goes in its turn.

struct Asking {
    const char* screen;
    std::function<Value()> ask;
};

const Asking kAskings[] = {
    {"sell", [] { return Util::callPlugin("卖出"); }},
    {"pad choice", [] { return Util::callPlugin("方向键选择"); }},
    {"item acquired", [] { return Util::callPlugin("道具获取提示", "召唤卷轴"); }},
    {"altar", [] { return Util::callPlugin("英雄召唤台"); }},
    {"recruitment", [] { return Util::callPlugin("招募伙伴"); }},
    {"hero and bag", [] { return Util::callPlugin("showBag"); }},
};

class ScreenAskedAgainTest : public KivTest, public testing::WithParamInterface<Asking> {
public:
    ScreenAskedAgainTest() {
        furnish(*this);
        allowErrors("res/prop/");
        allowErrors("res/person/");
        GameConnect::getInstance()->hc = make<FakeServer>();
    }
};

TEST_P(ScreenAskedAgainTest, ShowsAgainAndSaysCloseToWhoeverAskedAsItLeft) {
    const auto first = GetParam().ask().as<kit::Screen>();
    ASSERT_TRUE(first);
    ASSERT_TRUE(advanceUntil([&] { return first->ui() != nullptr; }));
    advance(3000);
    first->close();
    advance(100);

    const auto again = GetParam().ask().as<kit::Screen>();
    ASSERT_TRUE(again);
    int closes = 0;
    again->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    advance(3000);
    ASSERT_FALSE(again->isDispose()) << "the second asking is shown";
    EXPECT_TRUE(again->ui() && again->parent());
    EXPECT_TRUE(first == again || first->isDispose());
    again->close();
    advance(3000);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(again->isDispose());
    EXPECT_FALSE(Util::realIsPauseing());
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenAskedAgainTest, testing::ValuesIn(kAskings),
                         [](const testing::TestParamInfo<Asking>& info) {
                             return testName(info.param.screen);
                         });

}  // namespace
}  // namespace quorin::test
