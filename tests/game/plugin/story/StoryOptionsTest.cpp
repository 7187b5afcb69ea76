/*
 * Plays short stories whose rows wait for taps, answers them through `StoryManager::selectRet`,
 * and reads from the log which rows ran afterwards. `play` builds and starts a manager, `choose`
 * gives the player's answer, and `advance` moves time past the delayed step. Each end of a story
 * adds to `finished`, so a second ending would show as 2.
 */
#include <gmock/gmock.h>

#include "game/plugin/story/StoryNotes.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/world/WorldFixture.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "runtime/codec/Json.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// A story in the fight scene whose rows wait for taps, answered by choices from an option list.
class StoryOptionsTest : public WorldTest {
public:
    // Without the debug flag no rows are logged, and `ranNotes` would come back empty.
    StoryOptionsTest() {
        Util::isStoryDebug = true;
        makeWorld();
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
    }

    Ref<StoryManager> play(std::string_view rows) {
        manager = make<StoryManager>(json::parse(rows));
        manager->init();
        // Drops what the set-up pass in `init` logged, so that `ranNotes` sees the rows of the
        // started story alone.
        clearLog();
        manager->start([this] { ++finished; });
        return manager;
    }

    /// The player picks an option that jumps to `target`.
    void choose(std::string_view target) { manager->selectRet(Value::record({{"toId", target}})); }

    // Row `q` asks, `a` is the one step that an answer may cause, and `b` would betray a second
    // step.
    static constexpr std::string_view kThreeTaps =
        R"([{"note":"q","delay":"点击"},{"note":"a","delay":"点击"},{"note":"b","delay":"点击"}])";

    Ref<StoryManager> manager;
    int finished = 0;
};

TEST_F(StoryOptionsTest, AChoiceStepsTheStoryOnceWhetherItsTargetGoesOnOrNot) {
    struct Case {
        std::string_view target;
        bool isAtOnce;
    };
    // An empty target and a mission reset go on by themselves; a talk id leaves the step to the half second
    // after the choice.
    for (const Case c : {Case{"", true}, Case{"任务重置", true}, Case{"没有这段对话", false}}) {
        allowErrors();
        play(kThreeTaps);
        ASSERT_THAT(ranNotes(), ElementsAre("q")) << c.target;
        choose(c.target);
        EXPECT_EQ(ranNotes().size(), c.isAtOnce ? 2u : 1u) << c.target;
        // 499 ms lie just before the half second and 499 + 100 = 599 ms just after it, so the
        // delayed step has to fall between the two checks.
        advance(499);
        EXPECT_EQ(ranNotes().size(), c.isAtOnce ? 2u : 1u) << c.target;
        advance(100);
        EXPECT_THAT(ranNotes(), ElementsAre("q", "a")) << c.target;
        advance(2000);
        EXPECT_THAT(ranNotes(), ElementsAre("q", "a")) << c.target;
        manager->dispose();
    }
}

TEST_F(StoryOptionsTest, AChoiceThatOpensAnotherListHoldsTheStoryUntilThatListIsAnswered) {
    allowErrors();
    play(kThreeTaps);
    choose("选项:老猎人");
    EXPECT_TRUE(manager->isShowSelect);
    advance(600);
    EXPECT_THAT(ranNotes(), ElementsAre("q"));
    EXPECT_GE(logged("nextCG返回:true false"), 1);

    // An answer without a `toId` closes the list and steps at once: no time passes before `a` is
    // expected.
    manager->selectRet({});
    EXPECT_FALSE(manager->isShowSelect);
    EXPECT_THAT(ranNotes(), ElementsAre("q", "a"));
}

TEST_F(StoryOptionsTest, AChoiceAfterTheLastRowHandsControlBackAndEndsWhenTheScreensReturn) {
    allowErrors();
    GameUtil::currUIType = std::nullopt;
    play(R"([{"note":"q","delay":"点击"}])");
    EXPECT_TRUE(manager->isHold());
    choose("没有这段对话");
    advance(600);
    EXPECT_FALSE(manager->isHold());
    EXPECT_EQ(finished, 0);

    GameUtil::showUI("fight");
    advance(100);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager->isDisposed());
}

TEST_F(StoryOptionsTest, AStoryDisposedBeforeTheStepAfterAChoiceLeavesNoListenerForTheScreens) {
    allowErrors();
    GameUtil::currUIType = std::nullopt;
    play(R"([{"note":"q","delay":"点击"}])");
    choose("没有这段对话");
    manager->dispose();
    // Disposing already reports the end, so the count must stay at 1 when the screens return.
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
