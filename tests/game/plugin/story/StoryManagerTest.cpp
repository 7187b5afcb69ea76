#include <gmock/gmock.h>

#include "game/plugin/story/StoryNotes.h"
#include "game/plugin/story/ZGamePlugin.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/talk/Skip.h"
#include "game/world/WorldFixture.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Stories without a scene: each row carries a `note` that nothing acts on, and the rows that run are read
/// back from the log of passes.
class StoryManagerTest : public EngineTest {
public:
    StoryManagerTest() { Util::isStoryDebug = true; }

    static Value rows(std::string_view text) { return json::parse(text); }

    /// A manager in its init pass, with the mission record when given.
    Ref<StoryManager> story(const Value& arr, const Value& mo = {}) {
        manager = make<StoryManager>(arr, mo);
        manager->init();
        return manager;
    }
    /// Starts the story; the log of the init pass is forgotten first.
    void start() {
        clearLog();
        manager->start([this] { ++finished; });
    }

    /// The notes of the rows run so far, each time a pass ran over one.
    static std::vector<std::string> ran() { return ranNotes(); }

    Ref<StoryManager> manager;
    int finished = 0;
};

TEST_F(StoryManagerTest, AStoryWithoutRowsEndsInItsInitPassAndItsStartCallsBackAtOnce) {
    story(Value::list());
    EXPECT_TRUE(manager->isDisposed());
    start();
    EXPECT_EQ(finished, 1);
}

TEST_F(StoryManagerTest, TheInitPassEndsAtTheFirstRowThatMustWait) {
    const struct {
        const char* rows;
        std::vector<std::string> inInit;
        bool isEffectFin;
    } cases[] = {
        {R"([{"note":"a","name":"A"},{"note":"b","name":"B"},{"note":"c","name":"A"}])", {"a", "b", "c"}},
        {R"([{"note":"a","name":"A"},{"note":"b","delay":"100"}])", {"a", "b"}},
        {R"([{"note":"a","params":"时间:200"},{"note":"b"}])", {"a"}},
        {R"([{"note":"a","script":"f"},{"note":"b"}])", {"a"}},
        {R"([{"note":"a","params":"初始化;时间:200"},{"note":"b","script":"f"}])", {"a", "b"}},
        // A plain black screen is part of the opening while the stage's entry effect still plays.
        {R"([{"note":"a","params":"黑屏"},{"note":"b","script":"f"}])", {"a", "b"}, false},
        {R"([{"note":"a","params":"黑屏"},{"note":"b","script":"f"}])", {"a"}, true},
    };
    for (const auto& c : cases) {
        clearLog();
        ShowCurrScriptLogic::getInstance()->isEffectFin = c.isEffectFin;
        story(rows(c.rows));
        EXPECT_EQ(ran(), c.inInit) << c.rows;
        EXPECT_FALSE(manager->isDisposed()) << c.rows;
        // The row that ended the pass is the first that the started story runs.
        const int first = manager->index;
        clearLog();
        manager->isShowSelect = true;
        start();
        EXPECT_EQ(manager->index, first) << c.rows;
        manager->dispose();
    }
}

TEST_F(StoryManagerTest, ARowPlacingANameASecondTimeIsTheFirstRowOfTheStartedStory) {
    story(rows(R"([{"note":"a","name":"A"},{"note":"b","name":"A"},{"note":"c"}])"));
    EXPECT_THAT(ran(), ElementsAre("a", "b"));
    clearLog();
    start();
    EXPECT_THAT(ran(), ElementsAre("b", "c"));
    EXPECT_EQ(finished, 1);
}

