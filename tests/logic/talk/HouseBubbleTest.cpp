/*
 * Shows two lines in the ZHomeTalk bubble beside a character in a house, and checks its layout,
 * its height limit and its closing. The fixture loads both assets, fills in the stage's records
 * and then shows the home, which takes its character from those records.
 */
#include <gmock/gmock.h>

#include "logic/stage/ShowStageLogic.h"
#include "logic/story/ShowHomeLogic.h"
#include "movie/ZGameClip.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"
#include "ui/ZHomeTalk.h"

namespace quorin::test {
namespace {

/// The sample's hut with the old hunter standing in it.
class HouseBubbleTest : public EngineTest {
public:
    HouseBubbleTest() : EngineTest(1280, 720) {
        useSampleContent();
        load("小屋", "stage");
        load("老猎人", "hperson");
        const auto stage = ShowStageLogic::getInstance();
        stage->stageObj = Value::record({{"model", "小屋"}, {"sceneID", "老猎人小屋"}});
        hunter = Value::record({{"id", "老猎人"}, {"model", "老猎人"}, {"x", "位置1"}});
        stage->initShowNPC = Value::record({{"老猎人", hunter}});
        ShowHomeLogic::getInstance()->show();
        // `hunter` shares its data with the record handed to the stage, so the clip set there as
        // "d" shows up here. The tests need that clip as the speaker.
        EXPECT_TRUE(advanceUntil([&] { return hunter.opt("d").isPresent(); }));
    }

    void load(std::string_view name, std::string_view folder) {
        bool isLoaded = false;
        ZAssetManager::load(name, folder, Function([&] { isLoaded = true; }));
        EXPECT_TRUE(advanceUntil([&] { return isLoaded; })) << name;
    }

    Value hunter;
};

TEST_F(HouseBubbleTest, PopsUpByTheSpeakerNoHigherThanItsLimitAndASecondLineFollowsWithoutThePop) {
    const auto bubble = ZHomeTalk::getInstance();
    int laidOut = 0;
    bubble->addEventListener(ZHomeTalk::EVENT_INIT, [&] { ++laidOut; });
    const auto d = hunter["d"].as<ZGameClip>();
    bubble->show(d, "老猎人", "进来坐吧，外头风大。");
    advance(800);
    EXPECT_EQ(laidOut, 1);
    EXPECT_TRUE(bubble->isShowing);
    // y grows downwards, so a least y is a limit on how high the bubble may rise.
    EXPECT_GE(bubble->y(), 630 * Util::powerScale);
    savePng(screenshot(), "house-bubble");

    bubble->show(d, "老猎人", "灰谷的事，你听说了吗？", true, Value::record({{"x", 40}, {"y", 0}}));
    // The first line was given 800 ms; the second must be laid out after 100, in the bubble
    // already open.
    advance(100);
    EXPECT_EQ(laidOut, 2);
    ASSERT_TRUE(ZHomeTalk::instance);
    bubble->close();
    advance(800);
    EXPECT_FALSE(ZHomeTalk::instance);
}

}  // namespace
}  // namespace quorin::test
