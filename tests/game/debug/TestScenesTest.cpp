/*
 * Starts the debug scenes by class name, or builds them directly, and checks what each shows, logs
 * and leaves behind. The scenes share state through Util, SaveLogic and the display root, so a
 * test binds its own button or library before the scene is made and looks at the shared state
 * afterwards. Launching through Util::test matters where the clean-up of an earlier scene is under
 * test, as that call runs the registered teardowns.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "movie/particle/ZParticle.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "test/ArenaScene.h"
#include "test/SkillList.h"
#include "test/TestSkill.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

using TestScenes = EngineTest;

TEST_F(TestScenes, EveryOfferedSceneIsFoundByItsFullName) {
    for (const Value& name : Util::testParameterArr.items()) {
        EXPECT_TRUE(ClassInfo::find(name.view())) << name.str();
    }
    // Looked up by full name as well, whether or not the list above offers them.
    for (const char* name : {"com.velkor.quorin.test.TestIOS", "com.velkor.quorin.test.TestSkill",
                             "com.velkor.quorin.test.TestP2PConn"}) {
        EXPECT_TRUE(ClassInfo::find(name)) << name;
    }
}

TEST_F(TestScenes, WhatASceneLeavesGoesWhenTheNextOneStarts) {
    int teardowns = 0;
    Util::addTestTeardown(Function([&] { ++teardowns; }));
    Util::test("");
    EXPECT_EQ(teardowns, 0) << "an empty launch only clears the assets and the world";
    Util::test("com.velkor.quorin.test.TestSort");
    EXPECT_EQ(teardowns, 1);
    // The count stays at 1 because a teardown is dropped once it has run.
    Util::test("com.velkor.quorin.test.TestSort");
    EXPECT_EQ(teardowns, 1);
}

TEST_F(TestScenes, TheSkillBenchsPauseButtonOffersTheWayOut) {
    allowErrors();
    // Empty functions serve as markers here: what counts is which one is bound. `pause` and
    // `rebound` have the same body and must still compare as different.
    const Function pause([] {});
    // Bound before the bench is made, since the bench puts its own function in this place and has
    // to remember the earlier one.
    Util::pluginObj.set("showZhanting", pause);
    const auto bench = make<TestSkill>();
    EXPECT_EQ(SaveLogic::getInstance()->getObject("autoStartClass"), "com.velkor.quorin.test.TestSkill");

    Util::callPlugin("showZhanting");
    EXPECT_TRUE(ZAlert::instance) << "the pause button asks";
    // Answers the question directly, without pressing a button of the alert. Cancel must leave the
    // stored start class alone.
    bench->leaveAnswer(ZAlert::CANCEL);
    EXPECT_EQ(SaveLogic::getInstance()->getObject("autoStartClass"), "com.velkor.quorin.test.TestSkill");
    int restarts = 0;
    // Replaces the restart with a counter. OK has to clear the stored class as well, or a restart
    // would lead back to the bench.
    Util::restartFun = Function([&] { ++restarts; });
    bench->leaveAnswer(ZAlert::OK);
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("autoStartClass").isNull());
    EXPECT_EQ(restarts, 1);

    Util::test("com.velkor.quorin.test.TestSort");
    EXPECT_EQ(Util::pluginObj["showZhanting"], pause) << "the next scene gives the button back";

    make<TestSkill>();
    const Function rebound([] {});
    Util::pluginObj.set("showZhanting", rebound);
    // The teardown gives back the remembered button only while the bench's own is still bound.
    // Here another was bound meanwhile, and restoring would overwrite it.
    Util::test("com.velkor.quorin.test.TestSort");
    EXPECT_EQ(Util::pluginObj["showZhanting"], rebound) << "a button bound anew since stays";
}

TEST_F(TestScenes, TheParticleEditorBurstsFromTheMiddleWithThePicturesItIsGiven) {
    ClipLibrary pictures;
    pictures.picture("光点", 6, 6);
    provideLibrary("粒子库", "effect", pictures);
    const Value scene = ClassInfo::find("test.TestZParticle")->create();
    const Ref<Object> editor = scene.as<Object>();
    // The editor adds its particle system to the root, where it is the last child.
    const auto system = root->getChildAt(root->numChildren() - 1).as<ZParticle>();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->x(), std::floor(Util::stageW / 2));
    EXPECT_EQ(system->y(), std::floor(Util::stageH / 2));
    EXPECT_TRUE(system->particles().empty()) << "no burst before the first flush";

    const Function flush = editor->getMember("flush").asFunction();
    flush();
    EXPECT_TRUE(system->particles().empty()) << "the default names no picture";

    // Names are separated by a semicolon. One of them exists in the library provided above and the
    // other nowhere, so a part of the 40 particles is lost.
    editor->getMember("textures").set("val", "光点;missing");
    editor->getMember("num").set("val", 40);
    flush();
    const size_t made = system->particles().size();
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 40u) << "a name found nowhere makes no particle";
    // Moves the particles one step first, because a missing spin would spoil the positions only
    // once they are calculated.
    system->advanceTime(0.1);
    for (const auto& particle : system->particles()) {
        EXPECT_FALSE(isNaN(particle.position.x) || isNaN(particle.position.y))
            << "the record has no spin, and still shows";
    }
    flush();
    EXPECT_LE(system->particles().size(), 40u) << "a flush replaces the burst";
}

TEST_F(TestScenes, TheSortPutsNegativesFirstAndOtherwiseTheLarger) {
    ClassInfo::find("test.TestSort")->create();
    // Both groups run from larger to smaller: -10, -30, -300, then 530 down to 1. Comparing the
    // whole logged line checks the order and the contents at once.
    EXPECT_EQ(
        logged(R"([{"num":-10},{"num":-30},{"num":-300},{"num":530},{"num":320},{"num":100},{"num":1}])"), 1);
}

TEST_F(TestScenes, TheSkillListTakesTheJobsRowsAndMendsTheIncompleteOnes) {
    const Value table = json::parse(R"({"技能": {"z": [{"level": "9", "job": "1"}]},
        "技能动作": {"a": [{"level": "2", "job": "1"}, {"job": "2"}], "b": [{"label": "y"}, {"label": "y"}]}})");
    // For job 2, row "a" of job 1 is skipped and the one without a level gets 1. Both "b" rows
    // lack job and level, so each becomes job 2, level 1, and the second is reported as a
    // duplicate but still listed.
    EXPECT_EQ(SkillList::build(table, "2"), "a:1;b:1;b:1");
    EXPECT_TRUE(takeError("技能ID:b 有重复"));
    EXPECT_EQ(logged("技能ID:a 没有等级，默认生成1级进行测试"), 1);
    EXPECT_EQ(logged("技能ID:b 没有职业，默认生成职业2进行测试"), 2);
    EXPECT_EQ(table["技能动作"]["b"][0]["job"], "2") << "the defaults stay in the table";
    // Without a "技能动作" sheet the rows come from "技能", where "z" has level 9 for job 1.
    EXPECT_EQ(SkillList::build(json::parse(R"({"技能": {"z": [{"level": "9", "job": "1"}]}})"), "1"), "z:9");
}

TEST_F(TestScenes, TheArenaHandsOutItsPaletteFromTheEnd) {
    allowErrors();
    const auto arena = make<TestDoujichang>();
    arena->keyHandle('1');
    EXPECT_EQ(arena->colour, 0xFF00FFu);
    arena->keyHandle('2');
    EXPECT_EQ(arena->colour, 0x00FFFFu);
    arena->keyHandle('1');
    EXPECT_EQ(arena->colour, 0xFF00FFu) << "a key keeps its colour";
    // With keys 1 and 2 this makes six colours handed out, which empties the palette.
    for (const int key : {'3', '4', '5', '6'}) arena->keyHandle(key);
    EXPECT_EQ(arena->colour, 0xFF0000u);
    EXPECT_TRUE(arena->palette.empty());
    // A key that comes after the last colour still becomes the current group.
    arena->keyHandle('7');
    EXPECT_EQ(arena->groupKey, '7');

    // Starts the colours over: the first one is handed out again, and a single entry is left in
    // place of the earlier ones.
    arena->keyHandle('C');
    EXPECT_EQ(arena->colour, 0xFF00FFu);
    EXPECT_EQ(arena->colours.size(), 1u);
    arena->keyHandle(' ');
    EXPECT_TRUE(arena->isAI);
}

}  // namespace
}  // namespace quorin::test
