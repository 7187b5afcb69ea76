/*
 * Opens the arena ranking through its plugin entry and plays the server by hand. Opening leaves
 * two requests waiting in the fake server, one for the top places and one for the player's own
 * row. The test answers them through each request's `receFun`, the second before the first, and
 * reads the drawn texts and badges back from the display tree.
 */
#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIPaihangbang.h"
#include "logic/session/GameConnect.h"
#include "support/engine/FakeServer.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

/// The arena ranking over a server that the test answers.
class RankingTest : public KivTest {
public:
    RankingTest() {
        GameConnect::getInstance()->hc = server;
        startPlugin();
        // A partner's level and power are read from its fight data as the combat numbers would.
        Util::pluginObj.set("getLVFromFightData", Function([](const Value& data) { return data["lv"]; }));
        Util::pluginObj.set("getFightingCapacity", Function([](const Value& data) { return data["zl"]; }));
    }

    // Disposal also ends the wait, so a screen that gives up fails at the caller's checks instead
    // of running out the clock.
    Ref<UIPaihangbang> opened() {
        const auto screen = Util::callPlugin("竞技场排行榜").as<UIPaihangbang>();
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(700);
        return screen;
    }
    // `rankData` is JSON kept as text inside the record, not a nested value, which is what lets a
    // test pass in one that cannot be parsed.
    static Value entry(std::string_view rankData, int score) {
        return Value::record({{"rankData", rankData}, {"score", score}});
    }
    Ref<ZScrollPanel> list() const {
        return Util::findDisplayByName(screen->stage(), "列表").as<ZScrollPanel>();
    }
    static std::string field(const Ref<DisplayObject>& row, std::string_view name) {
        return findChild<ZTextField>(row, name)->text();
    }

    // Built by its member initialiser before the constructor body runs, so it exists when the body
    // hands it to GameConnect.
    const Ref<FakeServer> server = make<FakeServer>();
};

TEST_F(RankingTest, TheTopTenAndTheOwnRowAreDrawnInEitherOrderAndABrokenEntryCostsOnlyItsOwnName) {
    allowErrors("UIPaihangbangRankDataErr");
    opened();
    ASSERT_EQ(server->requests.size(), 2u);
    // Places count from 0 and the stop is included: 0 to 9 are ten rows.
    EXPECT_EQ(server->requests[0].json["stop"].toInt(), 9);
    EXPECT_FALSE(server->requests[0].replacesEarlier) << "neither request supersedes the other";
    EXPECT_EQ(server->requests[1].json["roleId"].toInt(), 7);

    // The own place first, without `rankData`: the player's own name and team.
    const FakeServer::Request own = server->requests[1];
    // The request asked second is answered first, while the top ten is still open. Rank 4 counts
    // from 0, so the row shows 5; with no team in the answer the level is 0.
    own.receFun(Value::record({{"rank", 4}, {"score", 880}}), own.cs, own.json);
    const auto mine = shown("item");
    EXPECT_EQ(field(mine, "name_txt"), "阿灰");
    EXPECT_EQ(field(mine, "排名_txt"), "5");
    EXPECT_EQ(field(mine, "等级_txt"), "0");
    // A missing rank must not be read as rank 0, which would show as first place.
    own.receFun(Value::record({{"score", 0}}), own.cs, own.json);
    EXPECT_EQ(field(mine, "排名_txt"), "0") << "an entry without a place";
    RoleInfo::getInstance()->setValue(
        json::parse(R"({"roleId": 7, "roleName": "z_empty_1700000000000_42"})"));
    // The same answer as the first one, so only the changed role name can make the difference.
    own.receFun(Value::record({{"rank", 4}, {"score", 880}}), own.cs, own.json);
    EXPECT_EQ(field(mine, "name_txt"), "") << "a role not named yet shows no name";

    const Value data = Value::list({
        entry(
            R"({"name": "<img src='x'/>铁壁", "team": {"1": {"lv": 10, "zl": 300}, "2": {"lv": 11, "zl": 200}, "3": {"lv": 11, "zl": 100}}})",
            1500),
        entry("{broken", 1400),
        entry(R"({"name": "风行", "team": {}})", 1300),
        entry(R"({"name": "石心", "team": {}})", 1200),
    });
    const FakeServer::Request top = server->requests[0];
    top.receFun(Value::record({{"data", data}}), top.cs, top.json);
    advance(100);
    const auto rows = list()->items();
    ASSERT_EQ(rows.size(), 4u) << "the rows after a broken one are drawn";
    EXPECT_EQ(field(rows[0], "name_txt"), "&lt;img src='x'/&gt;铁壁") << "shown as written";
    EXPECT_EQ(field(rows[0], "等级_txt"), "11") << "32 / 3 rounded up";
    // 300 + 200 + 100, the `zl` of the three partners.
    EXPECT_EQ(field(rows[0], "战力_txt"), "600");
    EXPECT_TRUE(findChild(rows[0], "排名_1")->visible());
    EXPECT_FALSE(findChild(rows[0], "排名_2")->visible());
    // The score stands beside `rankData` in the entry, so it survives when that text is broken;
    // the name lies inside it and is lost. The badge goes by the row's place.
    EXPECT_EQ(field(rows[1], "积分_txt"), "1400");
    EXPECT_EQ(field(rows[1], "name_txt"), "");
    EXPECT_TRUE(findChild(rows[1], "排名_2")->visible());
    EXPECT_EQ(field(rows[3], "排名_txt"), "4") << "no badge for the fourth place";
    EXPECT_FALSE(shown("loading_txt")->visible());
    keep("shops-ranking");
}

}  // namespace
}  // namespace quorin::test
