/*
 * Plays short stories, written as JSON rows, in a sample fight scene and checks what ends each
 * kind of wait and how soon. A test sets up its fighters, lets play run the story up to a wait,
 * causes the awaited thing, and compares the notes of the rows that have run since. Time passes
 * through advance and its relatives, so notes that appear with no advance in between came
 * synchronously from the call before. The logic singletons and the log are shared by the stories
 * of one test, which is why play clears the log and why some tests dispose a story before they
 * start another.
 */
#include <gmock/gmock.h>

#include "game/camera/CameraLogic.h"
#include "game/plugin/story/StoryNotes.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/world/WorldFixture.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "runtime/codec/Json.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Stories over the sample's fight scene, with a hero and the rows' notes read back from the log of passes.
class StoryWaitsTest : public WorldTest {
public:
    StoryWaitsTest() {
        Util::isStoryDebug = true;
        makeWorld();
        hero = watchman(600);
        hero->name = "user";
        ShowStageLogic::getInstance()->user = hero;
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
    }

    /// A foe of the hero, named.
    Ref<BasicPerson> foe(std::string name, double x = 900) {
        const auto fighter = watchman(x, 1, "1");
        fighter->setFightData(json::parse(R"({"hp": 100, "group": "1"})"));
        fighter->name = std::move(name);
        return fighter;
    }

    /// Runs a story to its first wait; the log of its init pass is forgotten.
    Ref<StoryManager> play(std::string_view rows) {
        // The order matters: init leaves notes of its own, so the log is cleared after it and
        // before start. Rows that do not wait run inside start, so their notes can be read as soon
        // as play returns.
        manager = make<StoryManager>(json::parse(rows));
        manager->init();
        clearLog();
        manager->start([this] { ++finished; });
        return manager;
    }

    static std::vector<std::string> ran() { return ranNotes(); }

    Ref<BasicPerson> hero;
    Ref<StoryManager> manager;
    // Counts the end of every story of a test, since play does not reset it.
    int finished = 0;
};

// The wait names two labels, parted by a bar, and the actor plays the second one, so one match is
// enough. Adding the wait does not release it, although the label is already playing; the poll
// within the next 120 ms does.
TEST_F(StoryWaitsTest, ALabelWaitFindsALabelThatPlaysAlreadyAtTheNextPoll) {
    const auto a = foe("甲");
    a->gotoPlayLabel("走");
    play(R"([{"note":"w","delay":"点击"}])");
    manager->addCheckLabelCatch(a, json::parse(R"({"note":"label"})"), "攻击|走");
    EXPECT_THAT(ran(), ElementsAre("w"));
    advance(120);
    EXPECT_THAT(ran(), ElementsAre("w", "label"));
    EXPECT_TRUE(manager->labelCatch.empty());
}

