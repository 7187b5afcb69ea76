/*
 * Checks the partner arena's arithmetic, its making and reading of opponent teams, and the way a
 * score is sent up. PartnerArena2 is made directly and given its figures by hand, so generate and
 * offers run without the screen being opened. Both lean on power figures, which the fixture fixes
 * through plugin hooks before a test begins. Score and waiting points are static members of
 * PartnerArenaLogic, so the score test sets them itself and sees the requests through a fake
 * server.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/role/RoleInfo.h"
#include "logic/arena/PartnerArena2.h"
#include "logic/arena/PartnerArenaLogic.h"
#include "logic/session/GameConnect.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A player with 20 diamonds, whose partners' power the combat numbers stand in for: a partner is worth
/// 100 power a level.
class PartnerArenaTest : public ActorTest {
public:
    PartnerArenaTest() {
        useSampleContent();
        loadSampleLibrary("SoundLib", "sound");
        const auto role = RoleInfo::getInstance();
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 100, "diamond": 20})"));
        role->setTagObj(Value::record());
        // Power depends on the level alone, so a team's zl can be worked out by hand: levels 3 and
        // 2 make 500.
        Util::pluginObj.set("getFightingCapacity", Function([](const Value& partner) {
                                return partner.opt("lv").toNumber() * 100;
                            }));
        Util::pluginObj.set("getLVFromFightData",
                            Function([](const Value& partner) { return partner.opt("lv"); }));
        Util::staticObj.set("伙伴竞技场奖励最大", "30");
        Util::staticObj.set("伙伴竞技场奖励最小", "5");
    }
};

TEST_F(PartnerArenaTest, SharesPayTheRemainderFirstAndStarsNeedAFullTeamForThree) {
    using L = PartnerArenaLogic;
    // Taken from the end: the first opponent beaten is paid the last share.
    EXPECT_THAT(L::shares(10, 3), ::testing::ElementsAre(3, 3, 4));
    // Each share is the quotient rounded down and the last one also takes the remainder: 50 over 3
    // gives 16, 16 and 16 + 2. With fewer coins than opponents the other shares are 0, and with no
    // opponents the list is empty.
    EXPECT_THAT(L::shares(50, 3), ::testing::ElementsAre(16, 16, 18));
    EXPECT_THAT(L::shares(2, 3), ::testing::ElementsAre(0, 0, 2));
    EXPECT_TRUE(L::shares(9, 0).empty());

    struct Case {
        int own;
        int opponents;
        int stars;
    };
    // Stars count the partners left standing: six give 3, five and three give 2, two and one give
    // 1. A single opponent still standing gives 0 even to a full team.
    for (const Case& c : {Case{6, 0, 3}, {5, 0, 2}, {3, 0, 2}, {2, 0, 1}, {1, 0, 1}, {0, 0, 0}, {6, 1, 0}}) {
        EXPECT_EQ(L::stars(c.own, c.opponents), c.stars) << c.own << " against " << c.opponents;
    }
    EXPECT_EQ(L::clockText(180), "03 : 00");
    EXPECT_EQ(L::clockText(59.9), "00 : 59");
    EXPECT_EQ(L::clockText(0), "00 : 00");
}

TEST_F(PartnerArenaTest, OffersGrowWithTheOpponentsPowerWithoutACapAndAreZeroWithoutATeam) {
    const auto screen = make<PartnerArena2>();
    screen->selfZL = 1000;
    // The points are 50 times the ratio of the opponent's power to the player's own. The coins fit
    // 5 + 12.5 times that ratio, rounded: 17.5 becomes 18, twice the power gives the configured
    // maximum of 30, and three times goes past it to 43.
    for (const auto& [power, points, coins] :
         {std::tuple{1000, 50, 18}, {2000, 100, 30}, {3000, 150, 43}, {0, 0, 5}}) {
        const Value opponent = Value::record({{"zl", power}});
        screen->offers(opponent);
        EXPECT_EQ(opponent["addNum"].toInt(), points) << power;
        EXPECT_EQ(opponent["ryb"].toInt(), coins) << power;
    }
    // Own power is the divisor of that ratio, so 0 is a case apart: both offers are 0, not even
    // the minimum of 5 coins.
    screen->selfZL = 0;
    const Value opponent = Value::record({{"zl", 5000}});
    screen->offers(opponent);
    EXPECT_EQ(opponent["addNum"].toInt(), 0);
    EXPECT_EQ(opponent["ryb"].toInt(), 0);
    screen->dispose();
}

TEST_F(PartnerArenaTest, ARankedTeamIsReadFromItsTextAndAnythingElseIsPassedOver) {
    // The slots keep their numbers, so a team with members 1 and 3 has fd_1 and fd_3 and a gap
    // between them.
    const Value team = PartnerArena2::formatRankData(Value(
        R"({"name": "<img src='x'>白鸦", "team": {"1": {"id": "b_1", "lv": 3}, "3": {"id": "b_2", "lv": 2}}})"));
    ASSERT_TRUE(team.isRecord());
    EXPECT_EQ(team["name"].str(), "<img src='x'>白鸦");
    EXPECT_EQ(team["fd_1"]["id"].str(), "b_1");
    EXPECT_EQ(team["fd_3"]["id"].str(), "b_2");
    EXPECT_EQ(team["zl"].toNumber(), 500);
    const Value unnamed = PartnerArena2::formatRankData(
        Value(R"({"name": "z_empty_1700000000000_42", "team": {"1": {"id": "b_1", "lv": 3}}})"));
    EXPECT_EQ(unnamed["name"].str(), "") << "a placeholder is no name";
    // Text that does not parse, a list, a missing team, a team of the wrong kind and a member that
    // is no record all give an absent value, which a caller can skip.
    for (const char* broken : {"not json", R"([1, 2])", R"({"name": "x"})", R"({"team": [1]})",
                               R"({"team": {"1": 5}})", R"({"team": "abc"})"}) {
        EXPECT_TRUE(PartnerArena2::formatRankData(Value(broken)).isAbsent()) << broken;
    }
}

TEST_F(PartnerArenaTest, AGeneratedTeamTakesTheHighestStarsFirstAndLevelsBelowEqualBounds) {
    const auto screen = make<PartnerArena2>();
    screen->figures.minQ = 1;
    screen->figures.maxQ = 5;
    // A target that no team of six reaches: six members, no redraws.
    const Value team = screen->generate(1e9, 10, 10, {{3, 2}, {4, 1}}, 6);
    std::vector<int> stars;
    for (int k = 1; k <= 6; ++k) {
        const Value member = team.opt(Key("fd_" + std::to_string(k)));
        ASSERT_TRUE(member.isRecord()) << k;
        stars.push_back(member["star"].toInt());
        EXPECT_GE(member["lv"].toInt(), 5);
        EXPECT_LE(member["lv"].toInt(), 9);
        EXPECT_EQ(member["info"]["eo"]["5"]["lv"], member["lv"]);
    }
    EXPECT_THAT(stars, ::testing::ElementsAre(4, 3, 3, 1, 1, 1));
    screen->dispose();
}

TEST_F(PartnerArenaTest, AMemberStrongEnoughAloneIsRedrawnAndTheTeamEndsAtTheFirstKept) {
    const auto screen = make<PartnerArena2>();
    screen->figures.minQ = 1;
    screen->figures.maxQ = 5;
    // Every member is worth 100 a level, and level 9 alone passes 1.2 times a target of 500.
    const Value team = screen->generate(500, 9, 10, {}, 6);
    EXPECT_TRUE(team.opt("fd_1").isRecord());
    EXPECT_FALSE(team.opt("fd_2").isRecord());
    EXPECT_EQ(team["zl"].toNumber(), 900) << "ten redraws, and the eleventh member stays";
    screen->dispose();
}

TEST_F(PartnerArenaTest, APoolThatRunsOutWhileTheFirstMemberIsRedrawnKeepsTheLastDrawn) {
    const auto screen = make<PartnerArena2>();
    // The seven partner types of the lowest quality, each of them far above a weak partner's power: they run
    // out before the ten redraws.
    screen->figures.minQ = 1;
    // Equal bounds narrow the pool to one quality. Each redraw uses up a type, so here the pool
    // ends the search before the count of tries does.
    screen->figures.maxQ = 1;
    const Value team = screen->generate(100, 9, 10, {}, 2);
    ASSERT_TRUE(team.opt("fd_1").isRecord()) << "a team always has someone to fight";
    EXPECT_FALSE(team.opt("fd_2").isRecord());
    EXPECT_EQ(team["zl"].toNumber(), team["fd_1"]["lv"].toNumber() * 100);
    screen->dispose();
}

TEST_F(PartnerArenaTest, AnUnknownScoreIsNeverSentAndThePointsWaitForTheReply) {
    const auto server = make<FakeServer>();
    GameConnect::getInstance()->hc = server;
    // NaN marks a score not yet known. The reply settles it, the 40 waiting points are added to it
    // and cleared, and the sum is then sent: 0 + 40.
    PartnerArenaLogic::score = kNaN;
    PartnerArenaLogic::pendingJf = 40;
    PartnerArenaLogic::takeScore(Value::record({{"rank", 3}}));
    EXPECT_EQ(PartnerArenaLogic::score, 40) << "a reply without a score counts as 0";
    EXPECT_EQ(PartnerArenaLogic::pendingJf, 0);
    ASSERT_EQ(server->requests.size(), 1u);
    const Value sent = server->requests[0].json;
    EXPECT_EQ(sent["type"].str(), "saveRank");
    EXPECT_EQ(sent["score"].toNumber(), 40);
    EXPECT_TRUE(sent["rankData"]["team"].isRecord()) << "the team goes up as a record";
    EXPECT_EQ(sent["rankData"]["name"].str(), "阿灰");

    // A hero not named yet is ranked with no name.
    RoleInfo::getInstance()->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "z_empty_7"})"));
    PartnerArenaLogic::pendingJf = 5;
    PartnerArenaLogic::takeScore(Value::record());
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_EQ(server->requests[1].json["rankData"]["name"].str(), "");

    // Makes the score unknown again, so that the reply's 300 is taken; the reply of 10 that
    // follows finds a known score and changes nothing.
    PartnerArenaLogic::score = kNaN;
    PartnerArenaLogic::takeScore(Value::record({{"score", 300}}));
    EXPECT_EQ(PartnerArenaLogic::score, 300);
    // Known once, it is the fights' from then on.
    PartnerArenaLogic::takeScore(Value::record({{"score", 10}}));
    EXPECT_EQ(PartnerArenaLogic::score, 300);
}

}  // namespace
}  // namespace quorin::test
