/*
 * Calls the magic plugins by name and checks their effect on fighters, corpses, the sky and the
 * world's list of persons. Orbs are shared through ShowSpriteEffect, and what they carry takes
 * hold when they land, so most tests cast, wait in arrive() until the list of orbs is empty, and
 * then read health or buffs. The area heal, the sky and the summoning are checked without that
 * wait. The caster and the ally start in group "1", and tests change groups, health or the user to
 * steer who is chosen.
 */
#include <gmock/gmock.h>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/light/StageLight.h"
#include "game/reward/ExpSprite.h"
#include "game/reward/ShowSpriteEffect.h"
#include "game/world/ZWorld.h"
#include "logic/service/MagicRenascence.h"
#include "logic/service/ServiceFixture.h"
#include "movie/clip/ZClip.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A caster whose frames carry the point "手" above its head, beside an ally of its side.
class MagicRenascenceTest : public ServiceTest {
public:
    MagicRenascenceTest() {
        MagicRenascence::getInstance();
        addTopLayer();
        ActorClip clip = ActorClip().label("待机", 4);
        // All four frames of the label get both the point and the area, so a cast finds them
        // whichever of these frames is showing.
        for (int frame = 0; frame < 4; ++frame) {
            clip.at("frameInfo", "待机", frame,
                    Value::record({{"position", Value::record({{"手", point()}})}}));
            clip.boxes("待机", frame, {borderBox(), box(0, 0, 400, 200, {{"id", "圈"}})});
        }
        caster = Util::newPerson(actorLibrary(clip, "caster"));
        place(caster, 300);
        ally = addFighter(ActorClip::standard().property("ff", "近"), 600);
        // The base fixture made its own hero the user. It is cleared here, and the tests that
        // depend on a user set one themselves.
        RoleInfo::getInstance()->setUser(nullptr);
        for (const auto& actor : {caster, ally}) {
            actor->setGroup("1");
            actor->maxHP = 1000;
            actor->hp = 1000;
        }
        advanceFrames(2);
    }
    static Value point() { return Value::record({{"x", 0}, {"y", -180}}); }

