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

// A wall at the east end that runs on past the world's end: an actor that arrives inside it is not put out
// and stands there out of reach, so every teleport lands on the open side of its face; nor does one land
// over a pit, to fall in.
TEST_F(WinkTest, ATeleportNeverLandsInsideAWallNorOverAPit) {
    world->areaBorders.push_back(Value::record(
        {{"排挤_东壁", Value::list({Value::record({{"isPush", true}, {"x", 1600}, {"x2", 2400}})})}}));
    world->areaBorders.push_back(Value::record(
        {{"排挤_界2_柱",
          Value::list({Value::record({{"isPush", true}, {"line", 2}, {"x", 800}, {"x2", 900}})})}}));
    // A flight that passes over the pit finds the test actor, which has no fall, in the air.
    allowErrors("在空中没有下落动作");
    world->areaBorders.push_back(
        Value::record({{"沟", Value::list({Value::record({{"hollow", true}, {"x", 300}, {"x2", 340}})})}}));
    struct Case {
        double toX;
        int lane;
        double fromX = 1500;
    };
    const Case cases[] = {{1700, 1}, {1990, 2}, {kNaN, 1}, {kNaN, 2},
                          {kNaN, 1}, {kNaN, 2}, {850, 2},  {325, 1, 200}};
    for (const Case& c : cases) {
        const auto actor = addFighter(winker(false));
        actor->gotoPlayLabel("瞬移结束");
        actor->setX(c.fromX);
        ASSERT_TRUE(actor->magicMove(c.toX, c.lane));
        ASSERT_TRUE(advanceUntil([&] { return !actor->wm->isStarting; }, 3000));
        const double half = std::isnan(actor->halfX) ? 0 : actor->halfX;
        EXPECT_LE(actor->x() + half, 1600) << "sent to " << c.toX << " on lane " << c.lane;
        if (c.lane == 2) EXPECT_FALSE(actor->x() + half > 800 && actor->x() - half < 900) << c.toX;
        EXPECT_FALSE(actor->x() + half > 300 && actor->x() - half < 340) << c.toX;
    }
    // On the other lane the pillar is no wall.
    const auto actor = addFighter(winker(false));
    actor->gotoPlayLabel("瞬移结束");
    ASSERT_TRUE(actor->magicMove(850, 1));
    ASSERT_TRUE(advanceUntil([&] { return !actor->wm->isStarting; }, 3000));
    EXPECT_THAT(actor->x(), DoubleNear(850, 1e-6));
}

}  // namespace
}  // namespace quorin::test