// Adding the second wait takes the timeout from the first. After 10.2 s only "second" has been
// forced on, and another 20 s do not bring "first".
TEST_F(StoryWaitsTest, OnlyTheNewestLabelWaitTimesOutAndNotWhileTheWorldIsPaused) {
    const auto a = foe("甲");
    play(R"([{"note":"w","delay":"点击"}])");
    manager->addCheckLabelCatch(a, json::parse(R"({"note":"first"})"), "不存在");
    manager->addCheckLabelCatch(a, json::parse(R"({"note":"second"})"), "不存在");
    advance(10'200);
    EXPECT_TRUE(takeError("检测动作标签超时，强制继续"));
    EXPECT_THAT(ran(), ElementsAre("w", "second"));
    advance(20'000);
    EXPECT_THAT(ran(), ElementsAre("w", "second"));

    manager->addCheckLabelCatch(a, json::parse(R"({"note":"third"})"), "不存在");
    // The same 10.2 s that forced "second" on must leave "third" waiting while the world stands
    // still.
    world->isStop = true;
    advance(10'200);
    EXPECT_THAT(ran(), ElementsAre("w", "second"));
    EXPECT_FALSE(takeError("检测动作标签超时"));
}

TEST_F(StoryWaitsTest, AHealthBoundInPerCentIsMetByTheFirstChangeBelowIt) {
    const auto a = foe("甲");
    // The bound of 30% is 300 of 1000. The first hit leaves 400, which is 40% and too much; the
    // second leaves 250, or 25%, and releases the row inside modifyHP. The step sideways in
    // between shows that a change of place does not meet a health bound.
    a->maxHP = a->hp = 1000;
    play(R"([{"name":"甲","delay":"hp<30%"},{"note":"after"}])");
    a->modifyHP(-600);
    a->setX(a->x() + 50);
    advanceFrames(2);
    EXPECT_THAT(ran(), IsEmpty());
    a->modifyHP(-150);
    EXPECT_THAT(ran(), ElementsAre("after"));
}

TEST_F(StoryWaitsTest, AFightWaitEndsWithTheLastFoeOrAtOnceWithTheHerosDeath) {
    const auto a = foe("甲");
    play(R"([{"delay":"战斗完成"},{"note":"after","delay":"点击"}])");
    // The wait suppresses the default death logic as soon as it begins, and leaves the player free
    // to fight.
    EXPECT_TRUE(ShowStageLogic::instance->isNoDefaultDieLogic);
    EXPECT_FALSE(manager->isHold());
    advance(1000);
    EXPECT_THAT(ran(), IsEmpty());
    a->die();
    // The death of the last foe is not answered at once: nothing has moved after 300 ms, and the
    // next row has run by 600 ms. That row waits for a tap, so the story takes hold of the player
    // again.
    advance(300);
    EXPECT_THAT(ran(), IsEmpty());
    advance(300);
    EXPECT_THAT(ran(), ElementsAre("after"));
    EXPECT_TRUE(manager->isHold());
    manager->dispose();

    clearLog();
    foe("乙");
    play(R"([{"delay":"战斗完成"},{"note":"after"}])");
    // A foe is still alive here, so it is the hero's death alone that ends the wait, and without
    // any delay.
    hero->die();
    EXPECT_THAT(ran(), ElementsAre("after"));
}

// The second row pays 100 and needs a model that is not loaded yet, so the row is started again
// when its library arrives. Gold must go from 1000 to 1100; a payment on both runs would give
// 1200.
TEST_F(StoryWaitsTest, ARowThatWaitsForItsLibraryRunsAgainWithoutPayingTwice) {
    allowErrors("收钱");
    const auto role = RoleInfo::getInstance();
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000})"));
    play(R"([{"note":"t","delay":"点击"},{"name":"小鬼","model":"xiaogui","x":800,"params":"钱:100"},
        {"note":"after","delay":"点击"}])");
    manager->nextCG();
    EXPECT_TRUE(manager->isLoading);
    EXPECT_TRUE(advanceUntil([&] { return ran().size() == 2; }));
    EXPECT_TRUE(manager->getNameDisplay("小鬼"));
    EXPECT_EQ(role->gold(), 1100);
}

// The row creates the very fighter whose appearance it waits for. Row "a" stops at a tap, so a
// second step caused by the same appearance would show up as "b".
TEST_F(StoryWaitsTest, ARowThatMakesTheFighterItWaitsForStepsOnOnce) {
    play(R"([{"name":"丙","model":"shouyeren","x":500,"delay":"怪物出现"},{"note":"a","delay":"点击"},
        {"note":"b","delay":"点击"}])");
    advance(100);
    EXPECT_TRUE(manager->getNameDisplay("丙"));
    EXPECT_THAT(ran(), ElementsAre("a"));
}

TEST_F(StoryWaitsTest, ARowRunAfterItsStoryEndedTakesNoHold) {
    play(R"([{"note":"late","delay":"1000","params":"无视销毁;剧情锁定"}])");
    // The story counts as finished as soon as start returns, although its only row has a delay of
    // 1000. The row's note is there twice by 1100 ms, and its lock parameter must not leave a hold
    // that no running story could release.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(StoryLogic::getInstance()->checkIsHold());
    advance(1100);
    EXPECT_THAT(ran(), ElementsAre("late", "late"));
    EXPECT_FALSE(manager->isHold());
    EXPECT_FALSE(StoryLogic::getInstance()->checkIsHold());
}

