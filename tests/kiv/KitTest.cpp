/*
 * Tests the shared screen base through a small subclass that counts its redraws, and then the
 * function that fills an item cell from a bag entry. Sample supplies only build, refresh and
 * forget; opening, closing, pausing and delayed redraws come from the base. The screen tests
 * follow what a screen leaves in shared state, namely the pause, the UIUtil::uiCatch registry, the
 * children of the root and the static instance, and expect it given back however the screen goes.
 * The cell tests load the bag's layout and read the result off the filled clip.
 */
#include "kiv/kit/ItemCell.h"
#include "kiv/kit/Screen.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIUtil.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "ui/ButtonLogic.h"

namespace quorin::test {
namespace {

/// A small screen on the kit: a close button and a counter of redraws.
class Sample : public kit::Screen {
public:
    // Holds the current screen until forget() releases it. The tests expect it to be empty after
    // disposal, so that the next getInstance() makes a fresh screen with its counter at 0.
    static Ref<Sample> instance;
    static Ref<Sample> getInstance() { return Util::managedInstance(instance); }

    void show(const kit::ScreenLook& look) { open(look); }

    int refreshes = 0;
    // Read by build(), so it has to be set before the screen is shown.
    bool needsMissingChild = false;

protected:
    void build() override {
        ui()->onClick("close_btn_弹动", bind(&Sample::close));
        // The result is dropped on purpose: the lookup of a child that does not exist is what
        // makes the build fail.
        if (needsMissingChild) ui()->child("没有的_btn");
    }
    void refresh() override { ++refreshes; }
    void forget() override { Util::releaseInstance(instance, this); }
};

Ref<Sample> Sample::instance;

class KitTest : public KivTest {
public:
    // Provides the layout that modal() asks for. The button spans 300 to 380 across and 20 to 60
    // down, inside the 400 by 300 plate, so the plate alone sets the size used when centring is
    // checked. The mcName is the name under which build() finds the button.
    KitTest() {
        provideLibrary(
            "样例", "ui",
            ClipLibrary("yangli")
                .picture("plate", 400, 300, 0x33506A)
                .picture("button", 80, 40, 0xE0A040)
                .clip("root", ClipRecord()
                                  .layer({keyframe("plate")})
                                  .layer({keyframe("button", 1,
                                                   {{"mcName", "close_btn_弹动"}, {"x", 300}, {"y", 20}})})));
    }

    Ref<Sample> opened(kit::ScreenLook look) {
        const auto screen = Sample::getInstance();
        // Added before show(), because a screen that cannot be built sends its close event while
        // opening.
        screen->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
        screen->show(look);
        // Disposal ends the wait too, so the failing cases can use this helper as well; the caller
        // then checks which of the two happened.
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(700);
        return screen;
    }
    // The common look. Tests that need another behaviour copy it and change single fields.
    static kit::ScreenLook modal() { return {.layout = "样例", .maskAlpha = 0.6, .isModal = true}; }
    // Looks for the close button by name across the whole stage, so it is true as long as a sample
    // layout is still attached anywhere.
    bool holdsTouches() const {
        return Util::findDisplayByName(screen->stage(), "close_btn_弹动") != nullptr;
    }

    int closes = 0;
};

TEST_F(KitTest, AModalScreenSlidesInOverAQuadAndGoesWhenClosed) {
    const auto opening = Sample::getInstance();
    opening->show(modal());
    const auto built = opening->ui();
    const auto screen = opened(modal());
    EXPECT_EQ(screen, opening);
    EXPECT_EQ(screen->ui(), built) << "a second opening while it shows builds nothing";
    EXPECT_TRUE(screen->isShowing());
    EXPECT_TRUE(Util::realIsPauseing()) << "the world is frozen";
    EXPECT_FALSE(Util::isPauseing()) << "but the screen's own timers run";
    // Opened twice, yet registered once.
    EXPECT_EQ(std::count(UIUtil::uiCatch.begin(), UIUtil::uiCatch.end(), Value(screen.get())), 1);
    EXPECT_EQ(screen->ui()->alpha(), 1);
    // Centred on the stage: x is (1280 - 400) / 2 = 440, and y below is (720 - 300) / 2 = 210.
    EXPECT_EQ(screen->ui()->x(), (1280 - 400) / 2);
    EXPECT_EQ(screen->ui()->y(), (720 - 300) / 2);
    // Index 0 is the bottom of the display order, so the quad lies behind the layout and dims only
    // what is under the screen.
    const auto quad = screen->getChildAt(0).as<Quad>();
    ASSERT_TRUE(quad);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.6);
    EXPECT_EQ(quad->width(), 1280);

