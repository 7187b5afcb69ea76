#include <gmock/gmock.h>

#include "game/plugin/story/manager/StoryManager.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

/// Stories played on the sample world map, where rows move the hero's icon.
class StoryMapRowsTest : public EngineTest {
public:
    StoryMapRowsTest() : EngineTest(1280, 720) {
        useSampleContent();
        for (const auto& [name, folder] : {std::pair{"大地图", "maps"}, {"UIMap", "ui"}}) {
            bool loaded = false;
            ZAssetManager::load(name, folder, [&](const Value& lib) { loaded = lib.isPresent(); });
            EXPECT_TRUE(advanceUntil([&] { return loaded; })) << name;
        }
        ShowStageLogic::getInstance()->stageObj = Value::record({{"model", "大地图"}, {"uiType", "3"}});
        ShowStageLogic::instance->initShowNPC = Value::list();
        map = ShowMapLogic::getInstance();
        map->showMap();
        map->startMap();
    }

    Ref<StoryManager> play(std::string_view rows) {
        finished = false;
        const auto manager = make<StoryManager>(json::parse(rows));
        manager->init();
        manager->start(Function([this] { finished = true; }));
        return manager;
    }

    /// A row that moves the hero's icon to (x, y) and waits for its end, then a pause that ends the story.
    std::string moveRow(double x, double y, std::string_view params = "") {
        return fmt::format(R"([{{"name": "this", "x": {}, "y": {}, "delay": "完成", "params": "{}"}},
                               {{"delay": "100"}}])",
                           x, y, params);
    }

    Ref<ShowMapLogic> map;
    bool finished = false;
};

TEST_F(StoryMapRowsTest, ATeleportGoesOnAtOnce) {
    const double x = map->userIco->x() + 60;
    const double y = map->userIco->y();
    play(moveRow(x, y, "瞬移"));
    EXPECT_DOUBLE_EQ(map->userIco->x(), x);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 500));
}

TEST_F(StoryMapRowsTest, AWalkWithAWayHoldsTheStoryUntilTheIconArrives) {
    // A few cells down and to the right, over open ground.
    const double x = map->userIco->x() + 150;
    const double y = map->userIco->y() + 150;
    play(moveRow(x, y));
    advance(150);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 20'000));
    EXPECT_NEAR(map->userIco->x(), x, 30);
    EXPECT_NEAR(map->userIco->y(), y, 30);
}

TEST_F(StoryMapRowsTest, AWalkThatFindsNoWayGoesOnAtOnce) {
    // On the shore, facing the sea: the very first step is blocked, so not even the way to the water's edge
    // leads anywhere.
    map->userIco->setX(240);
    map->userIco->setY(1170);
    const double x = map->userIco->x();
    play(moveRow(240, 1300));
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 500));
    EXPECT_DOUBLE_EQ(map->userIco->x(), x);
}

TEST_F(StoryMapRowsTest, ACameraJumpWithDoneGoesOnAtOnce) {
    const double x = map->userIco->x() + 200;
    const double y = map->userIco->y();
    play(fmt::format(R"([{{"type": "场景", "x": {}, "y": {}, "delay": "完成"}}, {{"delay": "100"}}])", x, y));
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 500));
}

}  // namespace
}  // namespace quorin::test
