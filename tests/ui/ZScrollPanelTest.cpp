/*
 * Drives a ZScrollPanel by touches and checks its offset, its fling, its elastic ends and the
 * click and hold events it sends. fill() builds the panel and records its events in `heard`, and
 * swipe() makes one press of a given distance and length. Offsets run from 0 down to the
 * viewport's size less the content's: six squares in 300 give -300.
 */
#include "ui/scrollpanel/ZScrollPanel.h"

#include "UITest.h"
#include "platform/display/Quad.h"
#include "tooles/util/Display.h"

namespace quorin::test {
namespace {

class ZScrollPanelTest : public UITest {
public:
    /// A viewport of 300 by 300 over that many squares of 100.
    void fill(int count, int type = ZScrollPanel::kVertical) {
        panel = root->addNew<ZScrollPanel>(type);
        for (int i = 0; i < count; ++i) panel->addNew<Quad>(100, 100);
        panel->setSize(300, 300);
        listen(panel, {ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, ZScrollPanel::EVENT_SCROLL_PANEL_HOLD});
    }
    static void swipe(Point way, double ms) {
        const Point start{150, 150};
        Input::touchBegin(start);
        // The whole way is covered at once and the finger then rests, so `ms` alone makes a swipe
        // quick or slow.
        Input::touchMove(start + way);
        advance(ms);
        Input::touchEnd(start + way);
    }

    Ref<ZScrollPanel> panel;
};

TEST_F(ZScrollPanelTest, AQuickSwipeFlingsAndSettlesAndASlowOneStays) {
    fill(50);
    swipe({0, -100}, 300);
    advance(500);
    EXPECT_EQ(panel->scrollY(), -100);

    swipe({0, -100}, 100);
    advanceFrames(2);
    // The swipe itself brings the panel to -200; the fling adds 40 in the first frame and 38,
    // which is 0.95 of it, in the second.
    EXPECT_NEAR(panel->scrollY(), -200 - 40 - 38, kRounding);
    advance(2000);
    // Steps shrinking by 0.95 without end would add 40 / 0.05 = 800 and reach -1000, so the fling
    // is ended before its last small steps.
    EXPECT_NEAR(panel->scrollY(), -953, 1);
    EXPECT_FALSE(AnimationClock::contains(panel));
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ZScrollPanelTest, AFlingRunsPastEitherEndAndComesBackExactly) {
    fill(6);
    for (const auto& [way, edge] : {std::pair{-100.0, -300.0}, {100.0, 0.0}}) {
        swipe({0, way}, 100);
        advanceFrames(10);
        // Positive when the panel is beyond the edge in the direction of the swipe: at -320 with
        // the edge at -300, -20 times -100 is 2000.
        EXPECT_GT((panel->scrollY() - edge) * way, 0);
        advance(2000);
        EXPECT_EQ(panel->scrollY(), edge);
        EXPECT_FALSE(AnimationClock::contains(panel));
    }
}

TEST_F(ZScrollPanelTest, TheBandGivesATenthUpToItsLimitAndSnapsBack) {
    fill(2, ZScrollPanel::kHorizontal);
    Input::touchBegin({10, 10});
    // Two squares are narrower than the viewport, so every pull is past an end: 500 gives 50,
    // while 1200 gives 90 and not 120.
    for (const auto& [pull, offset] : {std::pair{500, 50}, {1200, 90}, {-200, -20}}) {
        Input::touchMove({10.0 + pull, 10});
        EXPECT_NEAR(panel->scrollX(), offset, kRounding);
    }
    Input::touchEnd({-190, 10});
    advance(350);
    EXPECT_EQ(panel->scrollX(), 0);
}

TEST_F(ZScrollPanelTest, TellsTapsFromHoldsAndIsSilentOnceDisposed) {
    fill(6);
    swipe({0, -20}, 50);
    swipe({0, -20}, 1100);
    Input::touchBegin({150, 150});
    panel->dispose();
    advance(1100);
    // A move of 20 still counts as a press in place, and the third touch, cut short by dispose(),
    // adds no event.
    EXPECT_THAT(heard, ElementsAre("SCROLL_PANEL_CLICK", "SCROLL_PANEL_HOLD"));
}

TEST_F(ZScrollPanelTest, CallersSeeOnlyTheItems) {
    fill(6);
    panel->removeChildAt(0, true);
    panel->addContentHeight(30);
    // Neither the removal nor the added 30 shows until flushContentNum(); then the height is 5 *
    // 100 + 30 = 530, and the lowest offset 300 - 530 = -230.
    EXPECT_EQ(panel->contentHeight(), 600);
    panel->flushContentNum();
    panel->setScrollY(-1000);
    EXPECT_EQ(panel->scrollY(), -230);
    EXPECT_EQ(panel->getChildAt(4)->y(), 400);

    Util::clearDisposeDisplay(panel);
    // Clearing the panel removes its items only; it still hears the tap that follows.
    EXPECT_EQ(panel->numChildren(), 0);
    Input::tap({10, 10});
    EXPECT_THAT(heard, ElementsAre("SCROLL_PANEL_CLICK"));
}

}  // namespace
}  // namespace quorin::test
