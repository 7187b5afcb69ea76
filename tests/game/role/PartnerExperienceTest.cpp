/*
 * Checks that addZhaohuanEXP passes experience to summoned partners and writes it to both the
 * recruited soul and the fighter's data. A partner needs both sides: the soul in RoleInfo and a
 * fighter in the world's persons whose fight data carries the same soulId.
 */
#include "RoleTest.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "support/engine/Clips.h"

namespace quorin::test {
namespace {

/// Summoned partners in a world, each embodying a recruited soul.
class PartnerExperienceTest : public RoleTest {
public:
    PartnerExperienceTest() {
        // The missing sound is tolerated so that it does not count against these tests.
        allowErrors("声音没有找到");
        root->addChild(world);
        ZWorld::instance = world;
    }

    Ref<BasicPerson> partner(std::string_view id, double exp) {
        role->addSoul(id, Value::record({{"exp", exp}}));
        const Value lib =
            provideLibrary("wolf", "person",
                           ClipLibrary().picture("a").clip(
                               "root", ClipRecord(2).layer({keyframe("a", 2)}).label("待机", 0, 2)));
        const auto fighter = make<BasicPerson>(lib);
        fighter->setFightData(Value::record({{"id", id}, {"soulId", id}}));
        world->persons.push_back(fighter);
        return fighter;
    }

    const Ref<ZWorld> world = make<ZWorld>();
};

TEST_F(PartnerExperienceTest, SharesSevenTenthsWithTheLivingPartners) {
    EXPECT_TRUE(world->addZhaohuanEXP(100).isNull()) << "no partner";

    const auto wolf = partner("b_wolf", 0);
    // Seven tenths of 10 is 7, still below the 10 that level 2 needs.
    const Value gained = world->addZhaohuanEXP(10);
    ASSERT_EQ(gained.size(), 1);
    EXPECT_EQ(role->getSoul("b_wolf")["info"]["exp"], 7);
    EXPECT_FALSE(wolf->fightData().opt("levelup")) << "still the first level";

    // Another 70 makes 77, past the 50 at which level 3 begins, so levelup is set and the fight
    // data is renewed.
    world->addZhaohuanEXP(100);
    EXPECT_EQ(role->getSoul("b_wolf")["info"]["exp"], 77);
    EXPECT_TRUE(wolf->fightData()["levelup"]);
    EXPECT_EQ(wolf->fightData()["lv"], role->getLevelInfoFromExp(77)["lv"]);
    EXPECT_EQ(wolf->fightData()["model"], "wolf") << "completed from the monster table";

    // A partner without health receives nothing, and with no other partner the result is null
    // again.
    wolf->hp = 0;
    EXPECT_TRUE(world->addZhaohuanEXP(100).isNull());
    EXPECT_EQ(role->getSoul("b_wolf")["info"]["exp"], 77);
}

}  // namespace
}  // namespace quorin::test
