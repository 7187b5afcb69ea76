/*
 * Drives the real stage switcher with scene and war ids and checks which rows of the sample's map
 * table each request ends in. A switch closes the running stage at once, reads the table after a
 * delay, builds the new stage and ends with a start event that carries the UI type. The fixture
 * counts teardowns and collects these start events, so a test can tell a refused, held or replaced
 * switch from a finished one. Tests that look into the middle of a switch call parse() and step
 * the clock themselves, while enter() waits for one more start event.
 */
#include "StageTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "logic/rules/StageHooks.h"
#include "tooles/store/SaveLogic.h"
#include "ui/ZLoading.h"

namespace quorin::test {
namespace {

using SwitcherTest = StageTest;

TEST_F(SwitcherTest, TheFirstSwitchBuildsTheTownWithItsHeroAndSavesWhereTheRoleIs) {
    switcher->parse(std::string("无明之城"), {}, true, true);
    EXPECT_TRUE(ZLoading::instance) << "the loading overlay comes at once";
    advance(50);
    EXPECT_FALSE(stage()) << "the map table is read 100 ms later";
    ASSERT_TRUE(advanceUntil([&] { return !starts.empty(); }, 20'000));

    EXPECT_EQ(teardowns, 0) << "nothing to tear down at the first switch";
    EXPECT_THAT(starts, testing::ElementsAre("1"));
    // The UI type reaches three places, the start event, the stage and Util, and they have to
    // agree.
    EXPECT_EQ(stage()->uiType, "1");
    EXPECT_EQ(Util::uiType, "1");
    EXPECT_EQ(stage()->stageObj["name"], "无明之城");
    ASSERT_TRUE(ZWorld::instance);
    EXPECT_EQ(stage()->zw, ZWorld::instance);
    ASSERT_TRUE(stage()->user);
    EXPECT_EQ(stage()->user->name, "user");
    EXPECT_EQ(role->user(), stage()->user);
    EXPECT_TRUE(switcher->isEffectFin);
    // The record of the place may trail the start event, so the clock runs on before it is read
    // back.
    advance(200);
    EXPECT_EQ(SaveLogic::getInstance()->readFromSql("json_currGameStageInfo")["sceneID"], "无明之城");
}

// Only the war id is given each time. 灰谷林 is a war, so its scene is looked up and both ids are
// filled in. 无明之城 is no war, so it is taken as a scene id and sceneID stays absent. One teardown
// for two entries shows that this second attempt does not close the stage again.
TEST_F(SwitcherTest, AWarIsFoundThroughItsSceneAndASceneIdGivenAsAWarIdWithoutASecondTeardown) {
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    EXPECT_EQ(stage()->parseObj["sceneID"], "灰谷林");
    EXPECT_EQ(stage()->parseObj["warID"], "灰谷林");
    EXPECT_EQ(stage()->stageObj["model"], "灰谷战场") << "the war row is laid over the scene row";
    // Where both rows have a field the war's value wins, so the plain scene row stays reachable
    // under sceneObj.
    EXPECT_EQ(stage()->stageObj["sceneObj"]["name"], "灰谷林");

    ASSERT_TRUE(enter({}, std::string("无明之城")));
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(stage()->parseObj["warID"], "无明之城") << "a scene without wars is entered under its own id";
    EXPECT_TRUE(stage()->parseObj["sceneID"].isAbsent());
    // The stage just left is kept as the parent of the new one.
    EXPECT_EQ(stage()->parentStageObj["warID"], "灰谷林");
}

// An unknown id and no id at all end in the same war. The missing id appears as "null" in the
// logged message.
TEST_F(SwitcherTest, WhatTheTableDoesNotKnowGoesToTheFallbackWar) {
    ASSERT_TRUE(enter({}, std::string("无人之境")));
    EXPECT_TRUE(takeError("没有找到场景:无人之境"));
    EXPECT_EQ(stage()->parseObj["warID"], "无明之城");

    ASSERT_TRUE(enter({}, {}));
    EXPECT_TRUE(takeError("没有找到场景:null"));
    EXPECT_EQ(stage()->parseObj["warID"], "无明之城");
}

// The second request comes 50 ms after the first, inside its 100 ms delay, and replaces it. Each
// request closes the stage when it is made, hence two teardowns but only one further start.
TEST_F(SwitcherTest, TwoRequestsWithinTheDelayTearDownTwiceAndEnterOnlyTheSecond) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    switcher->parse({}, std::string("灰谷林"));
    advance(50);
    switcher->parse({}, std::string("幽洞"));
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    // The extra two seconds give the replaced request time to show up as a third start, if it were
    // still pending.
    advance(2000);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(teardowns, 2);
    EXPECT_EQ(stage()->parseObj["warID"], "幽洞");
}

TEST_F(SwitcherTest, AVetoKeepsTheSceneAndAnInterceptorHoldsTheSwitchWithBothIds) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    bool isVetoing = true;
    // A check listener that returns true refuses the switch before the teardown, and nothing of
    // the request is kept.
    GameUtil::addTurnStageCheckListener([&] { return isVetoing; });
    switcher->parse({}, std::string("灰谷林"));
    advance(1000);
    EXPECT_EQ(teardowns, 0);
    isVetoing = false;

    int asked = 0;
    bool isHolding = true;
    // Returning true here holds the switch instead of refusing it: its ids are parked in
    // outingSceneID and outingWarID for whoever lets it go on later.
    const Function interceptor([&] {
        ++asked;
        return isHolding;
    });
    GameUtil::addTurnStageListener(interceptor);
    // The map's enter button switches by scene id alone.
    switcher->parse(std::string("幽洞"), {});
    EXPECT_EQ(switcher->outingSceneID, "幽洞");
    EXPECT_FALSE(switcher->outingWarID);
    switcher->parse(std::string("幽洞"), {});
    EXPECT_EQ(asked, 1) << "the held switch is not asked for twice";
    advance(1000);
    EXPECT_EQ(teardowns, 0);

    // The holder lets go and repeats the switch with both of its ids.
    isHolding = false;
    // The exchange reads and empties the parked ids in one step, so none are left over when
    // parse() runs again.
    const MaybeText sceneID = std::exchange(switcher->outingSceneID, {});
    const MaybeText warID = std::exchange(switcher->outingWarID, {});
    GameUtil::removeTurnStageListener(interceptor);
    switcher->parse(sceneID, warID);
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    EXPECT_EQ(stage()->parseObj["warID"], "幽洞");
}

// The scene id outweighs the war id: 灰谷林 exists, but not among the wars of 幽洞, so the first war of
// that scene is entered and the mismatch is logged.
TEST_F(SwitcherTest, AWarThatIsNotInItsScenesListEntersTheScenesFirstWar) {
    ASSERT_TRUE(enter(std::string("幽洞"), std::string("灰谷林")));
    EXPECT_TRUE(takeError("未找到默认ID:灰谷林的场景，强制使用第一条战场数据当初始场景。"));
    EXPECT_EQ(stage()->parseObj["warID"], "幽洞");
}

TEST_F(SwitcherTest, AStoredDeathTurnsAnySwitchIntoTheRevive) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    SaveLogic::getInstance()->saveObject("isDie", true);
    switcher->parse({}, std::string("灰谷林"));
    // Nothing has advanced the clock since parse(), so the stored death is noticed and cleared
    // within the call itself, before the delay. The war asked for is dropped.
    EXPECT_TRUE(switcher->isSaveStageInfo);
    EXPECT_FALSE(SaveLogic::getInstance()->getObject("isDie").truthy());
    // The revive wakes the hero by the town's chapel.
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    EXPECT_EQ(stage()->parseObj["warID"], "教堂ico");
    EXPECT_EQ(stage()->stageObj["name"], "无明之城");
    EXPECT_EQ(switcher->getFightObj("user_hp"), 1);
}

// A single argument is a war id, and two with a comma between them are scene and war. Blank parts
// count as missing, and with both missing no switch begins.
TEST_F(SwitcherTest, TheConsoleSwitchesByWarOrBySceneAndWar) {
    DebugUDP::getInstance()->runCommend("turnstage", " , ");
    advance(1000);
    EXPECT_TRUE(starts.empty()) << "both ids blank";
    DebugUDP::getInstance()->runCommend("turnstage", "灰谷林");
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 1; }, 20'000));
    EXPECT_EQ(stage()->parseObj["warID"], "灰谷林");
    DebugUDP::getInstance()->runCommend("turnstage", "幽洞,幽洞");
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    EXPECT_EQ(stage()->parseObj["sceneID"], "幽洞");
}

}  // namespace
}  // namespace quorin::test