TEST_F(StoryWaitsTest, ARowThatRemakesTheActorOfItsFrameWaitHoldsUntilTheFrame) {
    play(R"([{"name":"丙","model":"shouyeren","x":500},
        {"name":"丙","model":"shouyeren","delay":"帧:3"},{"note":"a","delay":"点击"},
        {"note":"b","delay":"点击"}])");
    const auto actor = manager->getNameDisplay("丙").as<ZGameSprite>();
    ASSERT_TRUE(actor);
    EXPECT_THAT(ran(), IsEmpty());
    // The frame is reached by playback, so the test polls for it and does not rely on a fixed
    // time. Finding "a" without "b" proves that the remade actor stepped the story once.
    EXPECT_TRUE(advanceUntil([&] { return !ran().empty(); }));
    EXPECT_THAT(ran(), ElementsAre("a"));
}

TEST_F(StoryWaitsTest, ADeathWaitGivesThePlayerControlUntilTheDeath) {
    const auto a = foe("甲");
    play(R"([{"delay":"死亡:无人","note":"gone"},{"delay":"死亡:甲"},{"note":"after","delay":"点击"}])");
    // A wait for someone who is not there ends at once.
    EXPECT_THAT(ran(), ElementsAre("gone"));
    // The player must be able to move in order to bring the death about, so a plain death wait
    // gives up the hold and the tap row after it takes it back.
    EXPECT_FALSE(manager->isHold());
    a->die();
    EXPECT_THAT(ran(), ElementsAre("gone", "after"));
    EXPECT_TRUE(manager->isHold());

    clearLog();
    const auto b = foe("乙");
    // The lock parameter overrides this: the story keeps its hold while it waits for the death.
    play(R"([{"delay":"死亡:乙","params":"剧情锁定"},{"note":"after"}])");
    EXPECT_TRUE(manager->isHold());
    b->die();
    EXPECT_THAT(ran(), ElementsAre("after"));
}

TEST_F(StoryWaitsTest, APlaceBoundStopsTheWalkerWhereItPassesIt) {
    const auto a = foe("甲", 300);
    play(R"([{"name":"甲","delay":"x>500"},{"note":"after"}])");
    // Rows give places in unscaled units while actors stand at scaled ones, so both sides must be
    // multiplied by powerScale. 450 is short of the bound of 500, and 520 is past it.
    a->setX(450 * Util::powerScale);
    advanceFrames(2);
    EXPECT_THAT(ran(), IsEmpty());
    a->setX(520 * Util::powerScale);
    advanceFrames(2);
    EXPECT_THAT(ran(), ElementsAre("after"));
    // Health changes do not touch a place bound.
    EXPECT_TRUE(manager->delayConCatch.empty());
}

TEST_F(StoryWaitsTest, AClearWaitWithoutFoesGoesOnASecondAfterItsRow) {
    play(R"([{"delay":"怪物清除完成"},{"note":"after"}])");
    advance(900);
    EXPECT_THAT(ran(), IsEmpty());
    advance(200);
    EXPECT_THAT(ran(), ElementsAre("after"));
}

TEST_F(StoryWaitsTest, ASectionWaitIgnoresOtherSectionsAndLetsTheCameraGo) {
    const auto fight = ParseMosterLogic::getInstance();
    play(R"([{"delay":"镜头完成:3"},{"note":"after"}])");
    // The lock is set after the wait has begun, so that finding it open at the end can be put down
    // to the wait's own end.
    world->setStoryLockCamera(true);
    fight->dispatchEventWith(ParseMosterLogic::EVENT_CLEAR_CAMERA, false, "2");
    EXPECT_THAT(ran(), IsEmpty());
    fight->dispatchEventWith(ParseMosterLogic::EVENT_CLEAR_CAMERA, false, "3");
    EXPECT_THAT(ran(), ElementsAre("after"));
    EXPECT_FALSE(world->storyLockCamera());
}

