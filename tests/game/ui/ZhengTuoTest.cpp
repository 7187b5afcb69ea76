/*
 * Drives the break-free prompt through simulated taps, keys and time, and reads the result from
 * the hero who is held. The tests share the one prompt that getInstance hands out: show gives it a
 * hero and a tap count, taps raise clickNum and step the struggle clip, and hidden or a scene
 * change clears ZhengTuo::instance. After that, getInstance makes a new prompt with its count at
 * 0.
 */
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/ui/ZUI.h"
#include "platform/input/Input.h"
#include "support/Pixels.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "ui/ZhengTuo.h"

namespace quorin::test {
namespace {

/// A grabbed hero, who carries a struggle clip of four frames.
class ZhengTuoTest : public FighterTest {
public:
    ZhengTuoTest() {
        // The sample hero's combo names a label that its clip lacks.
        allowErrors("不存在的标签:重拳");
        hero->contralStart();
        struggle = make<ZClip>(Value(actorLibrary(ActorClip().label("挣扎", 4), "struggle")));
        hero->addChild(struggle);
    }

    // Each tap is followed by 20 ms, so n taps also use up 20n ms of a delay that is running.
    static void taps(int n) {
        for (int i = 0; i < n; ++i) {
            Input::tap({500, 300});
            advance(20);
        }
    }

    Ref<BasicPerson> hero = fighter();
    Ref<ZClip> struggle;
};

TEST_F(ZhengTuoTest, EachTapStepsTheStruggleAndTheTapAfterTheCountFreesTheHero) {
    const auto prompt = ZhengTuo::getInstance();
    prompt->show(hero, 3);
    EXPECT_TRUE(advanceUntil([&] { return prompt->prompt() != nullptr; })) << "its clip shows once loaded";
    EXPECT_TRUE(prompt->prompt()->stage());

    taps(1);
    EXPECT_EQ(struggle->getCurrLabel(), "挣扎");
    // The first tap has put the clip on its label, so the frame is read after it. The next two
    // taps step two frames, and the fourth tap is the one past the count of 3.
    const int first = struggle->currentFrame();
    taps(2);
    EXPECT_EQ(struggle->currentFrame(), first + 2) << "one frame a tap";
    EXPECT_NE(hero->getCurrLabel(), "击倒");

    // Without a break-free skill the hero falls out of the hold.
    taps(1);
    EXPECT_TRUE(plays(hero, "击倒"));
}

TEST_F(ZhengTuoTest, ThePromptOverTheGrab) {
    fighter("石卫", 360, "1");
    const auto prompt = ZhengTuo::getInstance();
    prompt->show(hero);
    ASSERT_TRUE(advanceUntil([&] { return prompt->prompt() != nullptr; }));
    advance(200);
    const auto shot = screenshot();
    savePng(shot, "grab-prompt");
    // The prompt stands in the middle of the screen, whatever its shape.
    const Rect drawn = prompt->prompt()->getBounds(nullptr);
    EXPECT_NEAR(drawn.center().x, Util::stageW / 2, 2);
    EXPECT_LT(drawn.bottom(), Util::stageH);
}

TEST_F(ZhengTuoTest, TheAttackKeyCountsAsATapAndOtherKeysDoNot) {
    const auto prompt = ZhengTuo::getInstance();
    prompt->show(hero);
    Input::pressKey('J');
    Input::pressKey('K');
    EXPECT_EQ(prompt->clickNum(), 1);
}

TEST_F(ZhengTuoTest, ShowingAgainKeepsTheCountAndAHideIsUndoneWithinItsDelay) {
    const auto prompt = ZhengTuo::getInstance();
    prompt->show(hero, 5);
    taps(2);
    prompt->show(fighter("小鬼", 600, "1"), 50);
    EXPECT_EQ(prompt->clickNum(), 2);
    EXPECT_EQ(prompt->clickFinNum(), 5);

    prompt->hidden();
    taps(1);
    EXPECT_EQ(prompt->clickNum(), 2) << "closing, it takes no taps";
    // The tap above took 20 ms, so the prompt is shown again 70 ms after hidden and must survive.
    // Further down, 120 ms without a show are enough to close it.
    advance(50);
    prompt->show(hero);
    advance(200);
    EXPECT_EQ(ZhengTuo::instance, prompt);
    taps(1);
    EXPECT_EQ(prompt->clickNum(), 3);

    prompt->hidden();
    advance(120);
    EXPECT_FALSE(ZhengTuo::instance);
    EXPECT_EQ(ZhengTuo::getInstance()->clickNum(), 0) << "a fresh prompt";
}

TEST_F(ZhengTuoTest, ASceneChangeClosesThePromptSoTheNextGrabShowsAgain) {
    ZhengTuo::getInstance()->show(hero);
    ASSERT_TRUE(advanceUntil([&] { return ZhengTuo::instance->prompt() != nullptr; }));
    const auto ui = ZhengTuo::instance->prompt();
    Util::turnStage();
    EXPECT_FALSE(ZhengTuo::instance);
    EXPECT_FALSE(ui->stage());

    const auto next = ZhengTuo::getInstance();
    next->show(hero);
    EXPECT_TRUE(next->isShowing());
    EXPECT_TRUE(advanceUntil([&] { return next->prompt() != nullptr; }));
}

TEST_F(ZhengTuoTest, AHeroOffTheScreenIsNotFreed) {
    const auto prompt = ZhengTuo::getInstance();
    prompt->show(hero, 0);
    // With a count of 0 the very first tap would free a hero on the stage, so it is his removal
    // that keeps him from falling.
    hero->removeFromParent();
    taps(1);
    advance(200);
    EXPECT_NE(hero->getCurrLabel(), "击倒");
}

}  // namespace
}  // namespace quorin::test
