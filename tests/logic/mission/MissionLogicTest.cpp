/*
 * Exercises the mission registry against a small table: taking missions, counting kills, finishing
 * rows, paying rewards and letting periodic missions lapse. A mission id maps to a list of rows,
 * each with its own result, and the mission as a whole is won once its rows are. Calls go straight
 * to the `MissionLogic` singleton; results are read back from it, from the role's gold and bag,
 * and from lists that `heard` fills with event data. The role starts with 1000 gold, on which the
 * expected sums are built.
 */
#include "logic/mission/MissionLogic.h"

#include "platform/time/Date.h"
#include "runtime/Strings.h"
#include "tooles/util/Time.h"

#include "../../game/role/RoleTest.h"

namespace quorin::test {
namespace {

/// The registry over a small mission table, for a role whose states start empty.
class MissionLogicTest : public RoleTest {
public:
    // The states are emptied and the table is provided before `initAutoStartMission` runs, so that
    // it meets this small table and a role with no missions.
    MissionLogicTest() {
        role->setTagObj(Value::record());
        role->prop = json::parse(R"({"herb": {"name": "草药", "quality": 1}, "key": {"name": "钥匙"}})");
        provideTable("renwubiao",
                     Value::record({{"任务表", json::parse(kTable)}, {"任务功能状态表", Value::list()}}));
        missions->initAutoStartMission({});
    }

    /// Every dispatch of an event type, with its datum.
    Value heard(Key type) const {
        // The returned list is the same one that the listener pushes to, so it goes on filling
        // after this method returns. Call it before the action to be observed; earlier events are
        // not in it, and the listener stays for the rest of the test.
        const Value list = Value::list();
        missions->addEventListener(type, [list](const Event& event) { list.push(event.data); });
        return list;
    }

    // A row without a `childId` is known by its index, so the first row of "hunt" is "hunt_0" and
    // the only row of "c2" is "c2_0". In `autoFin` and `reward`, entries are separated by ";" and
    // each is a key, a colon and a value: "怪物:wolf,2" asks for two wolves, "m:50" pays 50 gold.
    // "c1" and "c2" share a `missionGroup` and are ordered by `num`.
    static constexpr std::string_view kTable = R"({
        "hunt": [
            {"id": "hunt", "name": "除妖", "missionType": "1", "npcId": "hunter"},
            {"id": "hunt", "childId": "fight", "name": "进林", "stageId": "forest", "autoFin": "怪物:wolf,2"},
            {"id": "hunt", "childId": "back", "name": "回报", "npcId": "hunter", "missionType": "1",
             "reward": "e:10;m:50", "activeMission": "next"}],
        "next": [{"id": "next", "name": "后续"}],
        "wake": [{"id": "wake", "missionType": "2", "stageId": "chapel", "storyId": "醒来"}],
        "c1": [{"id": "c1", "name": "一", "missionGroup": "chain", "num": "1", "missionType": "1",
                "autoFin": "怪物:rat,1"}],
        "c2": [{"id": "c2", "name": "二", "missionGroup": "chain", "num": "2", "missionType": "1",
                "autoFin": "怪物:rat,3"}],
        "daily": [{"id": "daily", "name": "每日", "missionType": "9", "autoFin": "cycleH:4", "reward": "m:7"}],
        "auto": [{"id": "auto", "autoAction": "任务完成:next"}]
    })";

    const Ref<MissionLogic> missions = MissionLogic::getInstance();
};