TEST_F(StoryManagerTest, AMissionStoryResumesAtTheRowItSavedAndRunsNoneBefore) {
    const Value stage = json::parse(R"({"sceneID":"无明之城","missionObj":{"m1_0":5}})");
    ShowCurrScriptLogic::getInstance()->currGameStageInfo = stage;
    const Value mission = json::parse(R"({"id":"m1","childId":"0","storyId":"序章"})");
    const Value arr = rows(R"([{"note":"1"},{"note":"2"},{"note":"3"},{"note":"4"},{"note":"5"},
        {"note":"6","delay":"点击"},{"note":"7"}])");
    story(arr, mission);
    EXPECT_EQ(manager->missionStoryID, "序章");
    EXPECT_THAT(ran(), ElementsAre("6"));
    start();
    manager->isSave = true;
    manager->save();
    EXPECT_EQ(stage["missionObj"]["m1_0"], 5);
    Input::tap({100, 100});
    advance(20);
    EXPECT_THAT(ran(), ElementsAre("6", "7"));
    // The normal end forgets the progress.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(stage["missionObj"].has("m1_0"));

    // Saved at its last row or beyond, it ends in its init pass.
    stage["missionObj"].set("m1_0", 7);
    story(arr, mission);
    EXPECT_TRUE(manager->isDisposed());
}

TEST_F(StoryManagerTest, ALongStoryOfRowsThatDoNotHoldRunsWithoutDeepening) {
    Util::isStoryDebug = false;
    const Value arr = Value::list();
    for (int i = 0; i < 20000; ++i) arr.push(Value::record({{"note", i}}));
    story(arr);
    start();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(manager->index, 20000);
}

TEST_F(StoryManagerTest, APauseHoldsTheStoryAndADelayedRowLetsItGoOn) {
    const Value arr = rows(R"([{"note":"0","params":"时间:1"},{"delay":"1000"},{"note":"a"},
        {"note":"b","id":"s1","delay":"1000"},{"note":"c","delay":"点击"}])");
    story(arr);
    start();
    EXPECT_THAT(ran(), ElementsAre("0"));
    advance(900);
    EXPECT_THAT(ran(), ElementsAre("0"));
    advance(200);
    // "b" lets the story go on to "c" and runs itself a second later.
    EXPECT_THAT(ran(), ElementsAre("0", "a", "b", "c"));
    advance(1000);
    EXPECT_THAT(ran(), ElementsAre("0", "a", "b", "c", "b"));
    EXPECT_EQ(manager->storyID, "s1");
    // The story's array keeps what the run consumed of its own rows.
    EXPECT_EQ(arr[3]["delay"], "1000");
    EXPECT_EQ(finished, 0);
}

TEST_F(StoryManagerTest, ARowWhoseConditionFailsIsPassedOverAMomentLater) {
    const Value arr = rows(R"([{"note":"t","delay":"点击"},{"note":"a","con":"调试模式","delay":"点击"},
        {"note":"b","con":""},{"note":"c"}])");
    story(arr);
    start();
    Input::tap({100, 100});
    settle();
    EXPECT_THAT(ran(), ElementsAre("t"));
    advance(20);
    EXPECT_THAT(ran(), ElementsAre("t", "b", "c"));
    EXPECT_EQ(finished, 1);
    // The condition is taken off the manager's own copy only.
    EXPECT_TRUE(arr[2].has("con"));
}

