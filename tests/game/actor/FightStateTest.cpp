/*
 * Checks the state that an actor brings to a fight and keeps during it: fight data and size,
 * health, armour, dodges, combo and side, and how box options and motion records are read. The
 * tests build an actor through the fixture and call its methods directly instead of staging blows.
 * Where something lasts or cools down, advance moves time to just before and just after the limit.
 * Events named to listen collect in heard, which is then compared as a whole.
 */
#include <gmock/gmock.h>

#include "game/combat/BatiLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class FightStateTest : public ActorTest {
public:
    Ref<ZGameSprite> actorWith(std::string_view fightData, const Value& clip = ActorClip::standard()) {
        const auto actor = addActor(clip);
        actor->setFightData(json::parse(fightData));
        return actor;
    }

    /// Starts a reaction as the hit rules do, and tells whether the actor got away.
    static bool evades(const Ref<ZGameSprite>& actor) {
        // The time has to be stamped before the flag is set, because setIsUnderAttack decides on
        // the dodge at once and only a fresh hit qualifies. A flag that reads false straight after
        // being set to true means that the actor evaded.
        actor->underAttackTime = ZSetTimeout::getNow();
        actor->setIsUnderAttack(true);
        return !actor->isUnderAttack();
    }

    /// An actor that always evades, and has those labels.
    Ref<ZGameSprite> dodger(std::initializer_list<Key> labels, double evadeCD = 0) {
        provideLibrary("effect", "other",
                       ClipLibrary("effect").clip("顶招", ClipRecord(2).layer({keyframe("", 2)})));
        // With evade at 100 chance plays no part, so a refused dodge must come from the cooldown,
        // a missing label or a hit that is not fresh.
        ActorClip clip = ActorClip::standard().property("evade", 100).property("evadeCD", evadeCD);
        for (const Key label : labels) clip.label(label, 200);
        const auto actor = addActor(clip);
        advance(50);
        return actor;
    }
};

TEST_F(FightStateTest, TakesItsOwnCompletedCopyOfTheFightData) {
    // The hook finds numObj already split out of the znum text, so "life:500" ends up as a maxHP
    // of 500.
    Util::pluginObj.set("formatFightData",
                        Function([](const Value& data) { data.set("maxHP", data["numObj"]["life"]); }));
    const Value given =
        json::parse(R"({"initArgas": [7], "data": {"hp": " 300 ", "znum": "life:500;batiDecay:5",
        "batiDecay": 9, "group": "2", "coin": "12", "eo": {}, "banAction": "跑|走", "Height": "50", "name": ""}})");
    Value initArgument;
    given.set("fightInit", Function([&](const Ref<ZGameSprite>&, const Value& n) { initArgument = n; }));
    const auto actor = addActor(ActorClip::standard().property("bati", 20));
    actor->setFightData(given);

    // The actor keeps the given record itself in mo but converts a copy: " 300 " stays text in the
    // original and is a number in fightData. An empty name stays text and does not become 0.
    EXPECT_TRUE(actor->mo.same(given));
    EXPECT_TRUE(given["data"]["hp"].isText());
    EXPECT_TRUE(actor->fightData()["hp"].isNumber());
    EXPECT_TRUE(actor->fightData()["name"].isText());
    EXPECT_EQ(initArgument, 7);
    EXPECT_THAT((std::vector{actor->hp, actor->maxHP, actor->maxBatiNum, actor->scale()}),
                ElementsAre(300, 500, 100, 0.5));
    // batiDecay is given twice, and the 5 inside znum wins over the plain 9.
    EXPECT_EQ(actor->batiDecay(), 5);
    EXPECT_EQ(actor->group(), "2");
    EXPECT_EQ(actor->money, 12);
    EXPECT_TRUE(actor->isUser);
    EXPECT_FALSE(actor->getIsExistLabel("跑"));
}

TEST_F(FightStateTest, ALoneNumericSkillIdIsStillASkill) {
    provideTable("技能表", json::parse(R"({"怪物技能": {"101": [{"id": "101", "action": "a"}]}})"));
    const auto actor = actorWith(R"({"skill": "101"})");
    EXPECT_EQ(actor->skillObj["id"], "101");
    // It is bound to the action that its record names.
    EXPECT_EQ(actor->skillActionObj["a"][0]["id"], "101");
}

TEST_F(FightStateTest, SizeComesFromHeightOrFromARange) {
    // The larger bound may come first. Exactly 1 would also lie in the range, so it is ruled out
    // to show that a size was really drawn.
    const double scale = actorWith(R"({"scale": "1.2-0.8"})")->scale();
    EXPECT_TRUE(scale > 0.8 && scale < 1.2 && scale != 1) << scale;

    // A Height of 0 is not treated as missing: it overrides the scale of 2, makes the actor vanish
    // to scale 0 and is reported as an error.
    EXPECT_EQ(actorWith(R"({"Height": 0, "scale": 2})")->scale(), 0);
    EXPECT_TRUE(takeError("怪物的Height为0"));
}

