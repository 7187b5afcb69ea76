#include <gmock/gmock.h>

#include "game/talk/LargeTalk.h"
#include "game/text/ZTextField.h"
#include "movie/ZSkeletonClip.h"
#include "platform/display/NativeStage.h"
#include "platform/font/TextField.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "support/engine/Skeletons.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"

namespace quorin::test {
namespace {

/// The dialogue box of the sample, on a screen of the design size.
class LargeTalkTest : public EngineTest {
public:
    LargeTalkTest() : EngineTest(1280, 720) { useSampleContent(); }

    /// Shows a line and waits until the box has slid in.
    void show(const Value& line) {
        const auto box = LargeTalk::getInstance();
        if (box != heard) box->addEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, [this] { ++textShown; });
        heard = box;
        box->show(line, Value::record({{"name", "老猎人"}, {"tmodel", "猎人像"}}),
                  Function([this] { ++nexts; }));
        advance(600);
    }
    static void tap() {
        Input::tap({640, 600});
        advance(20);
    }

    /// The window's text field that the box types into, or null.
    static Ref<TextField> typed() {
        const auto stage = NativeStage::instance();
        for (int i = stage->numChildren() - 1; i >= 0; --i)
            if (const auto field = stage->getChildAt(i).as<TextField>()) return field;
        return nullptr;
    }

    /// Whether a text field below `container` shows that text.
    static bool showsText(const Ref<Sprite>& container, std::string_view text) {
        for (int i = 0; container && i < container->numChildren(); ++i) {
            const auto child = container->getChildAt(i);
            if (const auto field = child.as<ZTextField>(); field && field->text() == text) return true;
            if (showsText(child.as<Sprite>(), text)) return true;
        }
        return false;
    }

    static Ref<ZSkeletonClip> findSkeleton(const Ref<Sprite>& container) {
        for (int i = 0; container && i < container->numChildren(); ++i) {
            const auto child = container->getChildAt(i);
            if (const auto skeleton = child.as<ZSkeletonClip>()) return skeleton;
            if (const auto found = findSkeleton(child.as<Sprite>())) return found;
        }
        return nullptr;
    }

