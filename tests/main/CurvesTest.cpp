/*
 * Pins the number curves of ZHitNumLogic at chosen levels, reaching them in three ways: through
 * the hooks in Util::pluginObj, by direct calls, and through the developer commands of DebugUDP,
 * whose answers are read from the log. The fixture's init() puts the hooks in place before each
 * test. Some results also depend on shared state, such as the player's level and experience table
 * in RoleInfo and the level cap in Util::staticObj, so a test sets these before it asks.
 */
#include <gmock/gmock.h>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "main/ZHitNumLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class CurvesTest : public EngineTest {
public:
    // `numbers` has its default initializer, so it exists by the time this body runs, although it
    // is declared further down.
    CurvesTest() { numbers->init(nullptr, Util::pluginObj); }

    /// The lines that a developer command answered with.
    std::vector<std::string> answers(Key command, std::string_view parameter) {
        // Emptied first, so that the lines returned come from this command and not from what ran
        // before.
        clearLog();
        DebugUDP::getInstance()->runCommend(command, parameter);
        return logLines();
    }

    const Ref<ZHitNumLogic> numbers = make<ZHitNumLogic>();
};

TEST_F(CurvesTest, EveryHookReachesThePlugin) {
    struct Call {
        Key key;
        Value expected;
    };
    const Call calls[] = {
        {"getLevelHP", 100}, {"getLVDEF", 2},         {"getLVHJ", 30},        {"getLVBJ", 0.15},
        {"getLVOutEXP", 1},  {"getEquipLVMoney", 11}, {"getLVOutMoney", 4.4}, {"getLVBuyMoney", 8},
    };
    for (const auto& [key, expected] : calls) EXPECT_EQ(Util::callPlugin(key, 1), expected) << key.view();

    EXPECT_EQ(Util::callPlugin("getLVOutEXP", 10), 16);
    EXPECT_EQ(Util::callPlugin("getLVFromFightData", json::parse(R"({"level": 7})")), 7);
    EXPECT_EQ(json::stringify(Util::callPlugin("getLVATK", 1)), R"({"max":5,"min":2.5})");
    EXPECT_EQ(Util::callPlugin("getSoulLevelInfo", nullptr)["lv"], 1);
    EXPECT_EQ(Util::callPlugin("formatUserLevelInfo").size(), 200);
    EXPECT_EQ(Util::callPlugin("getFightingCapacityByFightData", json::parse(R"({"capacity": 12})")), 12);
    EXPECT_DOUBLE_EQ(Util::callPlugin("formatFightData", json::parse(R"({"lv": 1})"))["maxHP"].toNumber(),
                     165);
    EXPECT_GT(Util::callPlugin("getFightingCapacity", json::parse(R"({"lv": 1})")).toNumber(), 0);
    for (const Key key : {"formatUserInfo", "underAttack", "modifyRoleHP"}) EXPECT_TRUE(Util::plugin(key));
    // The 8 hooks of the table, the 7 called one by one and the 3 just looked up. A hook added to
    // or dropped from the plugin changes this count.
    EXPECT_EQ(Util::pluginObj.size(), 18);

    const Value plugin(numbers);
    EXPECT_EQ(plugin["getName"]("en"), "灰谷之誓打击数值逻辑");
    EXPECT_EQ(plugin["getName"](nullptr), "灰谷之誓打击数值逻辑");
    EXPECT_EQ(plugin["getID"](), "ZHitNumPlugin");
    EXPECT_EQ(plugin["getVersion"](), "0.0.23");
    EXPECT_EQ(plugin["getInfo"]()["restart"], true);
}

TEST_F(CurvesTest, LevelsOneTenAndAHundred) {
    EXPECT_EQ(numbers->getLevelHP(1), 100);
    EXPECT_EQ(numbers->getLevelExp(1), 10);
    EXPECT_EQ(numbers->getLevelExp(1, true), 10);
    // With 0.15 at level 1, these values fit 0.15 a level.
    EXPECT_EQ(numbers->getLVBJ(100), 15);
    EXPECT_EQ(numbers->getLVBJ(200), 30);

    EXPECT_EQ(numbers->getOExp(10), 16);
    EXPECT_EQ(numbers->getEquipLVMoney(10), 279);
    EXPECT_DOUBLE_EQ(numbers->getLVOutMoney(10), 11.16);
    EXPECT_EQ(numbers->getLVBuyMoney(10), 22);
    EXPECT_EQ(numbers->getOExp(100), 168);
    EXPECT_EQ(numbers->getOExp(200), 336);

    // Level 0 is not raised to 1: health simply follows its line down, 300 * 0 - 200.
    EXPECT_EQ(numbers->getLevelHP(0), -200);
    EXPECT_EQ(numbers->getOExp(0), 0);
    EXPECT_EQ(numbers->getLVOutMoney(0), 1);
}

TEST_F(CurvesTest, HealthIsThreeHundredALevelSaveTwoLevelsAbove201) {
    for (int lv = 1; lv <= 399; ++lv) {
        // Both exceptions are part of the expected curve: level 202 has 60399 instead of 60400,
        // and level 204 has 60999 instead of 61000.
        const int off = lv == 202 || lv == 204 ? 1 : 0;
        ASSERT_EQ(numbers->getLevelHP(lv), 300 * lv - 200 - off) << lv;
    }
}

