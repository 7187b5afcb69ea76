/*
 * Checks how drop lists, soul stones and monster placeholders turn into rows. Each test writes
 * small JSON tables among the updated files and then asks `Util`, which reads them through the
 * hook set in the fixture. Conditions, level money, the role and the saved choices are supplied by
 * the tests that need them.
 */
#include "tooles/util/Drops.h"

#include <map>

#include "game/role/RoleInfo.h"
#include "logic/storage/AirLoadFile.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

class DropsTest : public test::EngineTest {
protected:
    DropsTest() {
        Util::getFileByteArray = AirLoadFile::getFileByteArray;
        // Some numbers are written as text on purpose of the lookups below: "2" has to match the
        // quality 2. "pack" has two rows, so that an index can tell them apart.
        writeCacheFile(Util::tablePath("guaiwuNPCbiao.jobj"), R"({"怪物表": {
            "b_hero": [{"model": "1", "quality": 5, "type": 1}],
            "b_wolf": [{"model": "wolf", "quality": "2", "type": "2"}],
            "b_boss": [{"model": "boss", "quality": 2, "type": 3}],
            "pack": [{"model": "rat"}, {"model": "bat"}]}})");
    }

    static void writeList(const std::string& name, std::string_view rows) {
        writeCacheFile(Util::tablePath("wpdlb/" + name + ".jobj"), rows);
    }
    // Puts a space after each value, so one row gives "1 ". A missing list reads "null", which
    // keeps it apart from an empty one.
    static std::string column(const Value& rows, Key field) {
        std::string joined;
        for (const Value& row : rows.items()) joined += row[field].toText() + " ";
        return rows.isNull() ? "null" : joined;
    }
};

TEST_F(DropsTest, RowsAreDrawnByWeightAndNeverTwice) {
    writeList("zhaohuan", R"([{"pid":"never","rnum":9}, {"pid":"none","snum":0,"rnum":2},
        {"pid":"a","snum":6,"rnum":1}, {"pid":"b","snum":3}, {"pid":"c","snum":"1"}])");
    std::map<std::string, int> first;
    for (int i = 0; i < 2000; ++i) {
        // The list is asked for as "召唤" but read from the file "zhaohuan", the same word in
        // pinyin.
        const Value drawn = Util::getPropById("召唤");
        ASSERT_EQ(drawn.size(), 2);
        ASSERT_FALSE(drawn[0].same(drawn[1]));
        ++first[drawn[0]["pid"].str()];
    }
    // The weights 6, 3 and 1 add up to 10, so 2000 draws should start with "a" about 1200 times
    // and with "c" about 200 times. The margins are more than three standard deviations, which are
    // about 22 and 13. The rows without a weight never come.
    EXPECT_EQ(first.size(), 3u);
    EXPECT_NEAR(first["a"], 1200, 80);
    EXPECT_NEAR(first["c"], 200, 50);
}

TEST_F(DropsTest, ConditionsAndCounts) {
    // Stands in for the level table: "lv:10" gives 70, while level 0 throws and leaves the count
    // at 1.
    Util::pluginObj.set("getLVOutMoney",
                        Function([](int level) { return level > 0 ? level * 7 : (fail("no level"), 0); }));
    // A condition holds if it equals the text given to `getPropById`. With "hard", the row of
    // weight 99 is out and the one of weight 1 is drawn.
    Util::checkCon = [](const std::string& con, const Value&, bool, const Value&, const Value& otherInfo) {
        if (con == "broken") fail("broken");
        return otherInfo == con;
    };
    // Asking for three from a single row gives one. An empty `num` counts as 0, but one that is no
    // number as 1. A row whose condition throws is still drawn, and the error is noted.
    const char* const cases[][2] = {
        {R"([{"pid":1,"snum":1,"rnum":3}])", "1 "},
        {R"([{"pid":1,"snum":1,"num":"lv:10"}])", "70 "},
        {R"([{"pid":1,"snum":1,"num":"lv:0"}])", "1 "},
        {R"([{"pid":1,"snum":1,"num":""}])", "0 "},
        {R"([{"pid":1,"snum":1,"num":"abc"}])", "1 "},
        {R"([{"pid":1,"snum":99,"con":"easy"}, {"pid":1,"snum":1,"con":"hard","num":"2.5"}])", "2.5 "},
        {R"([{"pid":1,"snum":1,"con":"broken"}])", "1 "},
        {R"([{"pid":1,"snum":1,"rnum":-1}])", "null"},
        {R"([{"snum":1}])", "null"},
        {R"({"Sheet1":[{"pid":1,"snum":1}]})", "null"},
    };
    std::string id;
    for (const auto& [rows, counts] : cases) {
        // The name grows by an "x" with each case, so no case reads a list under a name used
        // before.
        writeList(id += "x", rows);
        EXPECT_EQ(column(Util::getPropById(id, "hard"), "num"), counts) << rows;
    }
    EXPECT_TRUE(takeError("UtilCheckConErr:"));
}

