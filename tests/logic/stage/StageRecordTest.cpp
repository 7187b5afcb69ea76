/*
 * Checks the records that decide which stage comes next and what goes with the player into it. The
 * first tests feed tables of war rows to static functions that rework them in place, and look up
 * scenes in the map table. The others change the switcher's current stage record, which holds the
 * carried fight values and the stage's followers, and read back the record, the fight data filled
 * from it, the saved copy or the stage that started.
 */
#include "StageTest.h"
#include "game/actor/ZGameSprite.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using StageRecordTest = StageTest;

// Joins each row's name and group into one text, so that a single comparison covers the order, the
// grouping and the rows left out. A row without a group shows its name alone.
std::string groups(const Value& rows) {
    std::string text;
    for (const Value& row : rows.items()) text += row["name"].str() + row["group"].str() + " ";
    return text;
}

TEST_F(StageRecordTest, WarRowsAreNumberedOneRowLateByTheirNamesAndGroupedInOrderOfFirstAppearance) {
    struct Case {
        const char* rows;
        const char* expected;
    };
    // For A A B B C the counter starts at 0. The first B still gets 0 and raises it to 1, the
    // second B gets 1, and C gets 1 before raising it to 2. Hence A0 A0 B0 B1 C1.
    for (const Case& c : {
             // The counter rises after the row whose name changes.
             Case{R"([{"name":"A"},{"name":"A"},{"name":"B"},{"name":"B"},{"name":"C"}])", "A0 A0 B0 B1 C1 "},
             Case{R"([{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D"}])", "A0 B0 C1 D2 "},
             // Designer groups stay, and blocks come in the order of their group's first row.
             Case{R"([{"name":"x","group":"2"},{"name":"y","group":"1"},{"name":"z","group":"2"}])",
                  "x2 z2 y1 "},
             Case{R"([{"name":"a","group":0},{"name":"b","group":1},{"name":"c","group":"0"},
                      {"name":"d","group":2},{"name":"e","group":"1"}])",
                  "a0 c0 b1 e1 d2 "},
         }) {
        const Value rows = json::parse(c.rows);
        ShowCurrScriptLogic::formatWarArr(rows, false);
        EXPECT_EQ(groups(rows), c.expected) << c.rows;
    }
}

TEST_F(StageRecordTest, AHoldingConditionalRowReplacesItsWarAndFailingOrNamelessRowsGo) {
    const Value rows =
        json::parse(R"([{"warid": "1", "name": "plain"}, {"warid": "1", "name": "held", "con": "不和谐"},
                                      {"warid": "2", "name": "failed", "con": "和谐"}, {"name": "nameless"}])");
    // War 1 has a plain row and a row whose condition holds, and the latter takes its place. War 2
    // has only a failing row, so it disappears altogether. The list itself is changed.
    ShowCurrScriptLogic::checkWarCon(rows);
    EXPECT_EQ(groups(rows), "held ");
}

TEST_F(StageRecordTest, ValuesCarriedBetweenStagesNeedARecordAndASaveOnlyWhenAsked) {
    switcher->currGameStageInfo = nullptr;
    switcher->setFightObj("user_hp", 50);
    EXPECT_TRUE(switcher->getFightObj("user_hp").isNull()) << "no record, nothing kept";

    // The record has no fightObj yet: reading gives null, and the first value set creates it.
    switcher->currGameStageInfo = Value::record({{"warID", "灰谷林"}});
    EXPECT_TRUE(switcher->getFightObj("user_hp").isNull()) << "before any fight";
    switcher->setFightObj("user_hp", 50);
    EXPECT_EQ(switcher->getFightObj("user_hp"), 50);
    // Setting null removes the key instead of storing a null under it.
    switcher->setFightObj("user_hp", nullptr);
    EXPECT_FALSE(switcher->currGameStageInfo["fightObj"].has("user_hp"));

    // The third argument asks for a save, which is not written at once: the store is still empty
    // after 50 and filled by 150. Reading from the database keeps the value in memory from hiding
    // that.
    switcher->setFightObj("batiDisableNum", 2, true);
    advance(50);
    EXPECT_TRUE(SaveLogic::getInstance()->readFromSql("json_currGameStageInfo").isAbsent());
    advance(100);
    EXPECT_EQ(SaveLogic::getInstance()->readFromSql("json_currGameStageInfo")["fightObj"]["batiDisableNum"],
              2);
}