    Input::tap(boxOf("close_btn_弹动").center());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Util::realIsPauseing()) << "given up when the screen starts to leave";
    EXPECT_FALSE(screen->isDispose());
    advance(700);
    EXPECT_TRUE(screen->isDispose());
    // Still 1 after disposal: the event goes out when closing starts and is not repeated at the
    // end.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Sample::instance);
    EXPECT_THAT(UIUtil::uiCatch, IsEmpty());
    EXPECT_FALSE(screen->parent());
    // The local reference keeps the old screen alive, so a new one cannot happen to get the same
    // address.
    EXPECT_NE(Sample::getInstance(), screen) << "the next opening builds a new screen";
}

TEST_F(KitTest, AModalScreenFreezesTheWorldFirstAndThenBuildsALayoutThatPlays) {
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("样例", "ui");
    assets->loadStart();
    ASSERT_TRUE(advanceUntil([&] { return assets->getLibObj("样例").isPresent(); }));
    // Comes from the same library as the screen's layout but is made before the pause, which is
    // why the two end up in different states.
    const auto world = Util::root()->addNew<ZUI>(assets->getLibObj("样例"));

    const auto screen = opened(modal());
    ASSERT_TRUE(screen->ui());
    EXPECT_TRUE(world->isPause()) << "what was there before the screen is frozen";
    EXPECT_FALSE(screen->ui()->isPause()) << "the screen's own layout is made after the pause";
}

TEST_F(KitTest, AScreenWhoseLayoutFailsSendsCloseAndGoes) {
    struct Case {
        const char* what;
        kit::ScreenLook look;
        bool needsMissingChild;
        /// The screen's own line, or none when the reader has named the missing file.
        const char* logged;
    };
    // The first case fails before there is any layout to build from, the second inside build()
    // with the layout already there. Both must clean up in the same way.
    const Case cases[] = {
        {"no library", {.layout = "没有这个", .maskAlpha = 0.6, .isModal = true}, false, nullptr},
        {"a child missing", modal(), true, "没有的_btn"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        allowErrors("没有的_btn");
        allowErrors("the screen closes");
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        closes = 0;
        // The flag is set on the current instance, and opened() then fetches that same instance
        // and shows it.
        const auto screen = Sample::getInstance();
        screen->needsMissingChild = each.needsMissingChild;
        const auto shown = opened(each.look);
        EXPECT_TRUE(shown->isDispose());
        EXPECT_EQ(closes, 1);
        if (each.logged) {
            EXPECT_TRUE(logged(each.logged));
        } else {
            // Exactly one error is expected, the one naming the missing file; a line added by the
            // screen itself would make it two.
            const auto errors = takeErrors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], testing::HasSubstr("没有找到文件"));
        }
        EXPECT_FALSE(Util::realIsPauseing());
        EXPECT_FALSE(holdsTouches());
        EXPECT_EQ(Util::root()->numChildren(), 0) << "no quad is left to block the game";
        EXPECT_FALSE(Sample::instance);
    }
}