// Event waits do not stop the story, so all three rows run during play. Each later event repeats
// the note of the row whose actor sent it, in the order of sending, and the second event from the
// same actor adds nothing because its wait is used up.
TEST_F(StoryWaitsTest, EachEventWaitKeepsItsOwnRow) {
    const auto a = foe("甲");
    const auto b = foe("乙", 1200);
    play(R"([{"name":"甲","note":"a","delay":"事件:响"},{"name":"乙","note":"b","delay":"事件:响"},
        {"note":"w","delay":"点击"}])");
    EXPECT_THAT(ran(), ElementsAre("a", "b", "w"));
    clearLog();
    b->dispatchEventWith("响");
    a->dispatchEventWith("响");
    a->dispatchEventWith("响");
    EXPECT_THAT(ran(), ElementsAre("b", "a"));
}

TEST_F(StoryWaitsTest, ASkipDuringAWalkPutsTheWalkerOnItsMarkAndGoesOn) {
    const auto a = foe("甲", 300);
    play(R"([{"name":"甲","x":1500,"delay":"完成"},{"note":"after"}])");
    advance(100);
    EXPECT_THAT(ran(), IsEmpty());
    // After 100 ms the walk from 300 to 1500 is still under way. The skip has to put the actor on
    // the mark itself, or later rows would find him somewhere along the path.
    manager->skip();
    advance(20);
    EXPECT_NEAR(a->x(), 1500 * Util::powerScale, 1);
    EXPECT_THAT(ran(), ElementsAre("after"));
}

TEST_F(StoryWaitsTest, ASkipDuringAWaitedCameraMoveStillGoesOn) {
    // The speed is low enough that the camera cannot arrive during the test, so only the skip can
    // end the wait. The listener is asserted first to make sure that a move is really being waited
    // for.
    play(R"([{"type":"场景","x":2500,"delay":"完成","params":"速度:0.001"},{"note":"after"}])");
    advance(100);
    ASSERT_TRUE(world->cl->hasEventListener(CameraLogic::EVENT_CAMERA_FIN,
                                            Function(manager, &StoryManager::cameraMoveFin)));
    EXPECT_THAT(ran(), IsEmpty());
    manager->skip();
    advance(20);
    EXPECT_THAT(ran(), ElementsAre("after"));
}

TEST_F(StoryWaitsTest, ASceneSwitchWaitTakesOverTheSwitchToItsWarOnly) {
    play(R"([{"note":"jump","delay":"跳转场景:1002"},{"note":"w","delay":"点击"}])");
    EXPECT_THAT(ran(), ElementsAre("jump"));
    // The return value tells whether the story takes the switch over. War 1003 is refused and
    // leaves the rows alone; 1002 is accepted, runs the waiting row a second time and then goes on
    // to the next.
    EXPECT_FALSE(manager->turnStageCheckHandle("1003"));
    EXPECT_TRUE(manager->turnStageCheckHandle("1002"));
    EXPECT_THAT(ran(), ElementsAre("jump", "jump", "w"));
}

TEST_F(StoryWaitsTest, AHeldSceneSwitchIsMadeOnceTheStoryHasGone) {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    play(R"([{"note":"jump","delay":"跳转场景:幽洞"},{"note":"w","delay":"点击"}])");
    // The switch is held by its id while the story goes on. Disposing the story lets it through,
    // and the id is empty within the next 20 ms.
    switcher->parse(std::nullopt, "幽洞");
    EXPECT_THAT(ran(), ElementsAre("jump", "jump", "w"));
    EXPECT_EQ(switcher->outingWarID, "幽洞");
    manager->dispose();
    advance(20);
    EXPECT_FALSE(switcher->outingWarID);

    // A switch by scene id alone, held by a wait for any switch, is made again with its scene.
    clearLog();
    play(R"([{"note":"jump","delay":"跳转场景"},{"note":"w","delay":"点击"}])");
    switcher->parse("幽洞", std::nullopt);
    EXPECT_EQ(switcher->outingSceneID, "幽洞");
    manager->dispose();
    advance(20);
    EXPECT_FALSE(switcher->outingSceneID);
}

