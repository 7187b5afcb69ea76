#include <gmock/gmock.h>

#include "FighterTest.h"

namespace quorin::test {
namespace {

using PushingTest = FighterTest;

TEST_F(PushingTest, TwoFoesOfOneWeightShareTheOverlap) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto foe = fighter("守夜人", 340, "2");
    advance(100);
    const double overlap = hero->getRejectArea()["x2"].toNumber() - foe->getRejectArea()["x"].toNumber();
    ASSERT_GT(overlap, 10);

    hero->checkBorder();
    EXPECT_NEAR(hero->x(), 300 - overlap / 2, 0.5);
    EXPECT_NEAR(foe->x(), 340 + overlap / 2, 0.5);
    EXPECT_LE(hero->getRejectArea()["x2"].toNumber(), foe->getRejectArea()["x"].toNumber() + 0.5);
}

TEST_F(PushingTest, TheLighterBodyGivesWay) {
    const auto imp = fighter("小鬼", 300, "2");
    const auto guard = fighter("石卫", 330, "-1");
    advance(100);
    ASSERT_GT(guard->bodyWeight(), 2 * imp->bodyWeight());
    const double guardX = guard->x();
    imp->checkBorder();
    EXPECT_EQ(guard->x(), guardX) << "twice as heavy, it is not moved at all";
    EXPECT_LT(imp->x(), 300);
}

TEST_F(PushingTest, FightersOfOneSideOrOfTwoLanesPassThroughEachOther) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto friendly = fighter("守夜人", 320, "-1");
    const auto behind = fighter("守夜人", 310, "2", 2);
    advance(100);
    hero->checkBorder();
    EXPECT_EQ(hero->x(), 300);
    EXPECT_EQ(friendly->x(), 320);
    EXPECT_EQ(behind->x(), 310);
}

TEST_F(PushingTest, AHiddenFighterComesBackOnTheLaneThatItHad) {
    const auto hero = fighter("守夜人", 420, "-1", 2);
    advance(100);
    const double y = hero->y();
    hero->setVisible(false);
    EXPECT_FALSE(hero->parent());
    advance(100);

    hero->setVisible(true);
    EXPECT_EQ(hero->line(), 2);
    EXPECT_EQ(hero->parent(), world->mosterSp2);
    EXPECT_EQ(hero->x(), 420);
    EXPECT_EQ(hero->y(), y);
    EXPECT_TRUE(hero->visible());
}

}  // namespace
}  // namespace quorin::test
