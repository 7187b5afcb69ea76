/*
 * Runs the Util helpers for parameter text, key completion, amounts, stars, chances and rows on
 * small inputs and compares exact results. The tests are independent, but several helpers write to
 * what they are given or remember earlier calls, and the tests check that too.
 */
#include "tooles/util/GameData.h"

#include "runtime/codec/Json.h"
#include "support/GameTest.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using GameDataTest = test::GameTest;

// The first entry of a key wins, even without a value: "a;a:2" keeps null. The first colon past
// the start splits, so ":x" is all key, and only keys are trimmed.
TEST_F(GameDataTest, ParsesParameterStrings) {
    const std::pair<Value, const char*> cases[] = {
        {nullptr, "null"},
        {"", R"({"":null})"},
        {"a:1;a:2;", R"({"a":"1","":null})"},
        {"a;a:2", R"({"a":null})"},
        {" t : 12:30 ;:x", R"({"t":" 12:30 ",":x":null})"},
        {" 配置:abc", R"({"配置":"abc"})"},
    };
    for (const auto& [text, parsed] : cases) EXPECT_EQ(json::stringify(Util::formatParams(text)), parsed);
    EXPECT_EQ(Util::formatParams("a;b:2", ",")["a;b"].str(), "2");
}

// Repeating one prefix steps through its matches and wraps round, so the helper keeps its place
// between calls.
TEST_F(GameDataTest, CompletesKeysInTurn) {
    const Value globals = json::parse(R"({"ab":1,"b":2,"ac":3})");
    for (const char* key : {"ab", "ac", "ab"}) EXPECT_EQ(Util::checkParameterObj(globals, " a"), key);
    EXPECT_FALSE(Util::checkParameterObj(globals, "z"));
}

// The amount is shared by three and the rest comes last: 1000 gives 333 three times, each as 300,
// 30 and 3, then 1.
TEST_F(GameDataTest, SplitsAmountsIntoPortions) {
    const std::pair<int, std::vector<int>> cases[] = {{0, {0}},
                                                      {2, {2}},
                                                      {5, {1, 1, 1, 2}},
                                                      {30, {10, 10, 10}},
                                                      {60, {10, 10, 10, 10, 10, 10}},
                                                      {1000, {300, 30, 3, 300, 30, 3, 300, 30, 3, 1}}};
    for (const auto& [amount, portions] : cases) EXPECT_EQ(Util::numberToArr(amount), portions);
}

TEST_F(GameDataTest, StarsAddUpTheirCosts) {
    // Costs of 10 to 50 add up to 10, 30, 60, 100 and 150, so 149 pieces still make four stars.
    for (int star = 1; star <= 5; ++star) Util::staticObj.set(fmt::format("星级{}", star), toText(star * 10));
    for (const auto& [pieces, stars] : {std::pair{9, 0}, {10, 1}, {30, 2}, {149, 4}, {150, 5}}) {
        EXPECT_EQ(Util::getStarByNum(pieces), stars);
    }
}

TEST_F(GameDataTest, NamesJobsAndLargeNumbers) {
    EXPECT_EQ(Util::getJobName("1_2"), "战士");
    EXPECT_EQ(Util::getJobName("12"), "12");
    EXPECT_EQ(Util::formatShowNum(100000), "100000");
    // 10.9999 is cut to 10, not rounded up.
    EXPECT_EQ(Util::formatShowNum(109999), "10万");
}

TEST_F(GameDataTest, MeasuresAndRemembersAStature) {
    const Value clip = json::parse(
        R"({"screenH":600,"areaObject":{"0":[{"areaType":3,"h":1},{"areaType":3,"h":300},{"areaType":1,"h":2}]}})");
    EXPECT_EQ(Util::getPersonHeight(clip), 300);
    // The result is written into the clip itself.
    EXPECT_EQ(clip["property"]["personCM"].toNumber(), 300);
    EXPECT_EQ(Util::getPersonHeight(Value::record()), 0);
}

TEST_F(GameDataTest, ReadsChancesAsPercentagesOrFractions) {
    const std::pair<const char*, int> cases[] = {{"50%", 50}, {"0.3", 30}, {"1", 100},
                                                 {"2", 2},    {"0.5%", 0}, {"abc", 0}};
    for (const auto& [chance, percent] : cases) {
        int hits = 0;
        for (int i = 0; i < 10'000; ++i) hits += Util::getChance(chance);
        // 0 and 100 percent must be exact; 150 is three standard deviations at 50%.
        EXPECT_NEAR(hits, percent * 100, percent % 100 == 0 ? 0 : 150) << chance;
    }
}

TEST_F(GameDataTest, KeepsOneRowOfTheRandomGroup) {
    const Value rows = json::parse(R"([{"rand":1},{"id":"fixed"},{"rand":"1"},{"rand":1}])");
    Util::checkTalkRand(rows);
    EXPECT_EQ(rows.size(), 2);
    // The fixed row's index depends on which random row survived.
    EXPECT_TRUE(rows[0]["id"] == "fixed" || rows[1]["id"] == "fixed");
}

}  // namespace
}  // namespace quorin
