/*
 * Shows the sample's hut as a house and checks how ShowHomeLogic stands its NPCs, chooses the
 * default one and lets it talk. show() reads the stage and NPC records from ShowStageLogic and
 * places the clips; start() then offers the talk entries in Util::pluginObj and begins the bubble
 * talk. The event that turns the stage ends the house and takes the entries back. The fixture
 * loads the assets and fills the records beforehand, because show() depends on both.
 */
#include <gmock/gmock.h>

#include "game/world/ZHouse.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/ShowHomeLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/ZGameClip.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The hut of the sample as a house stage, with the old hunter at its first place and a record without a
/// model.
class ShowHomeTest : public EngineTest {
public:
    ShowHomeTest() : EngineTest(1280, 720) {
        useSampleContent();
        load("小屋", "stage");
        load("老猎人", "hperson");
        const auto stage = ShowStageLogic::getInstance();
        stage->stageObj = Value::record({{"model", "小屋"}, {"sceneID", "老猎人小屋"}});
        hunter = Value::record({{"id", "老猎人"}, {"model", "老猎人"}, {"x", position}});
        // The hunter's record is shared with the stage and not copied, so the clip that show()
        // stores in it under "d" can be seen through the fixture's own handle.
        stage->initShowNPC = Value::record({{"老猎人", hunter}, {"过客", Value::record({{"id", "过客"}})}});
    }

    // Waits for the asset's callback, and on a timeout names the asset that did not come.
    void load(std::string_view name, std::string_view folder) {
        bool isLoaded = false;
        ZAssetManager::load(name, folder, Function([&] { isLoaded = true; }));
        EXPECT_TRUE(advanceUntil([&] { return isLoaded; })) << name;
    }

    void showHouse() {
        // The place is written again at each showing, since a test may have changed it after the
        // constructor ran.
        hunter.set("x", position);
        ShowHomeLogic::getInstance()->show();
        EXPECT_TRUE(advanceUntil([&] { return hunter.opt("d").isPresent(); }));
    }

    std::string position = "位置1";
    Value hunter;
};

TEST_F(ShowHomeTest, StandsTheNpcsThatHaveAModelAndMakesTheFirstPlaceTheDefault) {
    showHouse();
    const auto house = ShowHomeLogic::instance->house;
    ASSERT_TRUE(house);
    EXPECT_EQ(house, ZHouse::instance);
    // Index 0 puts the house behind everything else on the root.
    EXPECT_EQ(root->getChildAt(0), house);
    const auto d = hunter["d"].as<ZGameClip>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "老猎人");
    // The clip points back to its record, as the record does to the clip.
    EXPECT_TRUE(d->obj.same(hunter));
    EXPECT_TRUE(d->touchable());
    EXPECT_EQ(house->defaultD, d);
    EXPECT_FALSE(ShowStageLogic::instance->initShowNPC["过客"].has("d"));
}

TEST_F(ShowHomeTest, OffersItsTalkEntriesOnlyWhileAHouseWithADefaultNpcRuns) {
    showHouse();
    ShowHomeLogic::instance->start();
    EXPECT_TRUE(Util::pluginObj["showAll"].isFunction());
    EXPECT_TRUE(Util::pluginObj["hiddenAll"].isFunction());

    // The turn drops the instance as well, so the next showHouse() begins with a new one.
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    EXPECT_FALSE(ShowHomeLogic::instance);
    EXPECT_FALSE(Util::pluginObj["showAll"].truthy());
    EXPECT_FALSE(Util::pluginObj["hiddenAll"].truthy());

    // Standing elsewhere, the hunter is no default NPC.
    position = "位置2";
    showHouse();
    ShowHomeLogic::instance->start();
    // start() has run here too, but without an NPC at the first place there is no default one, and
    // no entries are offered.
    EXPECT_FALSE(Util::pluginObj["showAll"].truthy());
}

TEST_F(ShowHomeTest, TheDefaultNpcTalksInHouseBubblesAndTheHouseComesBackToThem) {
    showHouse();
    ShowHomeLogic::instance->start();
    const auto talk = ShowTalkLogic::instance;
    ASSERT_TRUE(talk);
    EXPECT_EQ(talk->checkCon, std::string(ShowHomeLogic::kBubbleTalk));

    // Another talk ends: the house goes back to the bubbles.
    talk->talkFin();
    // The condition is set to another talk first, so that its return to the bubbles can only come
    // from the end event.
    talk->checkCon = "其它";
    talk->dispatchEventWith(ShowTalkLogic::EVENT_TALK_END);
    EXPECT_EQ(talk->checkCon, std::string(ShowHomeLogic::kBubbleTalk));
}

}  // namespace
}  // namespace quorin::test
