/*
 * Checks the ways out of a stage: portals and open borders first, then the reward screen with
 * timed rows. The portal tests enter a stage, put in the door property and the fight record, and
 * only then call show, which places the hero and prepares the exits. Exits stay closed until the
 * fight lets go. The reward tests need no world; they backdate the fight's start, call show and
 * read the record passed to the settlement plugin.
 */
#include "FightStageTest.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/FightFinLogic.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

class PortalsTest : public FightStageTest {
public:
    /// A stage without waves in `scene`, entered from the town; `saved` is the fight record at that moment.
    Ref<ChuanSongMenLogic> show(const Value& stage, std::string_view scene, const Value& dp = {},
                                const Value& saved = Value::record()) {
        enter(stage, scene);
        // The record is replaced after enter has started the fight and before show, which takes
        // the hero's saved place from it.
        ParseMosterLogic::fightInfo = saved;
        if (dp.isPresent()) world->mcObj["property"].set("dp", dp);
        ShowStageLogic::getInstance()->parentStageObj =
            json::parse(R"({"sceneID": "无明之城", "warID": "无明之城"})");
        const auto portals = ChuanSongMenLogic::getInstance();
        portals->show();
        return portals;
    }
};

TEST_F(PortalsTest, AStageWithoutWarsLeavesAtTheEndItIsEnteredFrom) {
    // The r marks the right end as the door, so only ro is filled and the hero stands there
    // looking inwards.
    const auto portals =
        show(json::parse(R"({"warID": "小屋", "uiType": "2_1", "out": "无明之城"})"), "灰谷战场", "r");
    EXPECT_TRUE(portals->lo.isAbsent());
    EXPECT_EQ(portals->ro["arrive"], "无明之城");
    EXPECT_EQ(hero->x(), world->contentWidth() - 1000 * Util::powerScale) << "rp defaults to 1000";
    EXPECT_EQ(hero->gameDirection(), -1) << "facing left";
    // Only the end with the door loses its border check, and stop restores it.
    portals->start();
    EXPECT_FALSE(world->isCheckRightBorder) << "the right end is open";
    EXPECT_TRUE(world->isCheckLeftBorder);
    portals->stop();
    EXPECT_TRUE(world->isCheckRightBorder);
}

TEST_F(PortalsTest, PortalRowsKeepTheirConditionsAndFindTheirAreas) {
    const Value stage = war("无人之地");
    // The second row asks for a level the role does not have, so it is dropped before its area is
    // looked up.
    stage.set("csm", json::parse(R"([{"areaid": "传送门_出口", "arrive": "无明之城"},
        {"areaid": "传送门左", "arrive": "灰谷林", "con": "等级:99"}])"));
    const auto portals = show(stage, "幽洞");
    EXPECT_TRUE(portals->lo.isAbsent()) << "its condition fails";
    ASSERT_EQ(portals->csm.size(), 1);
    EXPECT_EQ(portals->csm[0]["obj"].size(), 1);
    EXPECT_TRUE(portals->csm[0]["obj"][0]["disable"].truthy()) << "closed until the stage is cleared";
    // The areas found are attached to copies of the rows, since writing into the stage record
    // would carry them into a later visit.
    EXPECT_TRUE(stage["csm"][0].opt("obj").isAbsent()) << "the table's rows stay as they are";

    // The waves are beaten: once the victory screen lets go, the portal opens.
    ParseMosterLogic::getInstance()->unhold();
    EXPECT_FALSE(portals->csm[0]["obj"][0]["disable"].truthy());
}

TEST_F(PortalsTest, AResumedFightPutsTheHeroWhereItWas) {
    show(war("无人之地"), "灰谷战场", {}, json::parse(R"({"minfo": {"user": {"x": 900, "line": 2}}})"));
    // The saved place is in unscaled units and is multiplied by the power scale as the hero is set
    // down.
    EXPECT_EQ(hero->x(), 900 * Util::powerScale);
    EXPECT_EQ(hero->line(), 2);
}

/// The box-reward finish with three timed rows.
class BoxFinishTest : public FightStageTest {
public:
    BoxFinishTest() {
        // The plugin stands in for the settlement screen and keeps the record it is given, so
        // finishAfter can return it.
        Util::pluginObj.set("战斗结算", Function([this](int, const Value& record) { shown = record; }));
        const Value stage = war("灰谷林");
        // Rows are tried in order and the first whose time limit holds is taken; the third has no
        // limit and catches every slower fight.
        stage.set("reward1", "time<=60;m:100;k:3");
        stage.set("reward2", "time<=120;m:50;k:2");
        stage.set("reward3", "m:20;k:1");
        stage.set("rewardpa_g", "关卡奖励");
        stage.set("out", "无明之城");
        ShowStageLogic::getInstance()->stageObj = stage;
    }

    Value finishAfter(double seconds) {
        // The start is moved back instead of letting time pass: for 90 seconds it lies 90,000 ms
        // before now.
        ParseMosterLogic::getInstance()->startTime = ZSetTimeout::localNow() - seconds * 1000;
        const auto finish = FightFinLogic::getInstance();
        // Cleared so that show runs again when one test finishes several fights.
        finish->isShowFightFin = false;
        finish->show(1);
        return shown;
    }

    Value shown;
};

TEST_F(BoxFinishTest, TheFightTimeChoosesTheRow) {
    struct Case {
        double seconds;
        int gold;
        int boxes;
    };
    int gold = role->gold();
    // 45 s meets the first limit; 90 s misses 60 but meets 120; 200 s misses both and falls to the
    // last row.
    for (const Case& c : {Case{45, 100, 3}, Case{90, 50, 2}, Case{200, 20, 1}}) {
        const Value record = finishAfter(c.seconds);
        EXPECT_EQ(record["money"], c.gold) << c.seconds;
        EXPECT_EQ(record["key"], c.boxes) << c.seconds;
        EXPECT_EQ(role->gold() - gold, c.gold) << "the gold is paid at once";
        // The baseline moves along, so each case measures only its own payment.
        gold = role->gold();
    }
    // Only the last finish counts here: its row gives one box, and the draws of the earlier two
    // are not added to it.
    EXPECT_EQ(FightFinLogic::getInstance()->catchOpen.size(), 1);
}

TEST_F(BoxFinishTest, OpeningMoreBoxesThanDrawnDrawsAgainAndGoingOnNeedsNoReply) {
    // A slow finish gives a single box, so the second opening below goes beyond what was drawn.
    finishAfter(200);
    const auto finish = FightFinLogic::getInstance();
    EXPECT_TRUE(finish->isSendFin) << "acknowledged at once";
    std::vector<Value> opened;
    // The reward comes back through the ret callback, and each call adds one entry to the list.
    const Value box =
        Value::record({{"ret", Function([&](const Value& reward) { opened.push_back(reward); })}});
    finish->fightFinRet(2, box);
    finish->fightFinRet(2, box);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].isPresent());
    EXPECT_TRUE(opened[1].isPresent()) << "a fresh draw";
    // Code 2 opens a box, while code 1 goes on and closes the finish without waiting for the
    // server.
    finish->fightFinRet(1);
    EXPECT_FALSE(finish->isShowFightFin) << "it leaves at once";
}

}  // namespace
}  // namespace quorin::test
