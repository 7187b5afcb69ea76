#include <gmock/gmock.h>

#include "game/effect/HitTextEffect.h"
#include "hitcheck/GameHitCheck.h"
#include "support/Pixels.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// Two of the sample's night watchmen face each other in a world. As on a stage, a listener of the hit
/// event takes the damage in, and every blow costs ten.
class SampleFightTest : public ActorTest {
public:
    SampleFightTest() {
        useSampleContent();
        world->hitCheck = make<GameHitCheck>(world);
        world->he = make<HitTextEffect>(root);
        Util::pluginObj.set("underAttack", Function([](const Value&, const Value&) {
                                return Value::record({{"hp", -10}, {"armorNum", 0}});
                            }));
        // The voices and clangs of the blows: a name that they miss is an error.
        Value sounds;
        ZAssetManager::load("SoundLib", "sound", Function([&](const Value& lib) { sounds = lib; }));
        ZAssetManager::load("守夜人", "person", Function([this](const Value& lib) { library = lib; }));
        EXPECT_TRUE(advanceUntil([&] { return library.isPresent() && !sounds.isUndefined(); }));
    }

    Ref<ZGameSprite> watchman(double x, const std::string& group) {
        const auto fighter = Util::newPerson(library);
        place(fighter, x);
        fighter->setGroup(group);
        fighter->maxHP = fighter->hp = 100;
        advance(100);
        return fighter;
    }

    /// The damage intake that the stage's listener runs.
    static void takeBlows(const Ref<ZGameSprite>& target) {
        target->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [target](const Event& event) {
            target->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(), event.data);
        });
    }

    Value library;
};

TEST_F(SampleFightTest, ABlowCostsHealthOnlyThroughTheDamageIntake) {
    ASSERT_TRUE(library.isPresent());
    const auto hero = watchman(300, "-1");
    const auto foe = watchman(420, "2");
    foe->turnLeft(true);

    hero->gotoPlayLabel("攻击");
    advance(1500);
    EXPECT_EQ(foe->hp, 100);
    EXPECT_EQ(foe->hitNum, 0) << "no listener counted the hit";

    takeBlows(foe);
    hero->gotoPlayLabel("攻击");
    EXPECT_TRUE(advanceUntil([&] { return world->he->numEntries() > 0; }, 1500)) << "the number pops";
    advance(1500);
    EXPECT_EQ(foe->hp, 90);
}

TEST_F(SampleFightTest, EachCutOfTheFlurryLandsOnce) {
    const auto hero = watchman(300, "-1");
    const auto foe = watchman(420, "2");
    takeBlows(foe);
    hero->gotoPlayLabel("连斩");
    // Frames to look at: the cuts and the numbers that they pop.
    for (int shot = 0; shot < 8; ++shot) {
        advance(100);
        savePng(paint(root, 1024, 768), fmt::format("flurry{}", shot));
    }
    advance(1200);
    EXPECT_EQ(foe->hp, 70);
}

}  // namespace
}  // namespace quorin::test
