/*
 * Plays out the effect that turns a fighter into ten bats, which fly at the enemy and return. The
 * effect is one shared object that counts the swarms still out, so the tests wait for swarmCount()
 * to fall to 0 rather than leave a swarm to the next test. The fixture places the owner at 300 and
 * an enemy of another group at 700, and finds the bats by their prop_user.
 */
#include <gmock/gmock.h>

#include "game/effect/VampireEffect.h"
#include "game/fighter/BasicPerson.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"

namespace quorin::test {
namespace {

class VampireEffectTest : public ActorTest {
public:
    VampireEffectTest() {
        provideLibrary(
            "吸血蝙蝠", "person",
            actorLibrary(ActorClip::standard().label("吸血").label("跳循环").property("personCM", 40),
                         "xixuebianfu"));
        owner = addFighter(ActorClip::standard(), 300);
        owner->setGroup("-1");
        enemy = addFighter(ActorClip::standard(), 700);
        enemy->setGroup("2");
    }

    /// The bats of the scene.
    std::vector<Ref<ZGameSprite>> bats() const {
        // The list is a copy that holds references, so a test may dispose bats while it walks
        // through it.
        std::vector<Ref<ZGameSprite>> found;
        for (const auto& actor : world->worldSprites) {
            if (actor->prop_user == owner) found.push_back(actor);
        }
        return found;
    }

    Ref<ZGameSprite> owner;
    Ref<ZGameSprite> enemy;
};

TEST_F(VampireEffectTest, TheFighterBecomesASwarmThatHuntsAndComesBack) {
    VampireEffect::getInstance()->start(owner);
    ASSERT_EQ(bats().size(), 10u);
    EXPECT_TRUE(owner->forceNoUnderAttack());
    for (const auto& bat : bats()) {
        EXPECT_TRUE(bat->forceWeak);
        EXPECT_GE(bat->x(), 300 - owner->waitWidth());
        EXPECT_LE(bat->x(), 300 + owner->waitWidth());
    }
    // The owner is protected from the start, but its disappearance takes a moment.
    advance(600);
    EXPECT_FALSE(owner->visible());

    // They set off after a second, and reach the enemy.
    const auto bat = bats()[0];
    advance(2000);
    EXPECT_LE(std::abs(bat->x() - enemy->x()), enemy->waitWidth());

    ASSERT_TRUE(advanceUntil([&] { return VampireEffect::getInstance()->swarmCount() == 0; }, 20'000));
    EXPECT_TRUE(owner->visible());
    // The owner is visible again as soon as the swarm is over, while its protection may last a
    // little longer.
    advance(600);
    EXPECT_FALSE(owner->forceNoUnderAttack());
    EXPECT_TRUE(bat->isDispose());
}

TEST_F(VampireEffectTest, BatsHealTheirOwnerAndPassOnASmallShareOfTheirPain) {
    owner->hp = 50;
    VampireEffect::getInstance()->start(owner);
    const auto bat = bats().at(0);
    // The events are sent by hand, so the amounts do not depend on a real fight. The 30 that the
    // bat takes from a foe go to the owner whole: 50 + 30 = 80.
    bat->dispatchEventWith(ZGameSprite::EVENT_ATTACK_NUM, false, Value::record({{"hp", -30}}));
    EXPECT_EQ(owner->hp, 80);
    bat->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK_NUM, false, Value::record({{"hp", -100}}));
    // A twentieth of the bat's loss of 100 reaches the owner: 80 - 5 = 75. At 5 health the same
    // share would kill it, so it is dropped.
    EXPECT_EQ(owner->hp, 75);

    // Never the owner's last health.
    owner->hp = 5;
    bat->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK_NUM, false, Value::record({{"hp", -100}}));
    EXPECT_EQ(owner->hp, 5);
}

TEST_F(VampireEffectTest, ASecondStartKeepsTheSwarmThatIsOut) {
    VampireEffect::getInstance()->start(owner, {}, 1);
    VampireEffect::getInstance()->start(owner);
    // A second swarm would make 20 bats and a count of 2.
    EXPECT_EQ(bats().size(), 10u);
    EXPECT_EQ(VampireEffect::getInstance()->swarmCount(), 1);
    // The gathering form never hides the fighter, and ends as soon as every bat is home.
    ASSERT_TRUE(advanceUntil([&] { return VampireEffect::getInstance()->swarmCount() == 0; }, 10'000));
    EXPECT_TRUE(owner->visible());
}

TEST_F(VampireEffectTest, ASwarmEndsWhenItsBatsOrItsOwnerGo) {
    VampireEffect::getInstance()->start(owner);
    advance(1500);
    // With no bat left to come home the swarm must end by itself and show the owner again.
    for (const auto& bat : bats()) bat->dispose();
    advance(100);
    EXPECT_EQ(VampireEffect::getInstance()->swarmCount(), 0);
    EXPECT_TRUE(owner->visible());

    // The pause lets the first swarm's ending settle on the owner before the next one begins.
    advance(1000);
    VampireEffect::getInstance()->start(owner);
    advance(1500);
    // Here the bats outlive the fighter they should return to, and the count must still reach 0.
    owner->dispose();
    EXPECT_TRUE(advanceUntil([] { return VampireEffect::getInstance()->swarmCount() == 0; }, 15'000));
    advance(1000);
}

}  // namespace
}  // namespace quorin::test
