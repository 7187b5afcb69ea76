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

}  // namespace
}  // namespace quorin::test