TEST_F(KitTest, ABurstOfChangesRedrawsOnceOnTheScreensClock) {
    const auto wall = opened(modal());
    // The calls come at 0, 50, 100, 150 and 200. Nothing is redrawn by 250, and by 310 there has
    // been one redraw for all five.
    for (int i = 0; i < 5; ++i) {
        wall->flush();
        advance(50);
    }
    EXPECT_EQ(wall->refreshes, 0);
    advance(60);
    EXPECT_EQ(wall->refreshes, 1) << "the wall clock runs while the world is paused";
    wall->flush(0);
    EXPECT_EQ(wall->refreshes, 2) << "a delay of 0 redraws at once";
    // Leaves a request pending when the screen is disposed; its timer must not reach the dead
    // screen.
    wall->flush();
    wall->dispose();
    advance(200);
    EXPECT_EQ(wall->refreshes, 2) << "nothing is redrawn after the screen went";

    // As in the game, the game clock runs before anything pauses it.
    ZSetTimeout::setTimeout(Function([] {}), 1);
    advance(20);
    kit::ScreenLook onGameClock = modal();
    // Both settings are needed: the redraw is timed by the clock that the pause stops, and the
    // screen does not keep its own timers running through its own pause.
    onGameClock.refreshClock = kit::Clock::game;
    onGameClock.runsOwnTimers = false;
    const auto game = opened(onGameClock);
    game->flush();
    advance(300);
    EXPECT_EQ(game->refreshes, 0)
        << "the game clock stands still in a pause that holds the screen's timers too";
    // Closing lifts the pause, so the clock that held back the request can run again. The request
    // must still come to nothing.
    game->close();
    advance(300);
    EXPECT_EQ(game->refreshes, 0) << "a screen that is leaving is not redrawn";
}

TEST_F(KitTest, AFullScreenWindowHidesTheRootAndShowsItAgainHoweverItGoes) {
    const auto behind = Util::root()->addNew<Quad>(100, 100, 0xFF0000);
    kit::ScreenLook look = modal();
    look.isFullScreen = true;
    for (const bool byRegistry : {false, true}) {
        SCOPED_TRACE(byRegistry ? "let go by the registry" : "closed");
        const auto screen = opened(look);
        EXPECT_FALSE(behind->visible());
        EXPECT_TRUE(screen->visible());
        if (byRegistry) {
            // Takes the screen away with no time advanced, so the root has to be visible again at
            // once, without a closing slide to do it.
            UIUtil::disposeUI("4");
        } else {
            screen->close();
            advance(700);
        }
        EXPECT_TRUE(screen->isDispose());
        EXPECT_TRUE(behind->visible());
    }
}

TEST_F(KitTest, AScreenBoundToTheSceneGoesAtTheSceneChange) {
    kit::ScreenLook look = modal();
    // Out of the registry, the screen can only be taken away here by its tie to the scene.
    look.isRegistered = false;
    look.isSceneBound = true;
    const auto screen = opened(look);
    EXPECT_THAT(UIUtil::uiCatch, IsEmpty());
    Util::turnStage();
    EXPECT_TRUE(screen->isDispose());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Util::realIsPauseing());
}

/// The cell of the bag's layout, over items, equipment, a partner and the currencies.
class ItemCellTest : public KivTest {
public:
    ItemCellTest() {
        role->prop = json::parse(R"({
            "红药": {"id": "红药", "name": "红药", "type": 4, "quality": 2, "model": "红药"},
            "符咒": {"id": "符咒", "name": "符咒", "type": 4.1, "quality": 3, "model": "符咒"}})");
        role->setWuqi(json::parse(R"({
            "铁剑": {"id": "铁剑", "name": "铁剑", "quality": 4, "job": 1, "model": "铁剑", "position": 1}})"));
        // The library arrives through a callback that writes to this local, so the constructor
        // waits for it before making the cell.
        Value library;
        ZAssetManager::load("UIBag", "ui", Function([&](const Value& loaded) { library = loaded; }));
        EXPECT_TRUE(advanceUntil([&] { return library.isPresent(); }));
        cell = make<ZClip>(library, "道具框");
    }

    // Joins the names of all visible marks. One mark gives "q_2", none gives an empty string, and
    // a mark left over from an earlier fill would give something like "q_2q_3" and fail the
    // comparison.
    std::string visibleQuality() const {
        std::string shown;
        const auto frame = findChild<Sprite>(cell, "品质");
        for (const auto& child : frame->children()) {
            if (child->visible() && !child->name.empty()) shown += child->name;
        }
        return shown;
    }
    std::string count() const { return findChild<ZTextField>(cell, "num_txt")->text(); }

    // One clip is filled again and again within a test, so anything a fill forgets to reset shows
    // up in the next case.
    Ref<ZClip> cell;
};

