/*
 * Puts two actors into a live world, has them speak through talk bubbles, and checks who is on
 * show as game time is moved on by hand. A check made right after a call sees only what that call
 * does at once, while one made after an advance also sees loads and fades. The skip button, a
 * shared instance, is tried in the same way with taps and a pause.
 */
#include <gmock/gmock.h>

#include "game/actor/ZGameSprite.h"
#include "game/talk/Skip.h"
#include "game/talk/TalkBubble.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/world/ZWorld.h"
#include "platform/input/Input.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"

namespace quorin::test {
namespace {

/// Two actors of a live world, who speak in the sample's bubbles.
class TalkBubbleTest : public ActorTest {
public:
    TalkBubbleTest() {
        useSampleContent();
        // Speech without its sound file reports an error, so both wordings are allowed for these
        // tests.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        a = addActor(ActorClip::standard(), 300);
        b = addActor(ActorClip::standard(), 700);
    }

    static bool isOnShow(const Ref<ZGameSprite>& actor) { return actor->isTalkShowing(); }

    Ref<ZGameSprite> a;
    Ref<ZGameSprite> b;
};

// The last flag decides what the other speaker's next line does to a bubble: with false it goes,
// with true it stays.
TEST_F(TalkBubbleTest, ABubbleNotKeptGivesWayToTheNextSpeakersButAKeptOneStays) {
    a->talkBubble("我先说。", 400, {}, false);
    advance(1500);
    EXPECT_TRUE(isOnShow(a));
    b->talkBubble("轮到我了。", 400, std::string("乙"), false);
    advance(1500);
    EXPECT_FALSE(isOnShow(a));
    EXPECT_TRUE(isOnShow(b));

    a->talkBubble("这句留着。", 400, {}, true);
    advance(1500);
    b->talkBubble("我也再说一句。", 400, {}, false);
    advance(1500);
    EXPECT_TRUE(isOnShow(a));
    // A kept bubble outlasts other speakers but not this call, which clears it along with the
    // unkept one.
    TalkBubbleLogic::hiddenAll();
    advance(1500);
    EXPECT_FALSE(isOnShow(a));
    EXPECT_FALSE(isOnShow(b));
}

TEST_F(TalkBubbleTest, ABubbleHiddenBeforeItsLibraryCameNeverShowsAndLeavesItsActorFreeToTalk) {
    b->talkBubble("还没画出来。", 400, {}, false);
    // No time has passed yet, so this state tells of a bubble that was asked for, not one already
    // drawn.
    EXPECT_TRUE(isOnShow(b));
    b->hiddenBubble();
    EXPECT_FALSE(isOnShow(b));
    // This wait gives a load still under way the time to end; its late arrival must not bring the
    // bubble back.
    advance(1500);
    EXPECT_FALSE(isOnShow(b));
    a->talkBubble("我来说。", 400, {}, false);
    advance(1500);
    EXPECT_TRUE(isOnShow(a));
}

TEST_F(TalkBubbleTest, ASceneChangeTakesAwayABubbleThatItsUserPlacedItself) {
    const auto caption = make<TalkBubble>(false);
    caption->showText("画外音。", 400);
    // No actor holds this bubble, so the scene change itself has to dispose of it and detach it
    // from the root.
    Util::root()->addChild(caption);
    advance(500);
    Util::turnStage();
    EXPECT_TRUE(caption->isDisposed());
    EXPECT_FALSE(caption->parent());
}

TEST_F(TalkBubbleTest, ABubbleWithATimeHidesAfterItOfGameTime) {
    a->talkBubble("三秒。", 400, {}, false, 0, 3000);
    advance(2900);
    EXPECT_TRUE(a->isTalkShowing());
    // It starts to hide at 3000 ms and is gone when its fade of a second ends.
    advance(1200);
    EXPECT_FALSE(isOnShow(a));
}

TEST_F(TalkBubbleTest, TheSkipButtonComesUpWithinASecondAndTakesNoTapsInAPause) {
    int skips = 0;
    const auto button = Skip::getInstance();
    button->show(Function([&] { ++skips; }));
    EXPECT_FALSE(button->parent());
    advance(1100);
    ASSERT_TRUE(button->parent());
    // The box is read while the button is on show, because the second tap needs the same spot when
    // the pause has hidden it.
    const Rect box = button->getBounds(Util::root());
    Input::tap({box.x + box.width / 2, box.y + box.height / 2});
    advance(20);
    EXPECT_EQ(skips, 1);
    Util::setIsPauseing(true);
    EXPECT_FALSE(button->visible());
    Input::tap({box.x + box.width / 2, box.y + box.height / 2});
    advance(20);
    EXPECT_EQ(skips, 1);
    Util::setIsPauseing(false);
    EXPECT_TRUE(button->visible());
    Skip::setIsShow(false);
    EXPECT_FALSE(button->visible());
}

}  // namespace
}  // namespace quorin::test