TEST_F(DropsTest, SeveralListsAreDrawnFromTheLast) {
    writeList("a", R"([{"pid":"a1","snum":2000000000,"rnum":2}, {"pid":"a2","snum":1}])");
    writeList("b", R"([{"pid":"b","snum":1}])");
    writeList("empty", "[]");
    // Lists come out from last to first, and so do the rows of one list: "a1" is almost certain to
    // be drawn first, by 2000000000 to 1, and ends up last. The blank name and the empty list add
    // nothing.
    EXPECT_EQ(column(Util::getPropByStr("a| |b|empty"), "pid"), "b a2 a1 ");
    EXPECT_TRUE(Util::getPropByStr("|empty").isNull());
}

TEST_F(DropsTest, SoulStonesAndItems) {
    const auto role = RoleInfo::getInstance();
    role->soulObj = json::parse(R"({"soulArr":[{"id":"b_wolf"}, {"id":"b_boss"}, {"id":"gone"}]})");
    // "gone" is in no table and drops out. With the second argument 1, the boss is missing as
    // well.
    EXPECT_EQ(column(Util::getRandSoulDataArr(2), "model"), "wolf boss wolf ");
    EXPECT_EQ(column(Util::getRandSoulDataArr(2, 1), "model"), "wolf wolf ");

    // After the prefix, a number asks for a quality: 5 finds the model "1", while 3 and 0 find
    // nothing. A name gives the first row of its entry, so "pack" gives "rat". Without the prefix
    // nothing is found.
    const char* const cases[][2] = {{"魂石:5", "1"},         {"魂石:3", ""},          {"魂石:id:主角", "1"},
                                    {"魂石:id:pack", "rat"}, {"魂石:b_boss", "boss"}, {"魂石:0", ""},
                                    {"b_boss", ""}};
    for (const auto& [id, model] : cases)
        EXPECT_EQ(Util::getRandomPropData(id).opt("model").str(), model) << id;

    role->setWuqi(json::parse(R"({"7":"sword"})"));
    role->prop = json::parse(R"({"7":"potion"})");
    // The id 7 is in both tables. The type "1" looks among what `setWuqi` was given, and a missing
    // type in `prop`.
    EXPECT_EQ(Util::getPropData(json::parse(R"({"type":"1","id":7})")), "sword");
    EXPECT_EQ(Util::getPropData(json::parse(R"({"id":7})")), "potion");
}

TEST_F(DropsTest, PlaceholdersStandForThePlayersMonster) {
    // `i` counts from 0, so 1 picks "bat", and 5 still gives the single row of "b_wolf". Without
    // `k`, the name in the braces is the id. Without `i`, the text stays as it is. An unknown `k`
    // changes the id but not the model.
    const char* const cases[][3] = {
        {"null", "x{pack}y", "x{pack}y"},
        {R"({"k":"b_wolf"})", "x{pack}y", "x{pack}y"},
        {R"({"i":1})", "xbaty", "pack"},
        {R"({"i":5,"k":"b_wolf"})", "xwolfy", "b_wolf"},
        {R"({"i":0,"k":"gone"})", "x{pack}y", "gone"},
    };
    for (const auto& [chosen, model, id] : cases) {
        SaveLogic::getInstance()->saveObject("随机怪物_pack", json::parse(chosen));
        EXPECT_EQ(Util::formatModel("x{pack}y"), model) << chosen;
        EXPECT_EQ(Util::formatModelID("x{pack}y"), id) << chosen;
    }
    EXPECT_EQ(Util::formatModelID("}pack{"), "}pack{");
}

}  // namespace
}  // namespace quorin