TEST_F(ItemCellTest, ShowsTheQualityCountAndMarksOfEachKindOfEntry) {
    ASSERT_TRUE(cell);
    struct Case {
        const char* entry;
        const char* quality;
        const char* count;
        bool isSoul;
    };
    // Entries name their row in different ways: by itemId, by pid together with a type, by id, or
    // as a bare string. Type 2 sends the pid to the equipment table, where the sword has quality
    // 4, while 4.1 finds the charm among the items. The bare string has no num, so its count is
    // empty.
    const Case cases[] = {
        {R"({"itemId": "红药", "num": 3})", "q_2", "3", false},
        {R"({"pid": "符咒", "type": 4.1, "num": 2})", "q_3", "2", false},
        {R"({"pid": "铁剑", "type": 2, "num": 1})", "q_4", "1", false},
        {R"({"id": "钻", "num": 50})", "q_5", "50", false},
        {R"("金币")", "q_1", "", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.entry);
        const Value entry = json::parse(each.entry);
        const kit::CellContent content = kit::fill(cell, entry);
        EXPECT_TRUE(content.row);
        EXPECT_EQ(visibleQuality(), each.quality);
        EXPECT_EQ(count(), each.count);
        EXPECT_EQ(findChild(cell, "魂石")->visible(), each.isSoul);
        EXPECT_EQ(cell->obj, entry);
        EXPECT_TRUE(findChild(cell, "ico")) << "the picture's place is filled";
    }

    // Comes right after five successful fills, so the empty quality, count, picture and obj show
    // that a failed fill clears the cell.
    const kit::CellContent unknown = kit::fill(cell, json::parse(R"({"itemId": "没有的", "num": 2})"));
    EXPECT_FALSE(unknown.row);
    EXPECT_EQ(visibleQuality(), "");
    EXPECT_EQ(count(), "");
    EXPECT_FALSE(findChild(cell, "ico"));
    EXPECT_TRUE(cell->obj.isAbsent());
}

TEST_F(ItemCellTest, OwnedEquipmentShowsItsOwnQualityAndLevelAndItsJob) {
    const Value owned =
        json::parse(R"({"id": "e1", "equipId": "铁剑", "position": 0, "info": {"lv": 3, "q": 5}})");
    const kit::CellContent content = kit::fill(cell, owned);
    EXPECT_TRUE(content.isEquipment);
    // Compared with the role's own answers, so the cell and the rest of the game cannot disagree
    // about quality or level. The count field shows the level here, as owned equipment has no num.
    EXPECT_EQ(content.quality, role->getEquipQuality(owned));
    EXPECT_EQ(count(), fmt::format("{}级", role->getEquipLevel(owned)));

    const auto marks = make<Sprite>();
    for (const char* job : {"战士", "刺客", "法师"}) marks->addNew<Quad>(4, 4)->name = job;
    // Job 3 picks the third mark and hides the first; an empty value then hides the mark that was
    // shown.
    kit::showJob(marks, 3);
    EXPECT_FALSE(findChild(marks, "战士")->visible());
    EXPECT_TRUE(findChild(marks, "法师")->visible());
    kit::showJob(marks, {});
    EXPECT_FALSE(findChild(marks, "法师")->visible());
}

}  // namespace
}  // namespace quorin::test
