/*
 * Runs the guide overlays against a display root built by hand, moving virtual time and sending
 * taps. The map guide looks for the enter button by name, then puts a guard and a bubble on the
 * root and waits for a tap near the button. The other guides here find no screen or wheel to point
 * at and have to end by themselves. However a guide ends, it must send close once, drop its guard
 * and, for the item wheel, let the fight go on; `closes` and `clicks` count what reached the
 * listeners.
 */
#include <gmock/gmock.h>

#include "logic/guide/MAPYD.h"
#include "logic/guide/QHYD.h"
#include "logic/guide/ZHYD.h"
#include "logic/stage/ParseMosterLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The bubbles are plain plates here.
class GuideTest : public EngineTest {
public:
    GuideTest() {
        provideLibrary("竞技场驯服引导", "ui",
                       ClipLibrary("jingjichangxunfuyindao")
                           .picture("plate", 100, 40, 0xF0E0C0)
                           .picture("cross", 20, 20, 0xC03030)
                           .clip("右面气泡引导", ClipRecord().layer({keyframe("plate")}))
                           .clip("左面气泡引导", ClipRecord().layer({keyframe("plate")}))
                           .clip("提示气泡文字右", ClipRecord().layer({keyframe("plate")}))
                           .clip("错误提示", ClipRecord().layer({keyframe("cross")})));
    }

    template <class Guide>
    void listen(const Ref<Guide>& guide) {
        guide->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
    }
    /// The map HUD's enter button, 100 by 50 at (400, 300), counting its taps.
    Ref<Quad> enterButton() {
        // The button sits one level down in a holder, so the guide has to search below the root's
        // own children. The holder is a Sprite and no ZClip, which keeps it out of `markers`.
        const auto holder = root->addNew<Sprite>();
        const auto button = holder->addNew<Quad>(100, 50);
        button->name = "进入_btn";
        button->setPosition(400, 300);
        button->addEventListener("EVENT_CLICK", [this] { ++clicks; });
        return button;
    }
    /// The clips on the display root other than the guide's bubble: its miss markers.
    int markers(const GuideOverlay& guide) const {
        int count = 0;
        for (int i = 0; i < root->numChildren(); ++i) {
            const auto clip = root->getChildAt(i).as<ZClip>();
            // While the bubble is not there yet, `tipZM` is null and each ZClip on the root is
            // counted. The tests therefore compare with a count taken beforehand and not with
            // zero.
            if (clip && clip != guide.tipZM) ++count;
        }
        return count;
    }

    int closes = 0;
    int clicks = 0;
};

TEST_F(GuideTest, TheMapGuideRefusesAWrongTapAndTapsTheEnterButtonForThePlayer) {
    const auto button = enterButton();
    const auto guide = make<MAPYD>();
    listen(guide);
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM != nullptr; }));
    const int others = markers(*guide);
    EXPECT_EQ(guide->clickD, button);
    EXPECT_EQ(guide->maskQ->parent(), root);

    // The doubled bounds reach from (350, 275) to (550, 375): one point beyond misses.
    Input::tap({349, 300});
    advance(20);
    EXPECT_EQ(markers(*guide), others + 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(guide->isDispose);
    advance(1100);
    EXPECT_EQ(markers(*guide), others) << "the marker fades and goes";

    // The edge itself belongs to the area. The point lies 50 to the left of the button, so the
    // click which the button hears is passed on by the guide and does not come from the tap's own
    // position.
    Input::tap({350, 300});
    advance(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(guide->tipZM, nullptr);
    // Disposing again after the guide has ended must do nothing, or listeners would act on a
    // second close.
    guide->dispose();
    EXPECT_EQ(closes, 1) << "close comes once";
}

TEST_F(GuideTest, TheMapGuideLooksForTheButtonUntilItComesAndAHiddenOneCounts) {
    const auto guide = make<MAPYD>();
    advance(1000);
    EXPECT_EQ(guide->tipZM, nullptr);
    // Before the bubble shows, a tap does nothing at all.
    const int others = markers(*guide);
    Input::tap({10, 10});
    advance(20);
    EXPECT_EQ(markers(*guide), others);
    const auto button = enterButton();
    button->setVisible(false);
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM != nullptr; }, 500));
    // Raised by 0.3 of the button's height.
    EXPECT_DOUBLE_EQ(guide->tipZM->y(), 285);
    // Later children are drawn above earlier ones: the bubble is last, at `numChildren() - 1`, and
    // the guard comes directly before it.
    EXPECT_EQ(root->getChildIndex(guide->maskQ), root->numChildren() - 2)
        << "the guard lies under the bubble";
}

TEST_F(GuideTest, ASceneChangeEndsARegisteredGuideWithClose) {
    const auto guide = make<MAPYD>();
    listen(guide);
    // No time passes between this call and the checks, so the guide must be disposed and its close
    // sent before `turnStage` returns. It is still looking for its button at this point.
    Util::turnStage();
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Util::findDisplayByName(root, "进入_btn"), nullptr);
}

TEST_F(GuideTest, AGuideWhoseScreenNeverComesEndsCleanlyAndStillSendsClose) {
    // The local reference keeps the object alive after `QHYD::instance` is cleared, which is what
    // allows `show` to be called on an ended guide below.
    const auto guide = QHYD::getInstance();
    listen(guide);
    EXPECT_TRUE(guide->show().isPresent());
    EXPECT_EQ(closes, 0) << "the caller gets the guide before its close";
    advance(20);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(QHYD::instance, nullptr);
    EXPECT_TRUE(guide->show().isNull()) << "an ended guide does nothing";
}

TEST_F(GuideTest, TheItemWheelGuideWithoutAWheelGivesTheFightBack) {
    const auto fight = ParseMosterLogic::getInstance();
    // Constructing the guide is enough to put the fight on hold, so each way the guide can end has
    // to release `_hold`, or the fight would stay stopped.
    const auto guide = make<ZHYD>();
    listen(guide);
    EXPECT_TRUE(fight->_hold);
    // Its first step comes half a second after the library.
    advance(GuideOverlay::kPatienceMs);
    EXPECT_TRUE(fight->_hold) << "it waits for the HUD to tell of its wheel";
    // The patience is counted from the first step and not from construction, so the end falls some
    // time after `kPatienceMs` has passed.
    ASSERT_TRUE(advanceUntil([&] { return guide->isDispose; }, 1000));
    advance(20);
    EXPECT_FALSE(fight->_hold);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(guide->maskQ, nullptr);
}

TEST_F(GuideTest, ALoadStillOnItsWayPutsOffTheGivingUpButNotForEver) {
    const auto fight = ParseMosterLogic::getInstance();
    const auto guide = make<ZHYD>();
    listen(guide);
    advance(100);
    // A request that is not started yet stays on its way, as a slow device's layout does.
    ZAssetManager::getInstance()->addLoad("慢界面", "ui");
    ASSERT_TRUE(GuideOverlay::isLoadingAssets());
    // Three times the usual patience passes with the request still pending, and the guide must not
    // give up.
    advance(3 * GuideOverlay::kPatienceMs);
    EXPECT_FALSE(guide->isDispose) << "late is not missing";
    EXPECT_EQ(closes, 0);
    // The request never completes, so only the upper limit `kLongestWaitMs` can end the wait here.
    ASSERT_TRUE(advanceUntil([&] { return guide->isDispose; }, GuideOverlay::kLongestWaitMs));
    advance(20);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(fight->_hold);
}

}  // namespace
}  // namespace quorin::test