TEST_F(StageRecordTest, TheMapTableFindsTheSceneOfAnIdOrOfItsWar) {
    EXPECT_EQ(ShowCurrScriptLogic::getSceneObjByWarID(std::string("无明之城"))["model"], "灰谷镇");
    EXPECT_EQ(ShowCurrScriptLogic::getSceneObjByWarID(std::string("灰谷林"))["name"], "灰谷林");
    EXPECT_TRUE(ShowCurrScriptLogic::getSceneObjByWarID(std::string("无人之境")).isNull());
    EXPECT_EQ(ShowCurrScriptLogic::waridToSceneid(std::string("幽洞")), "幽洞");
    EXPECT_TRUE(ShowCurrScriptLogic::waridToSceneid(std::string("无明之城")).isNull())
        << "a scene, not a war";
}

TEST_F(StageRecordTest, AStageFollowerJoinsOnceByNameAndLeavesAsThatVeryRecord) {
    std::vector<std::string> heard;
    switcher->addEventListener(RoleInfo::EVENT_ADD_FOLLOWER, [&] { heard.push_back("add"); });
    switcher->addEventListener(RoleInfo::EVENT_REMOVE_FOLLOWER, [&] { heard.push_back("remove"); });
    const Value first = Value::record({{"name", "小灰"}, {"model", "狼人"}});
    switcher->addWarFollower(first);
    // Only the name decides what counts as a repeat; this record lacks the model and is still
    // refused.
    switcher->addWarFollower(Value::record({{"name", "小灰"}}));
    EXPECT_EQ(logged("重复加载随从:小灰"), 1);
    EXPECT_EQ(switcher->currGameStageInfo["farr"].size(), 1);

    switcher->removeWarFollower(Value::record({{"name", "小灰"}}));
    EXPECT_EQ(switcher->currGameStageInfo["farr"].size(), 1) << "an equal record is not that record";
    switcher->removeWarFollower(first);
    EXPECT_EQ(switcher->currGameStageInfo["farr"].size(), 0);
    // One event of each kind shows that neither the refused follower nor the removal that matched
    // nothing was announced.
    EXPECT_THAT(heard, testing::ElementsAre("add", "remove"));
}

TEST_F(StageRecordTest, TheFightDataOfThePlayersSideTakesTheCarriedValues) {
    switcher->currGameStageInfo =
        Value::record({{"fightObj", Value::record({{"user_hp", 40}, {"user_power", 0.5}})}});
    const Value hero = Value::record({{"roleId", 7}, {"bufferCatch", Value::record()}});
    switcher->formatFightData(hero);
    EXPECT_EQ(hero["hp"], 40);
    EXPECT_EQ(hero["powerBL"], 0.5);
    EXPECT_FALSE(hero.has("bufferCatch"));

    // The hero's record still holds 40 from the step before, so the 0 shows that his health is
    // overwritten even when nothing is carried.
    switcher->currGameStageInfo = Value::record();
    switcher->formatFightData(hero);
    EXPECT_EQ(hero["hp"], 0) << "nothing carried: the combat numbers take it for full health";

    // The foe belongs to group 2, and its own health is left as it is.
    const Value foe = Value::record({{"group", "2"}, {"hp", 300}});
    switcher->formatFightData(foe);
    EXPECT_EQ(foe["hp"], 300);
}

TEST_F(StageRecordTest, ARecordWithoutIdsBelongsToANewRoleWhoseFirstSwitchIsSaved) {
    switcher->setCurrGameStageInfo(Value::record());
    ASSERT_TRUE(advanceUntil([&] { return !starts.empty(); }, 20'000));
    EXPECT_EQ(stage()->parseObj["warID"], "无明之城") << "the first scene of the job";
    EXPECT_EQ(switcher->currGameStageInfo["warID"], "无明之城");

    // A stored record with lower-case ids comes back there.
    switcher->setCurrGameStageInfo(Value::record({{"warid", "灰谷林"}, {"sceneid", "灰谷林"}}));
    // The first start is still in the list, so the wait has to be for a second entry; testing for
    // a non-empty list would end at once.
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    EXPECT_EQ(stage()->parseObj["warID"], "灰谷林");
}

}  // namespace
}  // namespace quorin::test