TEST_F(FightStateTest, ItsOwnAITableCountsOnlyInTheWritableFolder) {
    const auto fighter = addFighter();
    const std::string name = fighter->clipTableName("_AI");
    EXPECT_EQ(name, "actor_AI");

    writeAppFile(Util::tablePath(name + ".jobj"), "{}");
    EXPECT_FALSE(fighter->setAIModelIfStored(name));
    writeCacheFile(Util::tablePath(name + ".jobj"), "{}");
    EXPECT_TRUE(fighter->setAIModelIfStored(name));
}

TEST_F(FightStateTest, HealthKeepsWithinItsBounds) {
    // A heal is cut to the room left, and the event carries the cut amount: 90 + 30 reports 10,
    // and at full health nothing is reported. isOverflow lifts that cap. A loss is reported in
    // full even when isNoDie stops health at 1, as in 50 - 80. A change of 0 still sends an event,
    // NaN does nothing, and an actor at 0 cannot be healed.
    const struct {
        double hp, change;
        bool isOverflow, isNoDie;
        double hpAfter;
        std::vector<std::string> events;
    } cases[] = {{90, 30, false, false, 100, {"eventModifyHp:10"}},
                 {100, 30, false, false, 100, {}},
                 {90, 30, true, false, 120, {"eventModifyHp:30"}},
                 {50, 0, false, false, 50, {"eventModifyHp:0"}},
                 {50, kNaN, false, false, 50, {}},
                 {50, -80, false, true, 1, {"eventModifyHp:-80"}},
                 {50, -50, false, false, 0, {"eventModifyHp:-50"}},
                 {0, 30, false, false, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} + {}", c.hp, c.change));
        const auto actor = addActor();
        actor->hp = c.hp;
        actor->isNoDie = c.isNoDie;
        heard.clear();
        listen(actor, {ZGameSprite::EVENT_MODIFY_HP});

        actor->modifyHP(c.change, {}, kNaN, {}, c.isOverflow);
        EXPECT_EQ(actor->hp, c.hpAfter);
        EXPECT_EQ(heard, c.events);
        // Writing hp directly does not mark an actor as dead, so the case that starts at 0 expects
        // isDie to be false.
        EXPECT_EQ(actor->isDie, c.hp > 0 && c.hpAfter == 0);
    }
}

TEST_F(FightStateTest, EachBreakWearsTheArmourUntilItIsGone) {
    const auto actor = actorWith(R"({"hp": 500, "armor": 1000, "batiDecay": 30})");
    actor->modifyHP(-1);
    EXPECT_TRUE(actor->isRigidBody);

    // Three breaks at a decay of 30 make 90, which is less than the full 100, so recovery still
    // leaves armour and force stays false.
    actor->setBatiDisableNum(3);
    EXPECT_EQ(actor->batiNum, 100);
    actor->recoveryBt();
    EXPECT_FALSE(actor->btl->force());

    // A fourth break makes 120, more than the full 100. Recovery then stops at 0 instead of going
    // to -20, and force turns true.
    actor->setBatiDisableNum(4);
    actor->recoveryBt();
    EXPECT_EQ(actor->batiNum, 0);
    EXPECT_TRUE(actor->btl->force());
    // The flag is cleared by hand so that the next loss of health shows whether worn-out armour
    // would set it again.
    actor->isRigidBody = false;
    actor->modifyHP(-1);
    EXPECT_FALSE(actor->isRigidBody);

    // Armour set to 0 is removed, not merely worn out: btl goes away and batiNum becomes NaN,
    // whereas spent armour above kept btl and read 0.
    actor->setBatiNum(0);
    actor->recoveryBt();
    EXPECT_FALSE(actor->btl);
    EXPECT_TRUE(isNaN(actor->batiNum));
}

TEST_F(FightStateTest, ADodgeIsUntouchableForThreeSecondsAndThenCoolsDown) {
    const auto actor = dodger({"闪避"}, 1000);
    ASSERT_TRUE(evades(actor));
    EXPECT_EQ(actor->currPlayLabel(), "闪避");
    EXPECT_FALSE(actor->isCheckBorder());

    // The checks at 2900 and 3100 ms enclose the three-second limit, and border checking comes
    // back along with vulnerability.
    advance(2900);
    EXPECT_TRUE(actor->isNoUnderAttack());
    advance(200);
    EXPECT_FALSE(actor->isNoUnderAttack());
    EXPECT_TRUE(actor->isCheckBorder());

    // The attempt at 3100 ms is refused, and the one at 4100 ms, a full evadeCD of 1000 later,
    // succeeds.
    EXPECT_FALSE(evades(actor));
    advance(1000);
    EXPECT_TRUE(evades(actor));
}