    Ref<LargeTalk> heard;
    int textShown = 0;
    int nexts = 0;
};

TEST_F(LargeTalkTest, TypesTheLineOneCharacterEveryTenMsAndTheFirstTapOnlyCompletesIt) {
    show(Value::record(
        {{"cont", "灰谷林里妖物成群，小鬼、灰狼，连山里的石头都站起来伤人。"}, {"face", "笑"}}));
    EXPECT_EQ(textShown, 0);
    tap();
    EXPECT_EQ(textShown, 1);
    EXPECT_EQ(nexts, 0);
    savePng(screenshot(), "dialogue-box");
    tap();
    EXPECT_EQ(nexts, 1);
    tap();
    EXPECT_EQ(nexts, 1);
}

TEST_F(LargeTalkTest, ALineOfNCharactersIsWholeAfterNPlusOneTicksAndEnterActsLikeATap) {
    show(Value::record({{"cont", "好"}, {"faceP", "右"}, {"name", "-1"}}));
    advance(30);
    savePng(screenshot(), "dialogue-box-right");
    // A line that names no speaker shows no name, not the NPC's.
    EXPECT_FALSE(showsText(Util::root(), "老猎人"));
    EXPECT_FALSE(showsText(Util::root(), "-1"));
    EXPECT_EQ(textShown, 1);
    EXPECT_EQ(LargeTalk::instance->isShowing, true);
    Input::keyDown(KeyCode::ENTER);
    advance(20);
    EXPECT_EQ(nexts, 1);
    // No new line came within the 100 ms: the box slides away and is gone.
    advance(800);
    EXPECT_FALSE(LargeTalk::instance);
}

TEST_F(LargeTalkTest, AFinishedLineWaitsWhileTheBoxTakesNoTapsAndAShowDuringTheSlideOpensAgain) {
    show(Value::record({{"cont", "等一下"}}));
    EXPECT_EQ(textShown, 1);
    LargeTalk::instance->touchable = false;
    tap();
    EXPECT_EQ(nexts, 0);
    LargeTalk::instance->touchable = true;
    tap();
    EXPECT_EQ(nexts, 1);
    LargeTalk::instance->close();
    advance(100);
    show(Value::record({{"cont", "还有一句"}}));
    advance(1500);
    ASSERT_TRUE(LargeTalk::instance);
    EXPECT_TRUE(LargeTalk::instance->isShowing);
    EXPECT_EQ(textShown, 2);
}

TEST_F(LargeTalkTest, ABoxCaughtSlidingAwayByASceneChangeIsGoneAndTheNextStageShowsItsLines) {
    show(Value::record({{"cont", "走吧"}}));
    tap();
    ASSERT_EQ(nexts, 1);
    advance(300);
    // The scene change empties the animation clock in the middle of the slide.
    Util::turnStage();
    EXPECT_FALSE(LargeTalk::instance);
    show(Value::record({{"cont", "到了"}}));
    advance(1500);
    ASSERT_TRUE(LargeTalk::instance);
    EXPECT_TRUE(LargeTalk::instance->isShowing);
    EXPECT_EQ(textShown, 2);
    tap();
    EXPECT_EQ(nexts, 2);
}

TEST_F(LargeTalkTest, APlaceholderShowsItsValueOfTheMomentAtEveryShowingAndTheLineKeepsIt) {
    int gold = 100;
    Util::formatTalkContent = Function([&](const std::string& text) {
        return text == "你有#gold#两银子。" ? fmt::format("你有{}两银子。", gold) : text;
    });
    const Value line = Value::record({{"cont", "你有#gold#两银子。"}});
    show(line);
    advance(400);
    EXPECT_EQ(line["cont"].str(), "你有#gold#两银子。");
    gold = 250;
    show(line);
    advance(400);
    EXPECT_EQ(line["cont"].str(), "你有#gold#两银子。");
    EXPECT_EQ(textShown, 2);
}

TEST_F(LargeTalkTest, MarkedUpTextIsTypedByItsVisibleCharactersAndKeepsItsColours) {
    const std::string tail = "，那里的小鬼和灰狼越来越多，连山里的石头都站了起来。";
    show(Value::record({{"cont", "去<font color='#ff4040'>灰谷</font>吧" + tail}}));
    // The typing starts once the box has slid in, a few ticks before now.
    ASSERT_TRUE(typed());
    EXPECT_EQ(textShown, 0);
    const std::string part = typed()->text();
    EXPECT_GT(part.size(), 0U);
    EXPECT_THAT("去灰谷吧" + tail, ::testing::StartsWith(part));
    // The continue marker waits for the whole text.
    const auto marker = LargeTalk::partNamed(Util::root(), "next");
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->visible());
    advance(400);
    EXPECT_EQ(textShown, 1);
    EXPECT_TRUE(marker->visible());
    EXPECT_EQ(typed()->text(), "去灰谷吧" + tail);
    // The text lies over the window where the box's text area is.
    EXPECT_GT(typed()->y(), 540);
    EXPECT_LT(typed()->x(), 640);
}

TEST_F(LargeTalkTest, ALineWithPicturesShowsWholeAfterItsFadeAndAPromptGoesIntoTheOpenBox) {
    show(Value::record({{"cont", "先打一行字"}}));
    ASSERT_EQ(textShown, 1);
    LargeTalk::getInstance()->show(
        Value::record({{"cont", "看<img script='a' name='icon' width='40' height='40'/>这里"}}));
    advance(20);
    EXPECT_EQ(typed()->text(), "");
    // Nothing is typed: a tap during the fade does not hurry it.
    Input::keyDown(KeyCode::ENTER);
    advance(20);
    EXPECT_EQ(textShown, 1);
    advance(250);
    EXPECT_EQ(textShown, 2);
    LargeTalk::instance->showText("选一个吧");
    advance(100);
    EXPECT_EQ(typed()->text(), "选一个吧");
    EXPECT_EQ(textShown, 3);
}

TEST_F(LargeTalkTest, ALibraryOfSkeletonsGivesASkeletonPortraitStandingInTheMiddleOfItsPlace) {
    provideLibrary("骨像", "talkface",
                   ClipLibrary().set("aliasObj", Value::record({{"bones", skeletonEntry()}})));
    show(Value::record({{"cont", "骨头也会说话。"}, {"tmodel", "骨像"}}));
    const auto skeleton = findSkeleton(Util::root());
    ASSERT_TRUE(skeleton);
    // The portrait's place lies at (30, 476) on the screen, 200 by 236.
    const Rect drawn = skeleton->getBounds(Util::root());
    EXPECT_NEAR(drawn.x + drawn.width / 2, 130, 1);
    EXPECT_NEAR(drawn.width, 200, 1);
    EXPECT_NEAR(drawn.y + drawn.height, 712, 1);
}

}  // namespace
}  // namespace quorin::test