    // Args receives a pointer and a length, so the values are kept in a local vector that lives
    // until apply() returns. The plugin's result is dropped; tests that need it call Util::plugin
    // directly.
    static void cast(Key key, std::initializer_list<Value> arguments) {
        const std::vector<Value> list(arguments);
        Util::plugin(key).apply(Args(list.data(), list.size()));
    }
    static void arrive() {
        // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
        ASSERT_TRUE(advanceUntil([] { return ShowSpriteEffect::instance->orbs().empty(); }, 10'000));
    }

    Ref<ZGameSprite> caster;
    Ref<ZGameSprite> ally;
};

TEST_F(MagicRenascenceTest, HealingWithACapFillsTheGapInEqualShares) {
    const struct {
        double hp;
        double healed;
    } cases[] = {{400, 700}, {800, 810}};
    // With a cap of 70 per cent the ally at 400 lacks 300, which ten orbs fill with 30 each. At
    // 800 the ally is already past the cap of 700, and the ten orbs together still add 10.
    for (const auto& one : cases) {
        ally->hp = one.hp;
        cast("magicAddHP", {Value(caster), 10, "手", nullptr, "5", 0x00FF66, 1, 1, 70});
        EXPECT_EQ(ShowSpriteEffect::instance->orbs().size(), 10u);
        arrive();
        EXPECT_DOUBLE_EQ(ally->hp, one.healed) << one.hp;
    }
}

TEST_F(MagicRenascenceTest, HealingPicksTheWeakestAllyUnlessTheCasterIsBelowHalf) {
    ally->hp = 300;
    caster->hp = 600;
    // No target is given. The caster at 600 is above half, so the ally gets both orbs, each worth
    // 10 per cent of 1000: 300 + 2 * 100 = 500.
    cast("magicAddHP", {Value(caster), 2, "手", nullptr, "10%"});
    arrive();
    EXPECT_DOUBLE_EQ(ally->hp, 500);
    EXPECT_DOUBLE_EQ(caster->hp, 600);

    caster->hp = 400;
    // At 400 the caster is below half and takes both orbs itself, ending at 600.
    cast("magicAddHP", {Value(caster), 2, "手", nullptr, "10%"});
    arrive();
    EXPECT_DOUBLE_EQ(caster->hp, 600);
    EXPECT_DOUBLE_EQ(ally->hp, 500);

    // A heal that reaches a fallen ally does nothing.
    ally->isDie = true;
    cast("magicAddHP", {Value(caster), 2, "手", Value(ally), "100"});
    advance(3000);
    EXPECT_DOUBLE_EQ(ally->hp, 500);
}

TEST_F(MagicRenascenceTest, AnAreaHealsAtOnceTheAlliesWithinItsSpan) {
    const auto far = addFighter(ActorClip::standard(), 900);
    for (const auto& actor : {ally, far}) {
        actor->setGroup("1");
        actor->maxHP = 1000;
        actor->hp = 200;
    }
    // The area is 400 wide and the caster stands at 300, so the ally at 600 is inside and the
    // fighter at 900 is not. The checks follow without advancing time, which proves that no orb
    // has to land first.
    cast("magicAddBufferByArea", {Value(caster), "圈", "100"});
    EXPECT_DOUBLE_EQ(ally->hp, 300);
    EXPECT_DOUBLE_EQ(far->hp, 200);
}

TEST_F(MagicRenascenceTest, EachCorpseShowsTheCircleAtItsFirstOrbAndRisesAtItsSeventh) {
    std::vector<Ref<ZGameSprite>> corpses;
    for (const double x : {500, 650, 800}) {
        const auto corpse =
            Util::newPerson(actorLibrary(ActorClip::standard().label("尸体", 4).label("复活", 4), "corpse"));
        place(corpse, x);
        corpse->gotoPlayLabel("尸体");
        corpses.push_back(corpse);
    }
    advanceFrames(1);
    for (const auto& corpse : corpses) listen(corpse, {ZClip::EVENT_GOTOPLAYLABEL});
    cast("magicRenascence", {Value(caster), 1, "圈"});
    // Seven orbs for each of the three corpses.
    EXPECT_EQ(ShowSpriteEffect::instance->orbs().size(), 21u);
    arrive();
    // Each corpse is reached by seven orbs but must be told to rise once, so the count is 3 and
    // not 21.
    EXPECT_EQ(std::ranges::count(heard, "gotoPlayLabel:复活"), 3);
}

TEST_F(MagicRenascenceTest, TheHerosTimedBuffLastsFromItsLastOrbAndIsAppliedOnce) {
    RoleInfo::getInstance()->setUser(ally);
    ASSERT_TRUE(Util::plugin("magicAddAtk")(caster, "手").truthy());
    // The second cast starts half a second behind the first, so its orbs are still to come when
    // the first buff appears. The record caught in `first` must still be the buff's record after
    // they have landed.
    advance(500);
    Util::plugin("magicAddAtk")(caster, "手");
    Value first;
    ASSERT_TRUE(advanceUntil([&] {
        first = ally->getBufferCatchObj().opt("真破甲");
        return first.isRecord();
    }));
    EXPECT_TRUE(ally->getBufferCatchObj().opt("无视霸体防御").isRecord());
    arrive();
    EXPECT_EQ(ally->getBufferCatchObj().opt("真破甲"), first) << "a running buff only lasts longer";

    // The orbs are forgotten a little after their arrival.
    advance(500);
    // The end of the buff is bracketed from the last landing: it still runs after half a second
    // and is gone after a full one.
    EXPECT_TRUE(ally->getBufferCatchObj().opt("真破甲").isRecord());
    advance(500);
    EXPECT_FALSE(ally->getBufferCatchObj().opt("真破甲").isRecord());
    EXPECT_TRUE(MagicRenascence::instance->addAtkCatch.empty());
}

TEST_F(MagicRenascenceTest, EachBuffOfAnotherAllyReadsItsOwnString) {
    Util::plugin("magicAddAtk")(caster, "手", "破甲;time:1000");
    arrive();
    // This cast brings a different string for the same ally. Both buffs must stand side by side,
    // so the second string neither replaces the first buff nor is read as the first one.
    Util::plugin("magicAddAtk")(caster, "手", "吸血");
    arrive();
    EXPECT_TRUE(ally->getBufferCatchObj().opt("破甲").isRecord());
    EXPECT_TRUE(ally->getBufferCatchObj().opt("吸血").isRecord());
}

TEST_F(MagicRenascenceTest, AnAttackBuffWithoutItsPointOrAnAllyIsRefused) {
    // Each refusal has a single cause: here an ally is present but the caster's frames have no
    // such point, while below the point exists and the ally has changed sides.
    EXPECT_FALSE(Util::plugin("magicAddAtk")(caster, "脚").truthy());
    ally->setGroup("2");
    EXPECT_FALSE(Util::plugin("magicAddAtk")(caster, "手").truthy());
    EXPECT_FALSE(Util::plugin("magicAddAllAtk")(caster, "手").truthy());
}

TEST_F(MagicRenascenceTest, AShieldGoesToAFighterOfTheFrontFirstThenToTheLastAllyFoundThenToTheCaster) {
    // Read from the end of the world's list, the archer comes before the ally.
    const auto archer = addFighter(ActorClip::standard(), 700);
    archer->setGroup("1");
    archer->getAi()->type = "远";
    ally->getAi()->type = "近";
    const auto shieldedBy = [&](const Value& pstr) -> Ref<DisplayObject> {
        cast("magicAddDef", {Value(caster), nullptr, nullptr, kNaN, pstr, nullptr});
        const auto& orbs = ShowSpriteEffect::instance->orbs();
        // The target has to be read before arrive(), which ends with an empty list. A null result
        // stands for a cast that sent no orb.
        const Ref<DisplayObject> target = orbs.empty() ? nullptr : orbs.front()->followD;
        arrive();
        advanceFrames(2);
        return target;
    };
    // The sample's default shield, a lasting effect of its own clip, keeps a shielded ally from a second one.
    EXPECT_EQ(shieldedBy("手"), ally);
    EXPECT_TRUE(ally->getIsBufferIng("持续护罩"));
    // A second archer, added last, is read first: of two fighters from the rear the one found last is taken.
    const auto rear = addFighter(ActorClip::standard(), 800);
    rear->setGroup("1");
    rear->getAi()->type = "远";
    // The shielded ally drops out. Reading from the end meets `rear` and then `archer`, so
    // `archer` is collected last and chosen; the next cast has only `rear` left, and the one after
    // that falls back on the caster.
    EXPECT_EQ(shieldedBy("手"), archer) << "the last candidate collected";
    EXPECT_EQ(shieldedBy("手"), rear);
    EXPECT_EQ(shieldedBy("手"), caster) << "every ally shielded";
    EXPECT_EQ(shieldedBy(nullptr), nullptr) << "the caster's frames lack the default point";
}

TEST_F(MagicRenascenceTest, PlainOrbsFlyFromTheCastersAreaToTheHeroOrToTheTargetGiven) {
    RoleInfo::getInstance()->setUser(hero);
    const auto targets = [] {
        std::vector<Ref<DisplayObject>> followed;
        // The result holds one entry per orb, so it checks the number of orbs as well as their
        // targets.
        for (const auto& orb : ShowSpriteEffect::instance->orbs()) followed.push_back(orb->followD);
        arrive();
        return followed;
    };
    cast("magicEffect", {Value(caster), 3, "圈", nullptr});
    EXPECT_THAT(targets(), ::testing::ElementsAre(hero, hero, hero));
    cast("magicEffect", {Value(caster), 1, "圈", Value(ally)});
    EXPECT_THAT(targets(), ::testing::ElementsAre(ally));
    // The point "手" is a position, not an area.
    cast("magicEffect", {Value(caster), 1, "手", nullptr});
    EXPECT_TRUE(targets().empty());
}

TEST_F(MagicRenascenceTest, TheSkyBrightensForASecondHoldsAndReturnsToHalf) {
    cast("colourOfSky", {0.9, 255, 255, 255, 2000});
    ASSERT_EQ(world->lightType(), 5);
    ASSERT_TRUE(world->slight);
    advance(500);
    EXPECT_GT(world->slight->lightBgAlpha(), 0.5);
    EXPECT_LT(world->slight->lightBgAlpha(), 0.9);
    advance(600);
    EXPECT_NEAR(world->slight->lightBgAlpha(), 0.9, 1e-9);
    // By now 1.1 seconds have passed. The check after this step falls at 2.9 seconds, just before
    // the one second of brightening and the two of holding are over; the last one, at 4.2 seconds,
    // finds the return finished.
    advance(1800);
    EXPECT_NEAR(world->slight->lightBgAlpha(), 0.9, 1e-9) << "held for two seconds";
    advance(1300);
    EXPECT_NEAR(world->slight->lightBgAlpha(), 0.5, 1e-9);
}

TEST_F(MagicRenascenceTest, SummoningAMonsterThatIsNotInTheTableLogsAndSummonsNothing) {
    const size_t before = world->persons.size();
    cast("magicZhaohuan", {Value(caster), "没有这个怪", "手"});
    EXPECT_TRUE(takeError("没有找到怪物ID为:没有这个怪的怪物"));
    // A summoned monster joins the world some time after the cast, so the list is compared only
    // after a second has gone by.
    advance(1000);
    EXPECT_EQ(world->persons.size(), before);
}

TEST_F(MagicRenascenceTest, ASummonedMonsterTakesTheCastersSettingsInACopyOfItsRow) {
    caster->setFightData(Value::record({{"fightInit", "狂暴"}, {"initArgas", "2"}}));
    const size_t before = world->persons.size();
    cast("magicZhaohuan", {Value(caster), "b_wolf", "手"});
    ASSERT_TRUE(advanceUntil([&] { return world->persons.size() > before; }, 10'000));
    const Ref<ZGameSprite> wolf = world->persons.back();
    EXPECT_EQ(wolf->group(), "1");
    EXPECT_EQ(wolf->prop_user, caster);
    // The wolf enters invisible and has to be opaque and open to attack 400 milliseconds later.
    EXPECT_EQ(wolf->alpha(), 0);
    EXPECT_EQ(wolf->fightData().opt("fightInit"), Value("狂暴"));
    advance(400);
    EXPECT_EQ(wolf->alpha(), 1);
    EXPECT_FALSE(wolf->isNoUnderAttack());

    // The caster's settings belong in a copy of the row. Written into the table itself, they could
    // pass to wolves summoned later by others.
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj"));
    EXPECT_TRUE(table["怪物表"]["b_wolf"][0].opt("fightInit").isAbsent());
}

}  // namespace
}  // namespace quorin::test