TEST_F(MissionLogicTest, ValueFormsChangeTheCounterOrKeepTheText) {
    // `calls` are made in order on one id, then the record is compared. An absent `num` means that
    // the record must have no counter at all, which is not the same as a counter of 0.
    struct Case {
        std::vector<std::string_view> calls;
        Value num;
        Value mstr;
    };
    // A number changes the counter: "ctr:7" followed by "ctr:-2" leaves 5, and a blank value gives
    // 0. Anything else is kept as text, so "+abc" keeps its sign and makes no counter.
    const std::vector<Case> cases = {
        {{"周期boss刷新:+1"}, 1, {}}, {{"ctr:7"}, 7, {}},        {{"ctr:7", "ctr:-2"}, 5, {}},
        {{"ctr: "}, 0, {}},           {{"soul:b_2"}, {}, "b_2"}, {{"tag:+abc"}, {}, "+abc"},
        {{":plain"}, {}, {}},
    };
    for (const Case& c : cases) {
        const Value added = heard(MissionLogic::EVENT_ADD_MISSION);
        for (const auto call : c.calls) missions->addMission(call);
        // A leading colon belongs to the id: ":plain" is stored under its whole text, where
        // cutting at the colon would leave an empty id.
        const std::string id = c.calls[0][0] == ':' ? std::string(c.calls[0]) : text::before(c.calls[0], ":");
        const Value record = missions->getCurrMission(MaybeText(id));
        ASSERT_TRUE(record.isRecord()) << id;
        EXPECT_TRUE(record.opt("num").equals(c.num) || (c.num.isAbsent() && record.opt("num").isAbsent()))
            << id;
        EXPECT_EQ(record.opt("mstr").str(), c.mstr.str()) << id;
        // Only a plain id announces a new mission.
        EXPECT_EQ(added.size(), c.calls[0][0] == ':' ? 1 : 0) << id;
        // Three of the cases use "ctr", so the record has to go before the next case starts. A
        // count of -1 stands for no record, as 0 is a real count.
        missions->removeMission(id);
        EXPECT_EQ(missions->getMissionNum(id), -1);
    }

    const Value modified = heard(MissionLogic::EVENT_MISSION_MODIFY);
    missions->addMission("");
    EXPECT_EQ(modified.size(), 0) << "no id takes no mission";
    EXPECT_TRUE(missions->getCurrMission(MaybeText("")).isNull());
}

TEST_F(MissionLogicTest, TakingWinningTheFightAndHandingInPaysOnce) {
    const Value finished = heard(MissionLogic::EVENT_MISSION_FIN);
    missions->addMission("hunt");
    EXPECT_EQ(missions->getMissionType("hunt"), MissionLogic::kRunning);
    // Untracked, the choice takes the last open main-line row; tracked, the mission's first row.
    EXPECT_EQ(missions->getMainMission()["childId"], "back");
    missions->setMainMission("hunt", MaybeText("fight"));
    EXPECT_EQ(missions->getMainMission()["childId"], "0");

    // The fight row waits for its kills, though its completion test passes.
    const Value fight = missions->getMissionDataById("hunt", "fight");
    EXPECT_TRUE(missions->checkIsFin(fight["autoFin"].str(), fight));
    EXPECT_FALSE(missions->checkAutoFinLogic(fight));
    missions->addKillMoster("wolf");
    // The second wolf reaches the target of two, and the call returns the rows that this kill
    // completed, written as id, underscore and child id.
    EXPECT_EQ(json::stringify(missions->addKillMoster("wolf")), R"(["hunt_fight"])");
    EXPECT_TRUE(missions->checkAutoFinLogic(fight));
    missions->missionFin(fight);
    EXPECT_EQ(missions->getMissionType("hunt", "fight"), MissionLogic::kWon);
    EXPECT_EQ(missions->getMissionType("hunt"), MissionLogic::kRunning);
    // A finished kill entry counts no more kills.
    EXPECT_TRUE(missions->addKillMoster("wolf").isNull());

    // Two of the three rows now have their result, which is not enough for the mission; "back" is
    // the last one and settles it.
    missions->setMissionFinById("hunt_0");
    EXPECT_EQ(missions->getMissionType("hunt"), MissionLogic::kRunning);
    missions->setMissionFinById("hunt_back");
    EXPECT_EQ(missions->getMissionType("hunt"), MissionLogic::kWon);
    // The start of 1000 plus "m:50" from the "back" row. The three finish events below are one for
    // each row, with none extra for the mission as a whole.
    EXPECT_EQ(role->gold(), 1050);
    EXPECT_EQ(finished.size(), 3);
    // The follow-up is taken, and its acceptance lets the automatic mission start.
    EXPECT_EQ(missions->getMissionType("next"), MissionLogic::kRunning);
    EXPECT_EQ(missions->getMainMission()["id"], "next");

    // Handing in again does nothing once the whole mission has its result.
    missions->setMissionFinById("hunt");
    EXPECT_EQ(role->gold(), 1050);
    EXPECT_EQ(saved("json_tag").opt("missionObj").opt("hunt").opt("type"), 1);
}

