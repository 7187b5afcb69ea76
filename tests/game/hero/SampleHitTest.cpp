/*
 * Lets one fighter strike another in a running world and reads both sides during the hit stop and
 * after it. The fixture loads the libraries and fixes the damage; one test then taps the attack
 * key, while the other hands a hit box straight to areaHandle. Both step time with advance and
 * advanceUntil and check the state between steps, so the order of steps and checks matters.
 */
#include <gmock/gmock.h>

#include "game/combat/ZMoveLogic.h"
#include "game/effect/HitTextEffect.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "hitcheck/GameHitCheck.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The night watch of the sample game against one of its own kind, in a world of two lanes.
class SampleHitTest : public ActorTest {
protected:
    SampleHitTest() {
        useSampleContent();
        world->hitCheck = make<GameHitCheck>(world);
        world->he = make<HitTextEffect>(root);
        // The combat numbers' formula: every blow costs ten.
        Util::pluginObj.set("underAttack", Function([](const Value&, const Value&) {
                                // The hp entry is a signed change, so a fighter with 100 is left
                                // with 90.
                                return Value::record({{"hp", -10}, {"armorNum", 0}});
                            }));
        load("effect", "other");
        load("SoundLib", "sound");
        keeper = load("守夜人", "person");
    }

    // Makes the callback load blocking by stepping the engine until the callback has filled
    // library. A load that does not answer in time fails the expectation but still returns, with
    // an undefined value.
    static Value load(std::string_view name, std::string_view dir) {
        Value library;
        ZAssetManager::load(name, dir, [&](const Value& libObj) { library = libObj; });
        EXPECT_TRUE(advanceUntil([&] { return !library.isUndefined(); }));
        return library;
    }

    Ref<RMBasicPerson> watchman(double x, std::string group) {
        const auto fighter = Util::newPerson(keeper).as<RMBasicPerson>();
        place(fighter, x);
        fighter->setGroup(std::move(group));
        return fighter;
    }

    Value keeper;
};

TEST_F(SampleHitTest, ATapStrikesFreezesBothSparksThenLaunches) {
    const auto hero = watchman(400, "-1");
    const auto monster = watchman(520, "2");
    monster->turnDirection();
    int blows = 0;
    monster->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, Function([&] { ++blows; }));
    advance(100);

    // No time passes between press and release, and the attack label is expected before the next
    // step.
    hero->key_a(true);
    hero->key_a(false);
    EXPECT_EQ(hero->getCurrLabel(), "攻击");
    ASSERT_TRUE(advanceUntil([&] { return monster->hitStop(); }, 2000));

    EXPECT_FALSE(hero->isPlay());
    EXPECT_FALSE(monster->isPlay());
    EXPECT_FALSE(monster->zml->isMoveing);
    EXPECT_EQ(blows, 1);
    bool isSparking = false;
    for (const auto& child : world->mosterSp->children())
        if (const auto clip = Value(child).as<ZClip>()) isSparking |= clip->mcName() == "刀打击效果";
    EXPECT_TRUE(isSparking);

    ASSERT_TRUE(advanceUntil([&] { return !monster->hitStop(); }, 1000));
    EXPECT_TRUE(hero->isPlay());
    // A plain blow leaves the monster in its struck state but on the ground, unlike the knock-down
    // below.
    EXPECT_TRUE(monster->isUnderAttack());
    EXPECT_FALSE(monster->isFly());
}

TEST_F(SampleHitTest, AKnockDownBlowPopsItsNumberAndLaunchesOnlyWhenTheHitStopEnds) {
    const auto hero = watchman(400, "-1");
    const auto monster = watchman(520, "2");
    monster->turnDirection();
    monster->maxHP = monster->hp = 100;
    // As the stage does: its listener takes the damage in.
    monster->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, Function([monster](const Event& event) {
                                  monster->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(),
                                                                    event.data);
                              }));
    advance(100);

    const Value onHit = Value::record({{"mhn", 1}});
    // The hit is resolved within this call, so the checks up to the next wait need no step of
    // time. The box runs from 20 to 170 across, and the fighters stand 120 apart.
    hero->areaHandle(Value::list(
        {hero->uarea().front(),
         Value::record({{"x", 20}, {"y", -190}, {"w", 150}, {"h", 180}, {"oi", "击倒"}, {"onHit", onHit}})}));
    ASSERT_TRUE(monster->hitStop());
    EXPECT_EQ(monster->getCurrLabel(), "击倒");
    EXPECT_EQ(monster->hp, 90);
    EXPECT_GT(world->he->numEntries(), 0);
    EXPECT_FALSE(monster->isFly());
    ASSERT_TRUE(advanceUntil([&] { return !monster->hitStop(); }, 1000));
    // Gives the launch time to carry the monster past its starting x of 520.
    advance(60);
    EXPECT_TRUE(monster->isFly());
    EXPECT_GT(monster->x(), 520);
    // The rules wrote the knock-back onto the shared box.
    EXPECT_EQ(onHit["hox"], -15);
}

}  // namespace
}  // namespace quorin::test
