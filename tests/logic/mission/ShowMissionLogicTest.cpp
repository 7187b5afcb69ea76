/*
 * Checks how the current stage finishes mission rows: by a won fight, by a change of the bag, or
 * by the end of a story or talk. `ShowMissionLogic` decides when a row is due and `MissionLogic`
 * records the result and pays, so the tests act on the first and read the second together with the
 * role's gold. The scene comes from `ShowStageLogic::parseObj`, which has to be set before
 * missions are taken. Holds in `StoryLogic` delay stories and talks, and the later tests fix the
 * order in which these go on: the stage's story first, then the talk.
 */
#include "logic/mission/ShowMissionLogic.h"

#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "tooles/util/State.h"

#include "../../game/role/RoleTest.h"

namespace quorin::test {
namespace {

/// The stage side of missions, in the forest, with rows bound to it.
class ShowMissionLogicTest : public RoleTest {
public:
    // Rows without a `childId` go by their index, so the hand-in of "hunt" is child "1", and its
    // `autoFin` refers to child "0". Rows with a `stageId` belong to one scene; "herbs" has none
    // and is of the looping type.
    ShowMissionLogicTest() {
        role->setTagObj(Value::record());
        role->prop = json::parse(R"({"herb": {"name": "草药", "quality": 1}})");
        provideTable("renwubiao", Value::record({{"任务表", json::parse(R"({
            "hunt": [{"id": "hunt", "name": "进林", "stageId": "forest"},
                     {"id": "hunt", "name": "回报", "missionType": "1", "npcId": "hunter", "storyId": "对话:thanks",
                      "autoFin": "完成子任务:0", "reward": "m:50"}],
            "cave": [{"id": "cave", "name": "洞", "stageId": "cave"}],
            "wolves": [{"id": "wolves", "name": "打狼", "stageId": "forest", "autoFin": "怪物:wolf,2", "reward": "m:80"}],
            "forage": [{"id": "forage", "name": "林中采药", "stageId": "forest", "autoFin": "i:herb,1", "reward": "m:7"}],
            "herbs": [{"id": "herbs", "name": "采药", "missionType": "2", "autoFin": "i:herb,1",
                       "reward": "i:herb,1;m:5"}],
            "gate": [{"id": "gate", "name": "守门", "stageId": "forest", "storyId": "林口"}],
            "camp": [{"id": "camp", "name": "扎营", "stageId": "forest", "storyId": "营火"}]
        })")}}));
        missions->initAutoStartMission({});
        ShowStageLogic::getInstance()->parseObj = Value::record({{"sceneID", "forest"}, {"warID", "forest"}});
        stage->checkFightFinMission(1);  // Binds its listeners; nothing is current yet.
    }

    /// A story host whose prepared stories hold, and which plays a story until `endStory` ends it.
    void fakeStoryHost() {
        // The prepared story reports that it holds but is not yet initialised; nothing real is
        // loaded behind it.
        Util::pluginObj.set("storyInit", Function([](const Value&, const Value&) {
                                return Value::record({{"isHold", Function([] { return true; })},
                                                      {"getIsInit", Function([] { return false; })}});
                            }));
        Util::pluginObj.set("storyStart",
                            Function([this](const Value& rows, const Function& fin, const Value& args) {
                                played.push_back(rows[0]["id"].str());
                                storyEnd = fin;
                                storyEndArgs = args;
                            }));
    }
    // Runs the callback and arguments that `storyStart` was given. A story must have been started
    // first, since until then there is neither a callback nor an argument list. The arguments are
    // passed as a snapshot of the list.
    void endStory() const { storyEnd.apply(storyEndArgs.as<List>()->snapshot()); }

    const Ref<MissionLogic> missions = MissionLogic::getInstance();
    const Ref<ShowMissionLogic> stage = ShowMissionLogic::getInstance();
    std::vector<std::string> played;
    Function storyEnd;
    Value storyEndArgs;
};

TEST_F(ShowMissionLogicTest, AWonFightFinishesOnlyTheRowsOfItsScene) {
    missions->addMission("hunt");
    missions->addMission("cave");
    stage->checkFightFinMission(1);
    EXPECT_EQ(missions->getMissionType("hunt", "0"), MissionLogic::kWon);
    // The hand-in row waits for its NPC; the cave's row for its own scene.
    EXPECT_EQ(missions->getMissionType("hunt"), MissionLogic::kRunning);
    EXPECT_EQ(missions->getMissionType("cave"), MissionLogic::kRunning);
    // The finished row has no reward; the 50 gold belong to the hand-in row, which is still open.
    EXPECT_EQ(role->gold(), 1000);

    // A row that has its result is not finished again by the next won fight.
    const Value finished = Value::list();
    // Added only after the first win, so the list shows what the second win does and stays empty
    // if the row is left alone.
    missions->addEventListener(MissionLogic::EVENT_MISSION_FIN,
                               [finished](const Event& event) { finished.push(event.data); });
    stage->checkFightFinMission(1);
    EXPECT_EQ(finished.size(), 0);
}

TEST_F(ShowMissionLogicTest, ABagChangeFinishesALoopingRowOnceEvenWhenItsRewardFillsTheBag) {
    missions->addMission("herbs");
    role->buyItem("herb", 1, 0);
    // The bought herb completes the row, which pays 5 gold and one more herb: 1000 + 5 and 1 + 1.
    // The herb from the reward changes the bag as well and would complete the row again, so a
    // finish in progress must not start another.
    EXPECT_EQ(role->gold(), 1005);
    EXPECT_EQ(role->getItemNum("herb"), 2);
    // A looping row is never marked, so the next change of the bag pays again, once.
    role->buyItem("herb", 1, 0);
    EXPECT_EQ(role->gold(), 1010);
}

TEST_F(ShowMissionLogicTest, ABagChangeInTheStageLeavesAKillRowToTheWonFight) {
    missions->addMission("wolves");
    missions->addMission("forage");
    // The settlement of a fight that was lost, made while the stage is still the forest, changes the bag.
    role->buyItem("herb", 1, 0);
    // The herb meets the "forage" row, which pays 7. "wolves" belongs to the same scene and is
    // looked at on the same occasion, but a kill target must not be settled by a bag change, or a
    // lost fight would pay for it.
    EXPECT_EQ(missions->getMissionType("forage"), MissionLogic::kWon);
    EXPECT_EQ(missions->getMissionType("wolves"), MissionLogic::kRunning);
    EXPECT_EQ(role->gold(), 1007);

    // No wolf has been counted in this test, yet the won fight finishes the row and pays its 80:
    // 1007 + 80 = 1087.
    stage->checkFightFinMission(1);
    EXPECT_EQ(missions->getMissionType("wolves"), MissionLogic::kWon);
    EXPECT_EQ(role->gold(), 1087);
}

TEST_F(ShowMissionLogicTest, ADisposedStageSideNoLongerFinishesRows) {
    stage->dispose();
    const auto next = ShowMissionLogic::getInstance();
    // Makes the new instance bind its listeners, as the fixture did for the first one. If the
    // disposed instance were still listening too, the herb below could be paid for twice.
    next->checkFightFinMission(1);
    missions->addMission("herbs");
    role->buyItem("herb", 1, 0);
    // Only the live instance pays the looping row.
    EXPECT_EQ(role->gold(), 1005);
}

TEST_F(ShowMissionLogicTest, TheStageLoadReadsTheStoriesAheadAndCollectsTheirModelsBeforeItGoesOn) {
    provideTable("jq_linkou", json::parse(R"([{"id": "林口", "对话": "走"}])"), "juqing/1");
    provideTable("jq_yinghuo", json::parse(R"([{"id": "营火"}])"), "juqing/1");
    missions->addMission("gate");
    missions->addMission("camp");
    std::vector<std::string> asked;
    // Set after both missions are taken, so that `asked` holds the requests made from here on. The
    // answer is given at once, with two model names for each story.
    Util::pluginObj.set("getStoryLoadArr", Function([&](const Value& rows, const Function& ret) {
                            const std::string id = rows[0]["id"].str();
                            asked.push_back(id);
                            ret(Value::list({id + "1", id + "2"}));
                        }));

    int loaded = 0;
    std::vector<std::string> modelsAtTheEnd;
    stage->disposeInit();
    // The last argument is the list passed on to the callback, hence the check of `what`. The
    // models are copied inside the callback, because they must be complete at the moment the load
    // goes on and not some time later.
    stage->initLoad(ShowStageLogic::instance->parseObj, Function([&](const std::string& what) {
                        ++loaded;
                        EXPECT_EQ(what, "下一步");
                        for (const Value& model : stage->initModelArr.items())
                            modelsAtTheEnd.push_back(model.str());
                    }),
                    Value::list({"下一步"}));
    ASSERT_TRUE(advanceUntil([&] { return loaded > 0; }));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(asked.size(), 2u) << "each story's models are asked for";
    // Which story is asked for first is left open; only the order of the models within one story
    // is fixed, as the next check shows.
    EXPECT_THAT(modelsAtTheEnd, ::testing::UnorderedElementsAre("林口1", "林口2", "营火1", "营火2"));
    EXPECT_EQ(modelsAtTheEnd[0], asked[0] + "2") << "a story's models are taken from the last";
}

TEST_F(ShowMissionLogicTest, AMissionTalkWaitsWhileAStoryHoldsTheGameAndFinishesItsRowAfterwards) {
    provideTable("talkIDToNpc", Value::record(), "talk");
    missions->addMission("hunt");
    stage->checkFightFinMission(1);
    const Value handIn = missions->renwu["hunt"][1];
    const Value token = Value::record();
    // The hold is identified by this token, and the same one must be given to `removeHold` to end
    // it.
    StoryLogic::getInstance()->addHold(token);

    ShowMissionLogic::startMission(handIn);
    // Time has to pass here, otherwise the checks would hold merely because a talk had not had
    // time to begin.
    advance(500);
    EXPECT_FALSE(ShowTalkLogic::instance && ShowTalkLogic::instance->isTalking) << "the talk waits";
    EXPECT_EQ(missions->getMissionType("hunt", "1"), MissionLogic::kRunning);

    StoryLogic::getInstance()->removeHold(token);
    ASSERT_TRUE(advanceUntil([&] { return missions->getMissionType("hunt", "1") == MissionLogic::kWon; }))
        << "the talk plays once the hold ends, and its end finishes the row";
    EXPECT_EQ(role->gold(), 1050);
}

TEST_F(ShowMissionLogicTest, AStageStoryThatFindsTheGameHeldWaitsAndPlaysBeforeAWaitingTalk) {
    provideTable("talkIDToNpc", Value::record(), "talk");
    provideTable("jq_linkou", json::parse(R"([{"id": "林口"}])"), "juqing/1");
    fakeStoryHost();
    // Taken elsewhere, so that it waits for the forest's load.
    const Value forest = ShowStageLogic::instance->parseObj;
    // A story row taken in its own scene plays at once, so the scene is switched to the town while
    // "gate" is taken and back to the forest before the load.
    ShowStageLogic::instance->parseObj = Value::record({{"sceneID", "town"}, {"warID", "town"}});
    missions->addMission("gate");
    missions->addMission("hunt");
    ShowStageLogic::instance->parseObj = forest;
    bool loaded = false;
    stage->disposeInit();
    // The stage goes through its steps in order: `disposeInit`, `initLoad`, a wait for its
    // callback, `init`, and `start` once the hold below is in place.
    stage->initLoad(ShowStageLogic::instance->parseObj, Function([&] { loaded = true; }));
    ASSERT_TRUE(advanceUntil([&] { return loaded; }));
    stage->init();

    const Value token = Value::record();
    StoryLogic::getInstance()->addHold(token);
    // Both the story and the talk are asked for during the hold, so what is tested is the order in
    // which they come out of it.
    stage->start();
    ShowMissionLogic::startMission(missions->renwu["hunt"][1]);
    EXPECT_TRUE(played.empty()) << "the stage's story waits for the hold to end";

    // The story must start inside this call, as no time passes before the check. The talk is now
    // kept back by the story instead of the hold.
    StoryLogic::getInstance()->removeHold(token);
    ASSERT_THAT(played, ::testing::ElementsAre("林口"));
    EXPECT_FALSE(ShowTalkLogic::instance && ShowTalkLogic::instance->isTalking)
        << "the talk waits for the story";
    endStory();
    EXPECT_EQ(missions->getMissionType("gate"), MissionLogic::kWon);
    // No fight has been won in this test, so the end of the talk alone finishes the hand-in row.
    ASSERT_TRUE(advanceUntil([&] { return missions->getMissionType("hunt", "1") == MissionLogic::kWon; }))
        << "then the talk plays, and finishes its row";
}

TEST_F(ShowMissionLogicTest, AStoryRowTakenInItsStageIsWonWhenItsStoryEnds) {
    provideTable("jq_linkou", json::parse(R"([{"id": "林口"}])"), "juqing/1");
    fakeStoryHost();
    // The forest is already the current scene, so the story starts inside this call, without a
    // load or `start`.
    missions->addMission("gate");
    ASSERT_THAT(played, ::testing::ElementsAre("林口")) << "it plays at once";
    endStory();
    EXPECT_EQ(missions->getMissionType("gate"), MissionLogic::kWon);
}

TEST_F(ShowMissionLogicTest, AFailingFinishCallbackIsCalledTwiceAndPassedOverWithoutAnErrorLine) {
    provideTable("jq_yinghuo", json::parse(R"([{"id": "营火"}])"), "juqing/1");
    fakeStoryHost();
    // Taken elsewhere, so that its story waits to be started.
    const Value forest = ShowStageLogic::instance->parseObj;
    ShowStageLogic::instance->parseObj = Value::record({{"sceneID", "town"}, {"warID", "town"}});
    missions->addMission("camp");
    ShowStageLogic::instance->parseObj = forest;
    int calls = 0;
    // Throws on each call. The exception must not leave `endStory`, and it must not keep the row
    // from being finished.
    const Function failing([&calls] {
        ++calls;
        throw std::runtime_error("回调坏了");
    });
    // Starts the row directly, without a stage load. The callback and its empty argument list
    // travel with the story and are used when it ends.
    ShowMissionLogic::startMission(missions->renwu["camp"][0], true, failing, Value::list());
    ASSERT_THAT(played, ::testing::ElementsAre("营火"));
    endStory();
    // Once as the pending callback, before the row is finished, and once after it; neither failure logs.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(missions->getMissionType("camp"), MissionLogic::kWon);
}

TEST_F(ShowMissionLogicTest, TheTalkOfTheMissionsOwnNpcGoesOnIntoTheMissionTalkInsteadOfWaitingForItself) {
    provideTable("talkIDToNpc", Value::record(), "talk");
    missions->addMission("hunt");
    stage->checkFightFinMission(1);
    const Value handIn = missions->renwu["hunt"][1];
    // The player has tapped the hunter: his talk runs, and it is what holds the game.
    const auto talks = ShowTalkLogic::getInstance();
    // The talk's state is set by hand, with the same id as the row's `npcId`. Nothing in this test
    // ends that talk, so if the mission talk waited for it, the row would stay open and the wait
    // below would fail.
    talks->isTalking = true;
    talks->currTalkObj = Value::record({{"id", "hunter"}});

    ShowMissionLogic::startMission(handIn);
    ASSERT_TRUE(advanceUntil([&] { return missions->getMissionType("hunt", "1") == MissionLogic::kWon; }))
        << "the row is handed in during the talk that asked for it";
}

}  // namespace
}  // namespace quorin::test
