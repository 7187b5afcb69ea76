/*
 * Starts a skill by the name of its table row and checks that the row's own action plays, with its
 * effects appearing in the world. Giving the fighter an empty fight record comes first, and its
 * skill table is read after that. A fighter that has no table must get an absent value, not an
 * error.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using SkillActionTest = FighterTest;

// Disposed actors may still be in the list, so they are left out of the count.
int countEffects(const ZWorld& scene, std::string_view clip) {
    return static_cast<int>(std::ranges::count_if(scene.propV, [&](const Ref<ZGameSprite>& actor) {
        return actor->mcName() == clip && !actor->isDispose();
    }));
}

TEST_F(SkillActionTest, ARowOfItsOwnTablePlaysItsActionAndShowsItsEffectsAtTheSwordsTip) {
    const auto hero = fighter();
    hero->setFightData(Value::record());
    advance(100);
    ASSERT_TRUE(hero->skillActObj().isRecord());
    EXPECT_TRUE(hero->getIsExistLabel("旋风斩"));

    EXPECT_TRUE(hero->gotoPlayLabel("旋风斩").isAbsent());
    EXPECT_EQ(hero->getCurrLabel(), "攻击2");
    EXPECT_EQ(hero->currSkillObj()["id"], "whirl");
    EXPECT_FALSE(hero->getIsExistLabel("旋风斩")) << "while the row plays, its name is no label";

    // Effects come and go during the action, so the highest count of the twelve frames is kept.
    int most = 0;
    for (int frame = 0; frame < 12; ++frame) {
        advanceFrames();
        most = std::max(most, countEffects(*world, "剑气"));
    }
    EXPECT_EQ(most, 2) << "one effect for each frame with points, as long as there are effects";
    EXPECT_TRUE(plays(hero, "攻击3", 2000));
}

TEST_F(SkillActionTest, AFighterWithoutATableAsksQuietly) {
    const auto imp = fighter("小鬼", 500, "2");
    imp->setFightData(Value::record());
    EXPECT_TRUE(imp->skillActObj().isAbsent());
}

}  // namespace
}  // namespace quorin::test
