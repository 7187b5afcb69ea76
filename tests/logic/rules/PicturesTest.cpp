/*
 * Checks what the icon and weather calls leave on the display list. Small generated libraries of
 * one picture each, and a monster table with one row, stand behind the names that are looked up.
 * Loading takes game time, so the clock is advanced before a loaded picture is inspected. One icon
 * clip is reused from call to call, while the weather sits in a shared variable that the next call
 * replaces.
 */
#include "game/role/RoleInfo.h"
#include "game/ui/DisplayLoading.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/UIState.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/UITest.h"

namespace quorin {
namespace {

using namespace GameUtil;

class PicturesTest : public test::UITest {
protected:
    /// Loads a library whose root shows one plain picture.
    static void providePicture(std::string_view name, std::string_view dir) {
        test::provideLibrary(
            name, dir,
            test::ClipLibrary().picture("plate", 100, 50).clip("root", still({placed("plate", "")})));
    }
};

TEST_F(PicturesTest, AnIconFrameShowsQualityCountAndPicture) {
    providePicture("maskloading", "ui");
    providePicture("钻", "prop");
    providePicture("头像_wolf", "head");
    test::provideTable("guaiwuNPCbiao",
                       json::parse(R"({"怪物表":{"wolf":[{"model":"wolf","quality":"1"}]}})"));
    // The area "ico" is 40 wide at x 5, so the picture of width 100 must come out scaled by 0.4.
    library.clip("frame", still({test::keyframe("plate"), placed("dot", "q_1"), placed("dot", "q_5")}))
        .clip("root", still({placed("frame", "品质"), placed("dot", "魂石"), textAt("num_txt", 0, 0, 50)})
                          .at("areaObject", 0, json::parse(R"([{"id":"ico","x":5,"y":6,"w":40,"h":40}])")));
    const auto icon = make<ZClip>(library);
    Util::root()->addChild(icon);
    const auto isShown = [&](std::string_view path) { return needChild(icon, path)->visible(); };

    formatPropIco(icon, "钻", 3);
    advance(500);
    EXPECT_TRUE(isShown("品质/q_5") && !isShown("品质/q_1") && !isShown("魂石"));
    EXPECT_TRUE(needChild<Sprite>(icon, "品质")->children().at(0)->visible());
    EXPECT_EQ(Value(needChild(icon, "num_txt"))["text"], "3");
    const auto diamond = needChild<DisplayLoading>(icon, "ico");
    ASSERT_TRUE(diamond->sd);
    EXPECT_EQ(icon->children().at(1), diamond);
    EXPECT_NEAR(diamond->sd->getBounds(icon).x, 5, 1);
    EXPECT_NEAR(diamond->sd->getBounds(icon).width, 40, 1);

    // No prop or monster has this name, and the icon keeps the record of the one before.
    formatPropIco(icon, "nothing");
    EXPECT_EQ(icon->obj["model"], "钻");

    // The wolf's row gives quality 1, so the frames swap. A new loader takes the name "ico", and
    // the old one has to be disposed of.
    formatPropIco(icon, "wolf");
    advance(500);
    EXPECT_TRUE(isShown("品质/q_1") && !isShown("品质/q_5") && isShown("魂石"));
    EXPECT_EQ(icon->obj["srcObj"]["model"], "钻");
    EXPECT_TRUE(diamond->isDisposed());
    EXPECT_TRUE(needChild<DisplayLoading>(icon, "ico")->sd);
}

TEST_F(PicturesTest, WeatherCoversTheStageInPlaceOfTheOneBefore) {
    providePicture("weather_雨", "effect");
    providePicture("weather_雪", "effect");
    playWeather("雨");
    advance(100);
    // A reference of its own keeps the rain reachable once the shared variable holds the snow.
    const auto rain = weather;
    ASSERT_TRUE(rain);

    playWeather("雪");
    advance(100);
    EXPECT_TRUE(rain->isDisposed() && !rain->parent());
    EXPECT_EQ(Util::root()->children().back(), weather);
    EXPECT_NEAR(weather->getBounds(nullptr).width, Util::stageW, 1);
    EXPECT_NEAR(weather->getBounds(nullptr).height, Util::stageH, 1);
}

}  // namespace
}  // namespace quorin