TEST_F(StoryManagerTest, ATapWaitTakesTapsAfterItsDelayAndEndsByItselfAfterItsTimeOut) {
    story(rows(
        R"([{"note":"a","params":"时间:1"},{"note":"b","delay":"点击:500;3000"},{"note":"c","delay":"点击"},
        {"note":"d"}])"));
    start();
    EXPECT_EQ(TouchMask::instance->showID.identity(), manager.get());
    Input::tap({100, 100});
    advance(100);
    EXPECT_THAT(ran(), ElementsAre("a", "b"));
    advance(500);
    Input::tap({100, 100});
    advance(50);
    EXPECT_THAT(ran(), ElementsAre("a", "b", "c"));
    // Without a time-out the wait is for the tap alone.
    advance(5000);
    EXPECT_THAT(ran(), ElementsAre("a", "b", "c"));
    Input::pressKey('J');
    advance(50);
    EXPECT_THAT(ran(), ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(finished, 1);

    clearLog();
    story(rows(R"([{"note":"e","delay":"点击:0;3000"},{"note":"f"}])"));
    start();
    advance(3100);
    EXPECT_THAT(ran(), ElementsAre("e", "f"));
}

TEST_F(StoryManagerTest, ATapDoesNotStepARowThatWaitsForAnEndOfItsOwn) {
    story(rows(R"([{"note":"a","delay":"点击"},{"note":"b"}])"));
    start();
    manager->touchNext = false;
    Input::tap({100, 100});
    advance(50);
    EXPECT_THAT(ran(), ElementsAre("a"));
    manager->nextCG();
    EXPECT_THAT(ran(), ElementsAre("a", "b"));
}

TEST_F(StoryManagerTest, AStepWhileAnOptionListIsOpenIsRefused) {
    story(rows(R"([{"note":"a","delay":"点击"},{"note":"b"}])"));
    start();
    manager->isShowSelect = true;
    manager->nextCG();
    EXPECT_EQ(logged("nextCG返回:true false"), 1);
    EXPECT_THAT(ran(), ElementsAre("a"));
}

TEST_F(StoryManagerTest, ASkipRunsAPendingDelayedRowAtOnceAndStepsEveryRowASliceLater) {
    story(
        rows(R"([{"note":"a","delay":"3000","params":"时间:1"},{"note":"b","delay":"点击"},{"note":"c"}])"));
    start();
    EXPECT_THAT(ran(), ElementsAre("a", "b"));
    manager->skip();
    EXPECT_THAT(ran(), ElementsAre("a", "b", "a"));
    // The tap wait that was shown stays; the rows after it no longer wait.
    Input::tap({100, 100});
    advance(20);
    EXPECT_THAT(ran(), ElementsAre("a", "b", "a", "c"));
    EXPECT_EQ(finished, 1);
}

TEST_F(StoryManagerTest, ASkipThatEndsOutrightCallsTheFinishAndMarksTheTime) {
    story(rows(R"([{"note":"a","delay":"点击"},{"note":"b"}])"));
    start();
    manager->skipType = "直接结束";
    manager->skip();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(isNaN(Skip::forceEndTime));
    EXPECT_THAT(ran(), ElementsAre("a"));
}

TEST_F(StoryManagerTest, DisposalReportsTheEndOnlyOfAStoryThatTookItsLastRow) {
    story(rows(R"([{"note":"a"},{"note":"b","delay":"点击"}])"));
    start();
    manager->dispose();
    EXPECT_EQ(finished, 1);
    manager->dispose();
    EXPECT_EQ(finished, 1);

    finished = 0;
    story(rows(R"([{"note":"a","delay":"点击"},{"note":"b"}])"));
    start();
    manager->dispose();
    EXPECT_EQ(finished, 0);
    // A step that a wait asks for afterwards finds the story disposed.
    manager->nextCG();
    EXPECT_THAT(ran(), ElementsAre("a"));
    EXPECT_EQ(logged("nextCG返回:false true"), 1);
}

TEST_F(StoryManagerTest, TheOneTimeMarksGoAtTheNormalEndAndStayAfterADisposal) {
    const auto marks = [] { return SaveLogic::getInstance()->getObject("storyCatch"); };
    story(rows(R"([{"note":"a","id":"s1","delay":"点击"},{"note":"b"}])"));
    start();
    ZGamePlugin::addKey(manager->storyID, "钱_1");
    EXPECT_TRUE(ZGamePlugin::isAddKey("s1", "钱_1"));
    manager->dispose();
    EXPECT_TRUE(marks()["s1"]["钱_1"].truthy());

    story(rows(R"([{"note":"a","id":"s1","delay":"点击"},{"note":"b"}])"));
    start();
    manager->nextCG();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(marks().has("s1"));
    EXPECT_FALSE(ZGamePlugin::isAddKey("s1", "钱_1"));
}

TEST_F(StoryManagerTest, TheHoldIsTheStorysUntilItsEnd) {
    const auto host = StoryLogic::getInstance();
    story(rows(R"([{"note":"a","delay":"点击"},{"note":"b","params":"剧情解锁"}])"));
    EXPECT_TRUE(manager->isHold());
    start();
    manager->takeHold();
    EXPECT_TRUE(host->checkIsHold(Value(manager)));
    EXPECT_TRUE(host->checkIsSkip());
    manager->releaseHold();
    manager->checkNextHold();
    // The next row's params let the player keep control.
    EXPECT_FALSE(manager->isHold());
    manager->nextCG();
    EXPECT_FALSE(host->checkIsHold());
    EXPECT_FALSE(host->checkIsSkip());
}

}  // namespace
}  // namespace quorin::test
