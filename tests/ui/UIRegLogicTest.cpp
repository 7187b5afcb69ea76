/*
 * Plays the hero choice of UIRegLogic through touches and simulated time, and checks which hero is
 * held, where the camera stands and what the callback given to show() receives. The fixture opens
 * the scene on the sample content and gathers job and name pairs in `registered` and the texts
 * sent to `uiTip` in `tips`. Touches that should count come after settled(), at points that
 * onScreen() works out from a hero's name. A hero held for a second is either taken or refused, so
 * the waits are chosen to end before or after that second.
 */
#include "UITest.h"
#include "game/world/ZWorld.h"
#include "movie/ZSkeletonClip.h"
#include "support/Pixels.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"
#include "ui/account/UIRegLogic.h"

namespace quorin::test {
namespace {

/// A new player at the character choice of the sample game.
class UIRegLogicTest : public UITest {
public:
    UIRegLogicTest() : UITest(1280, 720) {
        useSampleContent();
        Util::pluginObj.set("uiTip",
                            Value(Function([this](const std::string& tip) { tips.push_back(tip); })));
        scene = UIRegLogic::getInstance();
        scene->show([this](const std::string& job, const std::string& name) {
            registered.push_back({job, name});
        });
        // The world may come only some time after show(), and hero() searches in it, so no test
        // body starts before it is there.
        EXPECT_TRUE(advanceUntil([&] { return scene->world() != nullptr; }));
    }

    Ref<ZSkeletonClip> hero(std::string_view id) const {
        return Util::findDisplayByName(scene->world(), id).as<ZSkeletonClip>();
    }
    /// The middle of a hero's body on the screen.
    Point onScreen(std::string_view id) const {
        // Measured afresh on each call, because the camera moves the heroes: a point taken before
        // a zoom no longer lies on the hero after it.
        const auto clip = hero(id);
        return clip->getBounds(nullptr).center();
    }
    /// Until the camera rests on the three heroes and they take touches.
    void settled() { advance(5500); }

    Ref<UIRegLogic> scene;
    std::vector<std::pair<std::string, std::string>> registered;
    std::vector<std::string> tips;
};

constexpr std::string_view kWarrior = "lib:jianshi_jianshi";
constexpr std::string_view kMage = "lib:fashi_fashi";

TEST_F(UIRegLogicTest, HoldingTheWarriorFadesToBlackAndRegistersHisJobOnce) {
    advance(1200);
    savePng(screenshot(), "character-choice-intro");
    settled();
    ASSERT_TRUE(hero(kWarrior) && hero(kMage) && hero("lib:cike_cike"));
    savePng(screenshot(), "character-choice");

    Input::touchBegin(onScreen(kWarrior));
    EXPECT_EQ(scene->current(), hero(kWarrior));
    advance(600);
    EXPECT_EQ(hero(kWarrior)->currLabel(), "起手待机");
    savePng(screenshot(), "character-choice-held");
    Input::touchEnd(onScreen(kWarrior));
    // 600 + 500 = 1100 ms since the touch began, so the second is over although the finger was
    // lifted at 600 ms.
    advance(500);
    EXPECT_TRUE(scene->isStart());
    EXPECT_TRUE(registered.empty()) << "the fade comes first";
    advance(1100);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].first, "1");
    EXPECT_TRUE(registered[0].second.starts_with("z_empty_"));
    // The scene has given up its static instance by now; `scene` is the fixture's own reference to
    // it.
    EXPECT_FALSE(UIRegLogic::instance);
    advance(3000);
    EXPECT_EQ(registered.size(), 1u);
}

TEST_F(UIRegLogicTest, TheZoomCentresTheScreenOnTheTouchedHero) {
    settled();
    const auto ground = Util::findDisplayByName(scene->world(), "bg_mc");
    // The third name is wrapped in a string_view because a braced list in a range-for needs
    // elements of one type; a bare literal beside the two constants would not compile.
    for (const auto id : {kMage, kWarrior, std::string_view("lib:cike_cike")}) {
        SCOPED_TRACE(id);
        Input::tap(onScreen(id));
        ASSERT_EQ(scene->current(), hero(id));
        // Long enough for the zoom to end, but short of the second after which the hero would be
        // taken or refused.
        advance(900);
        const Value area = ground.as<ZClip>()->getCurrAreaById(Value(std::string(id)));
        // The area is given in the ground's own coordinates, so its middle (x + w/2, y + h/2) is
        // converted to the screen, where it must meet the middle of 1280 by 720.
        const Point centre = ground->localToGlobal({area["x"].toNumber() + area["w"].toNumber() / 2,
                                                    area["y"].toNumber() + area["h"].toNumber() / 2});
        EXPECT_NEAR(scene->world()->getCameraScale(), 3, 0.05);
        EXPECT_NEAR(centre.x, 640, 8);
        EXPECT_NEAR(centre.y, 360, 8);
        // Above the held hero's area, which fills the screen's height.
        Input::tap({640, 2});
        ASSERT_FALSE(scene->current());
        // Gives the camera time to go back, so that the next hero is touched from the wide view
        // again.
        advance(1500);
    }
}

TEST_F(UIRegLogicTest, ALockedHeroShowsItsTipAndTheCameraGoesBack) {
    settled();
    Input::tap(onScreen(kWarrior));
    advanceFrames(2);
    // The near edge of the mage's ground, which the zoom has not yet carried off the screen.
    const auto ground = Util::findDisplayByName(scene->world(), "bg_mc");
    Input::tap(ground->localToGlobal({1702, 1200}));
    EXPECT_EQ(scene->current(), hero(kMage));
    EXPECT_EQ(hero(kWarrior)->currLabel(), "放手");
    advance(400);
    advance(300);
    EXPECT_FALSE(scene->isStart()) << "the warrior's second was cancelled";
    // 400 + 300 + 400 = 1100 ms after the mage's touch: her second is over and the tip has come,
    // yet she is still held. After 1100 ms more she has been put down.
    advance(400);
    EXPECT_THAT(tips, ElementsAre("人物还未解锁,暂时还不能选用"));
    EXPECT_EQ(scene->current(), hero(kMage)) << "held a second longer";
    savePng(screenshot(), "character-choice-locked");
    advance(1100);
    EXPECT_FALSE(scene->current());
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(hero(kWarrior)->currLabel(), "待机");
}

TEST_F(UIRegLogicTest, TouchesCountOnlyOnceTheTitleHidesAndATouchBesidePutsTheHeroDown) {
    advance(2000);
    Input::tap({640, 500});
    EXPECT_FALSE(scene->current()) << "the title still shows";
    settled();

    Input::tap(onScreen(kWarrior));
    advance(300);
    Input::tap({640, 40});
    EXPECT_FALSE(scene->current());
    EXPECT_EQ(hero(kWarrior)->currLabel(), "放手");
    advance(2000);
    EXPECT_FALSE(scene->isStart());

    Input::tap(onScreen(kWarrior));
    advance(600);
    Input::tap(onScreen(kWarrior));
    // 600 + 450 = 1050 ms from the first touch but only 450 ms from the second, so the start shows
    // that the time runs from the first.
    advance(450);
    EXPECT_TRUE(scene->isStart()) << "touching the held hero again does not restart its second";
}

}  // namespace
}  // namespace quorin::test