/// A story whose rows wait for taps, for the choices of an option list to answer.
constexpr std::string_view kThreeTaps =
    R"([{"note":"q","delay":"点击"},{"note":"a","delay":"点击"},{"note":"b","delay":"点击"}])";

/// The player picks an option that jumps to `target`.
void choose(const Ref<StoryManager>& manager, std::string_view target) {
    manager->selectRet(Value::record({{"toId", target}}));
}

TEST_F(StoryWaitsTest, AChoiceStepsTheStoryOnceWhetherItsTargetGoesOnOrNot) {
    struct Case {
        std::string_view target;
        bool isAtOnce;
    };
    // An empty target and a mission reset go on by themselves; a talk id leaves the step to the half second
    // after the choice.
    for (const Case c : {Case{"", true}, Case{"任务重置", true}, Case{"没有这段对话", false}}) {
        allowErrors();
        play(kThreeTaps);
        ASSERT_THAT(ran(), ElementsAre("q")) << c.target;
        choose(manager, c.target);
        EXPECT_EQ(ran().size(), c.isAtOnce ? 2u : 1u) << c.target;
        // The 499 ms stop just short of the half second and the next 100 ms cross it. The 2000 ms
        // after that would reveal a second step for the targets that had already gone on at once.
        advance(499);
        EXPECT_EQ(ran().size(), c.isAtOnce ? 2u : 1u) << c.target;
        advance(100);
        EXPECT_THAT(ran(), ElementsAre("q", "a")) << c.target;
        advance(2000);
        EXPECT_THAT(ran(), ElementsAre("q", "a")) << c.target;
        manager->dispose();
    }
}

TEST_F(StoryWaitsTest, AChoiceThatOpensAnotherListHoldsTheStoryUntilThatListIsAnswered) {
    allowErrors();
    play(kThreeTaps);
    choose(manager, "选项:老猎人");
    EXPECT_TRUE(manager->isShowSelect);
    advance(600);
    EXPECT_THAT(ran(), ElementsAre("q"));
    // The delayed step of the first choice was tried and turned back by the open list; without
    // this check a step that was not made at all would look the same.
    EXPECT_GE(logged("nextCG返回:true false"), 1);

    // An empty answer closes the list and steps at once, just as an empty target does.
    manager->selectRet({});
    EXPECT_FALSE(manager->isShowSelect);
    EXPECT_THAT(ran(), ElementsAre("q", "a"));
}

TEST_F(StoryWaitsTest, AChoiceAfterTheLastRowHandsControlBackAndEndsWhenTheScreensReturn) {
    allowErrors();
    // With no current screen the story cannot end after its last row. It gives up its hold, stays
    // alive, and finishes once a screen is shown.
    GameUtil::currUIType = std::nullopt;
    play(R"([{"note":"q","delay":"点击"}])");
    EXPECT_TRUE(manager->isHold());
    choose(manager, "没有这段对话");
    advance(600);
    EXPECT_FALSE(manager->isHold());
    EXPECT_EQ(finished, 0);

    GameUtil::showUI("fight");
    advance(100);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager->isDisposed());
}

TEST_F(StoryWaitsTest, AStoryDisposedBeforeTheStepAfterAChoiceLeavesNoListenerForTheScreens) {
    allowErrors();
    GameUtil::currUIType = std::nullopt;
    play(R"([{"note":"q","delay":"点击"}])");
    choose(manager, "没有这段对话");
    manager->dispose();
    // Disposing reports the end by itself. The step that was due half a second after the choice
    // then falls into a disposed story and must neither wait for a screen nor report a second end.
    EXPECT_EQ(finished, 1);
    advance(600);
    clearLog();
    GameUtil::showUI("fight");
    advance(100);
    EXPECT_EQ(logged("nextCG返回"), 0);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace quorin::test
