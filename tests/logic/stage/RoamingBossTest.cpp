/*
 * Checks the core library's roaming-boss functions against two candidate rows that the fixture
 * puts into a static list. One test follows a boss cycle from its draw to its end, and reads its
 * traces in the mission logic and in the saved objects. The other asks for the story condition and
 * watches a flag of the stage logic while a refresh runs.
 */
#include "StageTest.h"
#include "logic/mission/MissionLogic.h"
#include "plugins/CoreGameLib.h"
#include "tooles/store/SaveLogic.h"

namespace quorin::test {
namespace {

/// The roaming boss that world-map data names through the core library's functions.
class RoamingBossTest : public StageTest {
public:
    RoamingBossTest() {
        // Two candidates: the grey wolf, whose soul group is its row's own, and the imp, which has none.
        CoreGameLib::bossArrCatch = Value::list({
            Value::record({{"id", "m_greywolf"}, {"model", "狼人"}, {"gid", "b_wolf"}}),
            Value::record({{"id", "m_imp"}, {"model", "no_such_model"}}),
        });
    }
    // The list is static and outlives the test object, so it is emptied here or its rows would
    // reach the tests that run next.
    ~RoamingBossTest() override { CoreGameLib::bossArrCatch = Value::list(); }
};

TEST_F(RoamingBossTest, ACycleDrawsAnUnownedCandidateAndEndsOnceItsSoulIsOwned) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const Value candidates = CoreGameLib::getBossArr();
    ASSERT_EQ(candidates.size(), 1) << "a row without a soul group is never offered";
    EXPECT_EQ(candidates[0]["id"].str(), "m_greywolf");

    // A text is stored first, so that its absence after the draw shows that cycleBoss removed it.
    SaveLogic::getInstance()->saveObject("今天已出魂", "1");
    EXPECT_EQ(CoreGameLib::cycleBoss().str(), "id:m_greywolf");
    EXPECT_NE(MissionLogic::getInstance()->getMissionType("周期boss"), -2) << "the query begins a cycle";
    EXPECT_FALSE(SaveLogic::getInstance()->getObject("今天已出魂").isText());
    EXPECT_EQ(SaveLogic::getInstance()->getObject("周期bossID").str(), "m_greywolf");
    EXPECT_TRUE(CoreGameLib::cycleBossCheck());

    // The wolf was the one candidate on offer, so owning b_wolf leaves nothing to draw.
    role->addSoul("b_wolf", Value::record({{"exp", 0}, {"status", 1}}));
    EXPECT_TRUE(CoreGameLib::cycleBoss().isNull());
    EXPECT_TRUE(CoreGameLib::cycleBossHead().isNull());
    EXPECT_FALSE(CoreGameLib::cycleBossCheck());
}

TEST_F(RoamingBossTest, TheStoryConditionAndTheStageRefreshServeTheirCallers) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    EXPECT_TRUE(CoreGameLib::checkIsStorying());
    bool wasFlushing = false;
    const auto stages = ShowCurrScriptLogic::getInstance();
    // The flag is down again when turnStageAction returns, so it has to be sampled inside the
    // event.
    stages->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                             Function([&] { wasFlushing = stages->isFlush; }));
    CoreGameLib::turnStageAction();
    EXPECT_TRUE(wasFlushing);
    EXPECT_FALSE(stages->isFlush);
}

}  // namespace
}  // namespace quorin::test