TEST_F(CurvesTest, TheLevelTableAsksMoreAboveAHundred) {
    // Monster output asked for first, and then again after the level table was built.
    const int before = numbers->getOExp(150);
    numbers->formatUserLevelInfo();
    EXPECT_EQ(numbers->getOExp(150), before);

    // With `true` the method leaves out the factor for high levels: 1 up to 100, 2 from 101 to
    // 200, 3 above.
    EXPECT_EQ(numbers->getLevelExp(100), numbers->getLevelExp(100, true));
    for (const int lv : {101, 150, 200})
        EXPECT_EQ(numbers->getLevelExp(lv), 2 * numbers->getLevelExp(lv, true));
    for (const int lv : {201, 300}) EXPECT_EQ(numbers->getLevelExp(lv), 3 * numbers->getLevelExp(lv, true));

    double sum = 0;
    for (int lv = 1; lv <= 10; ++lv) sum += numbers->getLevelExp(lv);
    EXPECT_EQ(numbers->getLvExp(10), sum);
    EXPECT_EQ(numbers->getLvExp(0), 0);
}

TEST_F(CurvesTest, TheLevelTableIsBuiltOnceUpToTheCap) {
    Util::staticObj.set("等级上限", 0);
    // A cap of 0 gives the full 200 levels. The table passed in is not used: its 5 for level 1
    // comes out as the curve's 10.
    const Value table = numbers->formatUserLevelInfo(json::parse(R"({"1": [{"exp": 5}]})"), 1);
    EXPECT_EQ(table.size(), 200);
    EXPECT_EQ(table["1"][0]["exp"], 10);
    EXPECT_EQ(table["200"][0]["exp"], numbers->getLevelExp(200));

    Util::staticObj.set("等级上限", 20);
    // The same object comes back, still built for the earlier cap, so a cap set after the first
    // call has no effect on the table.
    EXPECT_TRUE(numbers->formatUserLevelInfo().same(table));
}

TEST_F(CurvesTest, TheLevelOfARecord) {
    // A text with a sign counts from the player's level: "+3" gives 20 + 3 = 23 and "-5" gives 15.
    // Results below 1 and texts that are no number end at 1, fractions are cut off, and "lv" goes
    // before "level".
    RoleInfo::getInstance()->setDebugInfo(json::parse(R"({"level": 20})"));
    const std::pair<const char*, int> cases[] = {
        {R"({"lv": "+3"})", 23},
        {R"({"lv": "-5"})", 15},
        {R"({"lv": -25})", 1},
        {R"({"lv": "骑士"})", 1},
        {R"({"level": 7})", 7},
        {R"({"lv": 12.9})", 12},
        {R"({"lv": "8", "level": 3})", 8},
        {R"({})", 1},
        {R"({"info": {"exp": 3}})", 1},
    };
    for (const auto& [record, lv] : cases) EXPECT_EQ(numbers->getLV(json::parse(record)), lv) << record;

    // A partner's level comes from its experience, against the player's table.
    RoleInfo::getInstance()->receUserLevelInfo(json::parse(R"({"1": [{"exp": 10}], "2": [{"exp": 40}]})"));
    // 20 is past the 10 of level 1 and short of the 40 of level 2, hence level 2.
    EXPECT_EQ(numbers->getLV(json::parse(R"({"info": {"exp": 20}})")), 2);
    EXPECT_EQ(json::stringify(numbers->getSoulLevelInfo(json::parse(R"({"id": 1})"))), R"({"lv":1,"exp":0})");
}

TEST_F(CurvesTest, DeveloperCommandsListTheCurves) {
    const auto hp = answers("等级HP", "");
    // An empty parameter lists levels 1 to 100, each with its gain over the one before. Level 1 is
    // compared with 0 and not with the curve's -200 at level 0, so its gain is +100.
    ASSERT_EQ(hp.size(), 100u);
    EXPECT_THAT(std::vector(hp.begin(), hp.begin() + 2),
                ElementsAre("等级:1 HP:100 +100", "等级:2 HP:400 +300"));
    EXPECT_THAT(answers("等级HP", "3"), ElementsAre("等级:3 HP:700"));

    // The command adds up the levels: 10 for the first and 40 for the second. An empty or
    // unreadable level counts as 0.
    EXPECT_THAT(answers("等级经验", "2"), ElementsAre("经验:50"));
    EXPECT_THAT(answers("等级经验", ""), ElementsAre("经验:0"));
    EXPECT_THAT(answers("等级经验", "无"), ElementsAre("经验:0"));

    EXPECT_THAT(answers("等级攻击力", "1"), ElementsAre(R"(等级:1 ATK:{"max":5,"min":2.5})"));
    // The brackets hold two gains, of the maximum and of the minimum, and not a subtraction: 20 -
    // 5 = 15 and 10 - 2.5 = 7.5.
    EXPECT_EQ(answers("等级攻击力", "")[1], R"(等级:2 ATK:{"max":20,"min":10} +(15-7.5))");
    EXPECT_EQ(answers("等级防御力", "")[0], "等级:1 DEF:2 +2");
    EXPECT_THAT(answers("等级护甲", "2"), ElementsAre("等级:2 护甲:120"));
    EXPECT_THAT(answers("等级金币消耗", "10"), ElementsAre("等级:10 消耗金币:279"));
    EXPECT_EQ(answers("等级金币消耗", "").size(), 100u);

    // Without a world there is nobody to report on.
    EXPECT_THAT(answers("getpersonnum", ""), ElementsAre());
    EXPECT_EQ(DebugUDP::getInstance()->commends["等级HP"]["desc"], "获取等级对应的HP");
}

}  // namespace
}  // namespace quorin::test