// The waking story of a hero who fell is taken as a mission with no name, so that nothing lists it.
TEST_F(MissionLogicTest, ATrackedRowFinishedAfterANamelessOneWasTakenTracksWhatIsLeft) {
    missions->addMission("hunt");
    missions->setMainMission("hunt", MaybeText("0"));
    missions->addMission("wake");
    missions->setMissionFinById("hunt_0");
    // "fight" and "back" are both still open. The choice must fall on "back" and neither stay on
    // the finished row nor move to the newly taken "wake".
    const Value main = missions->getMainMission();
    ASSERT_TRUE(main.isPresent());
    EXPECT_EQ(main["id"], "hunt");
    EXPECT_EQ(main["name"], "回报");
}

TEST_F(MissionLogicTest, AGroupIsAChainAndARestartKeepsItsKillTargets) {
    missions->addMission("c1");
    // Taking number 2 of the chain closes number 1 as won, although no rat has been killed for it.
    missions->addMission("c2");
    EXPECT_EQ(missions->getMissionType("c1"), MissionLogic::kWon);
    EXPECT_EQ(missions->getMissionType("c2"), MissionLogic::kRunning);
    EXPECT_EQ(missions->getGroupNum("chain"), 2);

    missions->addMission("c2", true);
    EXPECT_EQ(missions->getMissionType("c2"), MissionLogic::kRunning);
    missions->addKillMoster("rat");
    // The restarted row must still be registered for rats: this kill counts as 1 of its 3. If the
    // restart lost the target, the row could not be completed by kills.
    EXPECT_EQ(missions->getKillMosterNum(MaybeText("rat"), MaybeText("c2_0")), 1);
    EXPECT_EQ(missions->getKillMosterNum(), 1);

    // A grouped main-line row ends only when forced.
    const Value row = missions->getMissionDataById("c2");
    missions->missionFin(row);
    EXPECT_EQ(missions->getMissionType("c2"), MissionLogic::kRunning);
    missions->missionFin(row, true, true);
    EXPECT_EQ(missions->getMissionType("c2"), MissionLogic::kWon);
}

TEST_F(MissionLogicTest, ARemovalIsToldToTheStageEvenWhenAScreenFailsToHearIt) {
    missions->addMission("next");
    // The listener is added after the mission is taken, so that the removal is what sets it off.
    // Its exception must neither keep the removal event from being sent nor leave the record in
    // place.
    missions->addEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                               [](const Event&) { throw std::runtime_error("屏幕坏了"); });
    const Value removed = heard(MissionLogic::EVENT_REMOVE_MISSION);
    missions->removeMission("next");
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(missions->getMissionType("next"), MissionLogic::kNotTaken);
}