TEST_F(FightStateTest, ADodgeEndsWithTheNextLabelAndIsNotTestedTwiceInARow) {
    const auto actor = dodger({"后跳"});
    ASSERT_TRUE(evades(actor));
    EXPECT_EQ(actor->currPlayLabel(), "后跳");

    advance(50);
    // Only 50 ms have passed, so it is the change of label that ends the dodge and not the time
    // limit. The next hit is not evaded although evadeCD is 0.
    actor->gotoPlayLabel("待机");
    EXPECT_FALSE(actor->isNoUnderAttack());
    EXPECT_FALSE(evades(actor));

    // Nor does a reaction that no fresh hit has started qualify.
    advance(200);
    // The flag is set without a new underAttackTime, so the stamp is 200 ms old and the reaction
    // stands.
    actor->setIsUnderAttack(true);
    EXPECT_TRUE(actor->isUnderAttack());
    EXPECT_FALSE(evades(dodger({})));
}

TEST_F(FightStateTest, AHitCostsTheAttackersFixedDamageAndReachesListenersLastFirst) {
    const auto attacker = addActor();
    const auto actor = addActor();
    attacker->minHitNum = 7;
    // The listener added last runs first and then fails; the earlier one must be heard all the
    // same.
    actor->addUnderAttackListener([this] { heard.push_back("first"); });
    actor->addUnderAttackListener([this] {
        heard.push_back("second");
        fail("faulty listener");
    });

    actor->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record({{"gs", attacker}}));
    EXPECT_EQ(actor->hp, 93);
    EXPECT_THAT(heard, ElementsAre("second", "first"));
}

TEST_F(FightStateTest, TheComboAndTheLastTargetLastThreeSecondsFromTheLatestHit) {
    const auto actor = addActor();
    const auto target = addActor();
    // The hits fall at 0 and 2000 ms and the loop ends at 4000. A limit counted from the first hit
    // would have passed by then, but both hits still count. At 5100 ms, 3100 after the second hit,
    // the combo and the target are gone.
    for (int hit = 0; hit < 2; ++hit) {
        actor->addAttackHitNum(target, Value::record());
        actor->setCurrHited(target);
        advance(2000);
    }
    EXPECT_EQ(actor->attackHitNum, 2);
    EXPECT_EQ(actor->attackHitNumCatch[0]["hits"].size(), 2);
    EXPECT_TRUE(actor->isCurrHited());

    listen(actor, {ZGameSprite::EVENT_CANCEL_COMBO});
    advance(1100);
    EXPECT_EQ(actor->attackHitNum, 0);
    EXPECT_FALSE(actor->currHited());
    EXPECT_THAT(heard, ElementsAre("EVENT_CANCEL_COMBO"));
}

TEST_F(FightStateTest, ConfusionKeepsTheFirstSide) {
    const auto actor = actorWith(R"({"group": "3"})");
    actor->setCrazy(true);
    // The second call must not store the "crazy_" side as the one to return to, or the release
    // could not bring back "3".
    actor->setCrazy(true);
    EXPECT_THAT(actor->group(), ::testing::StartsWith("crazy_"));
    actor->setCrazy(false);
    EXPECT_EQ(actor->group(), "3");
}

TEST_F(FightStateTest, ReadsTheOptionsOfABox) {
    const auto levelIn = [](const Value& oi) {
        return ZGameSprite::getOILevel("破防", Value::record({{"oi", oi}}));
    };
    // A level follows the colon, an option without one has level 0, and -1 means that the option
    // is absent. "破防弹刀" only begins with the same characters, so it does not match.
    EXPECT_THAT((std::vector{levelIn("击飞;破防:2"), levelIn("破防"), levelIn("破防弹刀"), levelIn(nullptr)}),
                ElementsAre(2, 0, -1, -1));
    EXPECT_FALSE(ZGameSprite::checkOI("破防", nullptr));
}

TEST_F(FightStateTest, ScalesAMotionRecordOnceForEachScale) {
    const Value op =
        json::parse(R"({"px": "10", "gravity": 2, "fr": 180, "alpha": 0.5, "follow": true, "ar": 1.111,
                                     "op": "技能:7", "onHit": {"hi": 4}})");
    // Scaling by 3 first shows that the source record is left alone: the px of "10" then becomes
    // 20 at scale 2, not 60.
    ZGameSprite::getFormatOP(op, 3);
    const Value scaled = ZGameSprite::getFormatOP(op, 2);

    EXPECT_TRUE(scaled.same(ZGameSprite::getFormatOP(op, 2)));
    EXPECT_DOUBLE_EQ(scaled["fr"].toNumber(), kPi);
    // The angle was compared as a number above, so it is removed before the exact text comparison.
    // Because equal scales return the same record, this also changes what later calls at scale 2
    // get. In the text, lengths and the nested onHit are doubled while alpha is not, and arNum is
    // ar cut to two decimals.
    scaled.remove("fr");
    EXPECT_EQ(
        json::stringify(scaled),
        R"({"px":20,"gravity":4,"alpha":0.5,"follow":true,"ar":2.222,"op":{"技能":"7"},"onHit":{"hi":8},)"
        R"("p_o":{"gravity":4,"force":100},"py":0,"autoRotation":true,"arNum":2.22})");
}

}  // namespace
}  // namespace quorin::test
