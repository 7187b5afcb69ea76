#include <gmock/gmock.h>

#include "FighterTest.h"
#include "game/role/RoleInfo.h"

namespace quorin::test {
namespace {

using MakingTest = FighterTest;

TEST_F(MakingTest, ADesignersSetUpGivesEveryActionOfTheJobWithItsLevel) {
    // The sample keeps the figures of its equipment in the equipment table itself.
    allowErrors("wuqizhuangbeishuzhibiao.jobj");
    const auto hero = fighter();
    hero->setDebugInfo("lv:3;job:1", "所有技能动作:1");
    ASSERT_TRUE(advanceUntil([&] { return hero->fightData().opt("skill").isRecord(); }));
    const Value skills = hero->fightData()["skill"];
    EXPECT_EQ(skills["slash1"]["lv"], "1");
    EXPECT_EQ(skills["lunge"]["lv"], "1");
    EXPECT_TRUE(skills.opt("whirl").isAbsent()) << "a row of the fighter's own table is no action of the job";
}

TEST_F(MakingTest, FightDataByMonsterIdComesFromTheMonsterTable) {
    const auto imp = fighter("小鬼", 500, "2");
    imp->setFightDataId("m_imp");
    ASSERT_TRUE(advanceUntil([&] { return imp->mo.isPresent(); }));
    EXPECT_EQ(imp->mo["name"], "小鬼");

    const auto nobody = fighter("小鬼", 600, "2");
    nobody->setFightDataId("nobody");
    ASSERT_TRUE(advanceUntil([&] { return nobody->mo.isPresent(); }));
    EXPECT_EQ(nobody->mo.size(), 0) << "an id without a row gives an empty record";
}

TEST_F(MakingTest, AMonsterEntersFromASideAwayFromThePlayer) {
    const auto hero = fighter("守夜人", 0);
    RoleInfo::getInstance()->setUser(hero);
    hero->setX(world->getCameraRight() - 10);
    for (int i = 0; i < 12; ++i) {
        const auto imp = make<BasicPerson>(library("小鬼"));
        imp->setGroup("2");
        imp->fightInit();
        ASSERT_TRUE(imp->isSetWorld);
        const bool isRight = imp->x() > world->getCameraRight();
        EXPECT_FALSE(isRight && imp->line() == 1) << "never beside the player, on its lane";
        EXPECT_TRUE(isRight || imp->x() < world->getCameraLeft());
        EXPECT_FALSE(imp->isCheckWorldBorder);
        imp->dispose();
    }
}

// A monster sent in beyond a pit on its way into the view walks into it, or comes down into it, and falls
// before it is seen: while another way is open, it comes in by that one.
TEST_F(MakingTest, AMonsterEntersByNoWayThatCrossesAPit) {
    const auto hero = fighter("守夜人", 0);
    RoleInfo::getInstance()->setUser(hero);
    const double left = world->getCameraLeft();
    const double right = world->getCameraRight();
    hero->setX(left + (right - left) / 2);
    const auto addPit = [&](double from, double to) {
        world->areaBorders.push_back(Value::record(
            {{"沟", Value::list({Value::record({{"hollow", true}, {"x", from}, {"x2", to}})})}}));
    };
    addPit(left + 20, left + 60);
    for (int i = 0; i < 12; ++i) {
        const auto imp = make<BasicPerson>(library("小鬼"));
        imp->setGroup("2");
        imp->fightInit();
        ASSERT_TRUE(imp->isSetWorld);
        EXPECT_GT(imp->x(), right) << "not from the left, across the pit";
        imp->dispose();
    }
    // With a pit on either way in, it comes in beyond the pit on its side.
    addPit(right - 60, right - 20);
    for (int i = 0; i < 6; ++i) {
        const auto imp = make<BasicPerson>(library("小鬼"));
        imp->setGroup("2");
        imp->fightInit();
        ASSERT_TRUE(imp->isSetWorld);
        const bool isLeft = imp->x() < hero->x();
        EXPECT_TRUE(isLeft ? imp->x() > left + 60 : imp->x() < right - 60) << imp->x();
        imp->dispose();
    }
}

}  // namespace
}  // namespace quorin::test
