#include <gmock/gmock.h>

#include "game/world/WinkMoveLogic.h"
#include "support/engine/Actors.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::DoubleNear;

/// Teleports of an actor that announces them ("瞬移开始") and shows its arrival ("瞬移结束").
class WinkTest : public ActorTest {
public:
    WinkTest() {
        world->leftBorder = 0;
        world->rightBorder = 2000;
    }

    static ActorClip winker(bool isAnnounced = true) {
        ActorClip clip = ActorClip::standard();
        if (isAnnounced) clip.label("瞬移开始", 4);
        return clip.label("瞬移结束", 4);
    }
};

TEST_F(WinkTest, AnAnnouncedTeleportMovesWhenItsLabelEndsAndFinishesAfterItsArrival) {
    const auto actor = addFighter(winker());
    actor->gotoPlayLabel("待机");
    int finishes = 0;
    ASSERT_TRUE(actor->magicMove(900, 2, Function([&] { ++finishes; })));
    EXPECT_EQ(actor->currPlayLabel(), "瞬移开始");
    const auto wink = actor->wm;
    EXPECT_FALSE(wink->isStarting) << "armed, not yet moving";
    EXPECT_EQ(wink->toX, 900);

    ASSERT_TRUE(advanceUntil([&] { return wink->isStarting; }, 2000));
    EXPECT_EQ(actor->alpha(), 0);
    EXPECT_EQ(actor->line(), 2) << "the lane is set as the move begins";
    EXPECT_FALSE(actor->magicMove(100, 1)) << "one runs already";
    advance(1200);
    EXPECT_EQ(finishes, 0);
    ASSERT_TRUE(advanceUntil([&] { return actor->currPlayLabel() == "瞬移结束"; }, 2000));
    EXPECT_THAT(actor->x(), DoubleNear(900, 1e-6));
    ASSERT_TRUE(advanceUntil([&] { return finishes > 0; }, 2000)) << "the next label ends the teleport";
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(wink->isStarting);
    EXPECT_TRUE(std::isnan(wink->toX));
    EXPECT_EQ(actor->alpha(), 1);
}

TEST_F(WinkTest, AnArrivalAlreadyShownFinishesAtOnce) {
    const auto actor = addFighter(winker(false));
    actor->gotoPlayLabel("瞬移结束");
    bool isDone = false;
    ASSERT_TRUE(actor->magicMove(600, 1, Function([&] { isDone = true; })));
    EXPECT_TRUE(actor->wm->isStarting) << "nothing to announce: it moves at once";
    ASSERT_TRUE(advanceUntil([&] { return isDone; }, 3000));
    EXPECT_FALSE(actor->wm->isStarting);
    EXPECT_TRUE(actor->magicMove(300, 1)) << "and it can teleport again";
}

TEST_F(WinkTest, ATeleportWithNothingStoredKeepsItsOwnLane) {
    const auto actor = addFighter(winker(false));
    actor->gotoPlayLabel("待机");
    ASSERT_TRUE(actor->magicMove(kNaN, 2));
    EXPECT_EQ(actor->wm->line, 2);
    EXPECT_EQ(actor->line(), 2);
    EXPECT_GE(actor->x(), 0);

    actor->isDie = true;
    EXPECT_FALSE(actor->wm->start(100, 1)) << "the dead do not teleport";
}

}  // namespace
}  // namespace quorin::test