TEST_F(MissionLogicTest, ADailyMissionEndsAtFourWithoutItsReward) {
    missions->addMission("daily");
    // The clock starts at 10:00 on the 15th, when four o'clock has already passed, so "cycleH:4"
    // must give 04:00 on the 16th.
    const double timeout = missions->getCurrMission(MaybeText("daily"))["autoFinTimeout"].toNumber();
    const auto at = Date::at(timeout);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->hour, 4);
    EXPECT_EQ(at->day, 16);

    Util::setTimestamp(timeout - 1000);
    EXPECT_EQ(missions->getMissionType("daily"), MissionLogic::kRunning);
    // The time-out itself already counts as over, while one second earlier the mission was still
    // running. Nothing but the query runs in between, so asking for the type is what drops the
    // lapsed record.
    Util::setTimestamp(timeout);
    EXPECT_EQ(missions->getMissionType("daily"), MissionLogic::kNotTaken);
    // Lapsing is the ordinary end of its day: no error is reported for it.
    EXPECT_FALSE(takeError("周期任务有可能出bug没有移除"));
    EXPECT_EQ(role->gold(), 1000);

    // A periodic record that has lost its time-out is still dropped, and reported.
    missions->addMission("daily");
    missions->getCurrMission(MaybeText("daily")).remove("autoFinTimeout");
    EXPECT_EQ(missions->getMissionType("daily"), MissionLogic::kNotTaken);
    EXPECT_TRUE(takeError("周期任务有可能出bug没有移除"));

    // Finished in play, it pays and is gone.
    missions->addMission("daily");
    missions->setMissionFinById("daily");
    // Only this finish adds the 7 gold; the two periods that were dropped above paid nothing.
    EXPECT_EQ(role->gold(), 1007);
    EXPECT_EQ(missions->getMissionType("daily"), MissionLogic::kNotTaken);
}

TEST_F(MissionLogicTest, RewardsTakeAwayOnlyWhatTheBagHoldsInFull) {
    role->buyItem("herb", 1, 0);
    EXPECT_FALSE(missions->checkIsFin("i:herb,-2;m:100"));
    // One herb cannot cover a loss of two, so none is taken, yet the other entry is still paid:
    // 1000 + 100 = 1100. Each entry is settled on its own.
    missions->addMissionReward("i:herb,-2;m:100");
    EXPECT_EQ(role->getItemNum("herb"), 1);
    EXPECT_EQ(role->gold(), 1100);

    role->buyItem("herb", 2, 0);
    EXPECT_TRUE(missions->checkIsFin("i:herb,-2"));
    // With three herbs the two are taken and one is left. The gold entry asks for 5000 out of 1100
    // and is skipped whole, so gold neither falls to zero nor goes below it.
    missions->addMissionReward("i:herb,-2;m:-5000;e:3");
    EXPECT_EQ(role->getItemNum("herb"), 1);
    EXPECT_EQ(role->gold(), 1100);
    // A loss passes the test up to exactly what is held: 1100 of 1100 is enough, 1101 is not.
    EXPECT_FALSE(missions->checkIsFin("m:-1101"));
    EXPECT_TRUE(missions->checkIsFin("m:-1100;m:100"));
    // Items are granted from the last: the experience toast comes before the gold one.
    missions->addMissionReward("m:1;e:1");
    // Earlier rewards in this test have left toasts of their own, so only the last two are
    // compared.
    ASSERT_GE(tips.size(), 2u);
    EXPECT_THAT(tips[tips.size() - 2], testing::HasSubstr("经验"));
    EXPECT_THAT(tips.back(), testing::HasSubstr("钱"));
}

// A single hour is a lower bound, so "hours:8" holds at 10:00, while a pair is a range whose end
// is included: "8,10" holds and "8,9" does not. A single date or month has to match: "date:14"
// fails on the 15th. "cycleH" does not pass here, nor does a key without its value, but an unknown
// key with a value passes.
TEST_F(MissionLogicTest, TheCompletionTestReadsTheClock) {
    // Virtual time begins at 10:00 on the 15th of March.
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"hours:8", true},    {"hours:8,9", false}, {"hours:8,10", true}, {"hours:11", false},
        {"date:15", true},    {"date:14", false},   {"date:1,20", true},  {"month:3", true},
        {"month:4,5", false}, {"cycleH:4", false},  {"hours", false},     {"unknown:1", true},
    };
    for (const auto& [str, expected] : cases) EXPECT_EQ(missions->checkIsFin(str), expected) << str;
}

}  // namespace
}  // namespace quorin::test
