/*
 * Drives a fighter with semicolon-separated action strings through gotoPlayAct and checks which
 * labels play, in what order, and what the options of a step leave behind. Time moves only through
 * advance and plays, so an expectation written right after gotoPlayAct sees what that call did at
 * once. The last test leaves the queue aside and asks checkEndLabel directly whether one label
 * leads on to another.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"

namespace quorin::test {
namespace {

using ActionQueueTest = FighterTest;

TEST_F(ActionQueueTest, PlaysItsStepsInTurnAndThenReturnsToIdle) {
    const auto hero = fighter();
    advance(100);
    std::vector<std::string> labels;
    hero->addEventListener(ZClip::EVENT_GOTOPLAYLABEL,
                           [&](const Event& event) { labels.push_back(event.data.str()); });
    int finished = 0;
    hero->addEventListener(ZGameSprite::EVENT_PLAY_ACT_FIN, [&] { ++finished; });

    hero->gotoPlayAct("前冲;攻击;收招");
    EXPECT_TRUE(hero->actplayStart);
    // Three labels have to play out first, so the limit is raised above the 3000 ms that plays
    // allows by default.
    ASSERT_TRUE(plays(hero, "待机", 4000));
    EXPECT_THAT(labels, ::testing::ElementsAre("前冲", "攻击", "收招", "待机"));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(hero->actplayStart);
}

TEST_F(ActionQueueTest, AMissingStepIsPassedOverWithItsName) {
    const auto hero = fighter();
    advance(100);
    hero->gotoPlayAct("不存在;收招");
    EXPECT_TRUE(takeError("没有找到标签:不存在"));
    // No time has passed since the call, so the missing step costs none: the next step is already
    // playing.
    EXPECT_EQ(hero->getCurrLabel(), "收招");
}

TEST_F(ActionQueueTest, AStepsRateHoldsThroughARealSkillAndGoesBackWithIt) {
    const auto hero = fighter();
    advance(100);
    hero->setCurrSkillObj(Value::record({{"id", "x"}, {"cd", 100}}));
    hero->gotoPlayAct("攻击:速率:1.5,残像;收招");
    EXPECT_EQ(hero->timeScale(), 1.5);
    EXPECT_FALSE(hero->effectGhost);
    ASSERT_TRUE(plays(hero, "收招"));
    // The rate came with the first step, yet the second step still plays at 1.5. Only clearing the
    // buffered actions puts it back to 1.
    EXPECT_EQ(hero->timeScale(), 1.5);

    hero->clearBufferAction();
    EXPECT_EQ(hero->timeScale(), 1);
}

TEST_F(ActionQueueTest, ALandingStepAheadIsCarriedOutAsTheStepBeforeItStarts) {
    const auto hero = fighter();
    advance(100);
    hero->gotoPlayAct("攻击;修改落地:跳落地;收招");
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    EXPECT_EQ(hero->f_label(), "跳落地");
    EXPECT_TRUE(hero->isModifyF_label);
    // Of three steps one is left: 攻击 is playing, and the landing step was already taken out of the
    // queue to set f_label.
    EXPECT_THAT(hero->actArr, ::testing::ElementsAre("收招"));
    EXPECT_TRUE(logged("修改落地标签:跳落地"));
}

TEST_F(ActionQueueTest, AnUntouchableStepLastsUntilTheNextReturnToIdle) {
    const auto hero = fighter();
    advance(100);
    // Leaving idle ends any such window, so the step comes after the dash.
    hero->gotoPlayAct("前冲;攻击:无敌");
    ASSERT_TRUE(plays(hero, "攻击"));
    EXPECT_TRUE(hero->isNoUnderAttack());
    EXPECT_TRUE(hero->isSkillWD);
    ASSERT_TRUE(plays(hero, "待机"));
    EXPECT_FALSE(hero->isNoUnderAttack());
}

TEST_F(ActionQueueTest, TheEndChainFollowsEndAndFallLabelsOnce) {
    const auto hero = fighter();
    const Value attack = Value::record({{"e_label", "收招"}});
    EXPECT_TRUE(hero->checkEndLabel("收招", attack));
    // This starts from the clip's own data for 收招 instead of a record made here.
    EXPECT_TRUE(hero->checkEndLabel("待机", hero->getLabelObj("收招")));
    EXPECT_FALSE(hero->checkEndLabel("跑", attack));
    EXPECT_TRUE(hero->checkEndLabel("跳落地", Value::record({{"fi_label", "跳落地"}})));
    // A ring of end labels ends the walk.
    const Value ring = Value::record({{"e_label", "环"}});
    EXPECT_FALSE(hero->checkEndLabel("外", ring));
}

}  // namespace
}  // namespace quorin::test
