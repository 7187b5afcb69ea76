/*
 * Runs the exit arrows and exit markers of the shared ShowGoLogic instance against simulated time.
 * The first tests call show() with bare records, while the second fixture builds a world with a
 * hero and a movement pad and places marks by stage position. Display parts may arrive late, so
 * the tests poll with advanceUntil before they read them. Since the instance is shared,
 * hiddenAll() or dispose() has to come between two measurements.
 */
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "../world/WorldFixture.h"
#include "game/input/ZContral.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"
#include "ui/ShowGoLogic.h"

namespace quorin::test {
namespace {

using ShowGoLogicTest = FighterTest;

TEST_F(ShowGoLogicTest, TheArrowShowsRestsAndComesBackUntilHiddenForGood) {
    Util::uiType = "4";
    const auto go = ShowGoLogic::getInstance();
    go->show(1);
    ASSERT_TRUE(advanceUntil([&] { return go->rightArrow() != nullptr; }));
    const auto arrow = go->rightArrow();
    EXPECT_TRUE(go->isRightShowing());
    EXPECT_FALSE(go->isLeftShowing());
    // The times add up from the arrow's arrival: 600 is past the fade-in, 3100 is inside the rest,
    // 4200 is after the return.
    advance(600);
    EXPECT_EQ(arrow->alpha(), 1);
    advance(2500);
    EXPECT_FALSE(go->isRightShowing()) << "it rests after 3 s";
    advance(1100);
    EXPECT_TRUE(go->isRightShowing()) << "and comes back 1 s later";

    go->hiddenAll(false);
    go->hiddenAll();
    // The wait is longer than the 1 s rest, so an arrow that was merely resting would be back by
    // now.
    advance(2000);
    EXPECT_FALSE(go->isRightShowing());
    EXPECT_FALSE(arrow->stage());
}

TEST_F(ShowGoLogicTest, OneMarkerPerExitAndADisabledExitIsPassedOver) {
    const auto go = ShowGoLogic::getInstance();
    const Value exit = Value::record({{"x", 900}, {"y", 500}, {"w", 100}, {"h", 100}});
    const Value p = Value::record({{"x", 950}, {"y", 550}});
    go->show(0, p, exit);
    // Showing the same exit again must reuse its marker, so the count stays at 1.
    go->show(0, p, exit);
    EXPECT_EQ(go->markerCount(), 1u);
    go->show(0, p, Value::record({{"o", Value::record({{"enabled", false}})}}));
    EXPECT_EQ(go->markerCount(), 1u);
    advance(200);

    go->hiddenAll();
    EXPECT_EQ(go->markerCount(), 0u);
    // The flag is read through the test's own handle, so hiddenAll() has to write it into the
    // shared exit record, not into a copy.
    EXPECT_TRUE(exit["disable"].truthy());
}

TEST_F(ShowGoLogicTest, TheRightArrowStandsFurtherInOutsideFights) {
    const auto xOf = [&](std::string_view uiType) {
        Util::uiType = std::string(uiType);
        const auto go = ShowGoLogic::getInstance();
        go->show(1);
        EXPECT_TRUE(advanceUntil([&] { return go->rightArrow() != nullptr; }));
        const double x = go->rightArrow()->x();
        // Disposing makes the next call build a new arrow for its own uiType; x has to be read
        // before that.
        go->dispose();
        return x;
    };
    const double inFight = xOf("4");
    // With a powerScale of 1, an arrow at x 1100 in a fight stands at 900 outside.
    EXPECT_NEAR(xOf("1") + 200 * Util::powerScale, inFight, 1e-9);
}

/// The marks over a fight stage's exits, with the hero's movement pad on show.
class ShowGoMarkTest : public WorldTest {
public:
    ShowGoMarkTest() {
        makeWorld();
        Util::uiType = "4";
        hero = watchman(2000);
        hero->contralStart(library("RoundControl", "other"), 1);
        advance(2000);
    }

    /// A mark whose foot stands at that point of the stage.
    void markAt(Point onStage) {
        // Marker and exit are given in the top layer's coordinates, so the stage point is
        // converted first.
        const Point p = world->getTopSp()->globalToLocal(onStage);
        // The exit is a 100 by 100 box with the point at the middle of its bottom edge: a local
        // point (600, 400) gives x 550 to 650 and y 300 to 400.
        go->show(0, Value::record({{"x", p.x}, {"y", p.y}}),
                 Value::record({{"x", p.x - 50}, {"y", p.y - 100}, {"w", 100}, {"h", 100}}));
        // This only waits for the new mark if no older one is left, so call hiddenAll() before
        // placing a second.
        EXPECT_TRUE(advanceUntil([&] { return go->markerCount() > 0; }));
        advance(200);
    }

    Ref<BasicPerson> hero;
    Ref<ShowGoLogic> go = ShowGoLogic::getInstance();
};

TEST_F(ShowGoMarkTest, AMarkInTheOpenBlinksButIsNeverGoneForLong) {
    markAt({600, 400});
    const auto mark = Util::findDisplayByName(world->getTopSp(), "IN");
    ASSERT_TRUE(mark);
    // Over three of its cycles the mark rests, unseen, for at most the second of its rest, and stands whole
    // again after each.
    double longestGone = 0;
    double gone = 0;
    double whole = 0;
    int rests = 0;
    constexpr double kStep = 50;
    for (double t = 0; t < 12'000; t += kStep) {
        advance(kStep);
        if (mark->alpha() < 0.5) {
            // A gone of zero means the previous sample was visible, so a dark stretch is counted
            // once, at its first sample.
            if (gone == 0) ++rests;
            gone += kStep;
            longestGone = std::max(longestGone, gone);
        } else {
            gone = 0;
            if (mark->alpha() == 1) whole += kStep;
        }
    }
    EXPECT_TRUE(mark->stage());
    // Without this check a mark that never blinks would pass the limit on longestGone.
    EXPECT_GE(rests, 2);
    EXPECT_LE(longestGone, 1000);
    // Of the 240 samples at least 168 must have full alpha; samples between 0.5 and 1 count
    // neither as gone nor as whole.
    EXPECT_GE(whole, 12'000 * 0.7) << "it stands whole most of the time";
}

TEST_F(ShowGoMarkTest, AMarkUnderTheMovementPadBringsTheArrowAboveIt) {
    const Rect pad = ZContralView::shownDrawnBounds();
    ASSERT_FALSE(pad.isEmpty());
    markAt({pad.center().x, pad.center().y + 30});
    EXPECT_TRUE(go->isLeftShowing()) << "the way on lies under the stick";

    // Clears the mark under the pad, so that the arrow state read next belongs to the new mark
    // alone.
    go->hiddenAll();
    markAt({pad.right() + 200, pad.center().y + 30});
    EXPECT_FALSE(go->isLeftShowing()) << "a mark in the open needs no arrow";
    EXPECT_FALSE(go->isRightShowing());

    // Under the fight's sword button, the arrow on the right.
    ZFightUI::ZFightUIClass = "com.velkor.quorin.ui.ZFightUI2";
    const auto hud = ZFightUI::getInstance();
    hud->show(hero);
    ASSERT_TRUE(advanceUntil([&] { return hud->ui() != nullptr; }));
    advance(600);
    const Rect sword = hud->ui()->child("攻击_btn_弹动")->getBounds(nullptr);
    go->hiddenAll();
    markAt({sword.center().x, sword.center().y + 30});
    EXPECT_TRUE(go->isRightShowing());
    EXPECT_FALSE(go->isLeftShowing());
}

}  // namespace
}  // namespace quorin::test
