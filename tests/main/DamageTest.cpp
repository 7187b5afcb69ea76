/*
 * Checks how one blow is turned into a change of health and of armour, against numbers small
 * enough to work out by hand. The fixture switches off the formatting of fight data, builds actors
 * from JSON and sends blows straight to the resolution, while one test goes through the actor's
 * own damage intake. Two tables cover single blows, first by levels, boxes and armour, then by
 * skills and buffers. The later tests cover what lasts between blows: the time of the last hit on
 * a target, numbers cached on a skill, and cooldowns kept in the attacker's equipment record. A
 * hero must be installed in RoleInfo, or a blow resolves to nothing.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/combat/BatiLogic.h"
#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "main/ZHitNumLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

// Minimum and maximum attack are equal so that the roll has one outcome. Against the monster's
// defence of 10 a plain blow is 100 - 10 = 90, the base of most expected values below.
constexpr const char* kHero = R"({"lv": 20, "maxAtk": 100, "minAtk": 100, "maxHP": 1000, "def": 0, "btdef": 0,
    "group": "-1"})";
constexpr const char* kMonster =
    R"({"lv": 20, "maxAtk": 100, "minAtk": 100, "maxHP": 10000, "def": 10, "btdef": 20, "group": "2"})";

/// A hero and a monster whose fight data stand as given, with the resolution of the plugin.
class DamageTest : public ActorTest {
public:
    DamageTest() {
        // Stays ahead of the removal below, which edits the same plugin table that init is given.
        numbers->init(nullptr, Util::pluginObj);
        // The fight data of these tests are the numbers themselves.
        Util::pluginObj.remove("formatFightData");
        hero = fighter(kHero);
        RoleInfo::getInstance()->setUser(hero);
    }

    /// An actor with the fight data `base`, and the fields of `more` over it.
    Ref<ZGameSprite> fighter(std::string_view base, std::string_view more = "{}") {
        const Value data = json::parse(base);
        // The overlay is shallow: a nested record such as numObj replaces the whole field of that
        // name.
        for (const auto& [key, value] : json::parse(more).entries()) data.set(key, value);
        // Set after the overlay, so a case that changes maxHP also starts at that full health; an
        // "hp" given in `more` is overwritten.
        data.set("hp", data["maxHP"]);
        const auto actor = addActor();
        actor->setFightData(data);
        return actor;
    }

    // Resolves one blow and returns its record, whose hp is a signed change, negative for damage.
    // The default box parses to a JSON null, a blow without a box of its own.
    Value hit(const Ref<ZGameSprite>& attacker, const Ref<ZGameSprite>& target, std::string_view box = "null",
              bool isBuffer = false) {
        return numbers->underAttack(
            target, Value::record({{"gs", attacker}, {"h_o", json::parse(box)}, {"isBuffer", isBuffer}}));
    }

    const Ref<ZHitNumLogic> numbers = make<ZHitNumLogic>();
    Ref<ZGameSprite> hero;
};

// One blow and what it must resolve to. Fields left out at the end of a row mean a plain hit by
// the hero on a target without armour.
struct Case {
    const char* name;
    /// Fields over the attacker's and the target's numbers; the hero strikes the monster unless
    /// `isAgainstHero`.
    const char* attacker;
    const char* target;
    const char* box;
    double hp;
    /// NaN: none.
    double armorNum;
    /// 0 plain, 1 shown as a critical hit, -1 a critical candidate shown plain.
    int crit = 0;
    // Swaps the base records and also makes the target, not the attacker, the installed hero.
    bool isAgainstHero = false;
    /// The target's armour gauge: 0 none, 1 standing, 2 broken.
    int armour = 0;
};

const Case kCases[] = {
    {"defence", "{}", "{}", "null", -90, kNaN},
    {"armour defence while the armour stands", "{}", R"({"armor": 100})", "null", -70, kNaN, 0, false, 1},
    {"none once it is broken", "{}", R"({"armor": 100})", "null", -90, kNaN, 0, false, 2},
    {"a box of fixed damage skips both defences", "{}", R"({"armor": 100})", R"({"max": 50, "min": 50})", -50,
     0, 0, false, 1},
    {"a box that doubles is critical", "{}", "{}", R"({"hitNumScale": 2})", -180, kNaN, 1},
    {"a critical number below 1.5 × the attack is shown plain", "{}", "{}", R"({"hitNumScale": 1.4})", -126,
     kNaN, -1},
    {"a sure critical chance doubles", R"({"crit": 100})", "{}", "null", -180, kNaN, 1},
    {"a monster nine levels up takes half", "{}", R"({"lv": 29})", "null", -45, kNaN},
    {"one nine levels down takes no bonus", "{}", R"({"lv": 11})", "null", -90, kNaN},
    {"a monster nine levels up hits the hero's minimum twice over", R"({"lv": 29, "maxAtk": 5, "minAtk": 5})",
     "{}", "null", -40, -10, 0, true},
    {"and twice what it resolves above the minimum", R"({"lv": 29, "maxAtk": 200, "minAtk": 200})", "{}",
     "null", -400, kNaN, 0, true},
    {"no minimum twenty levels apart", R"({"lv": 40, "maxAtk": 5, "minAtk": 5})", "{}", "null", -15, kNaN, 0,
     true},
    {"unless a boss strikes", R"({"lv": 40, "maxAtk": 5, "minAtk": 5, "boss": "1"})", "{}", "null", -90, -15,
     0, true},
    {"a boss loses at most 30 % to a lower attacker", R"({"lv": 20})", R"({"boss": "1", "maxHP": 1000})",
     R"({"hitNumScale": 50})", -300, kNaN, 1},
    {"a higher attacker has no such cap", R"({"lv": 25})", R"({"boss": 1, "maxHP": 1000})",
     R"({"hitNumScale": 50})", -4500, kNaN, 1},
    {"the target's own share of its health", "{}", R"({"smaxDef": 2, "sminDef": 2})", "null", -200, kNaN},
    {"the attacker's share of the target's health", R"({"smaxAtk": 3, "sminAtk": 3})", "{}", "null", -290,
     kNaN},
    {"the target's cap", "{}", R"({"numObj": {"maxDefNum": 0.5}})", "null", -50, kNaN},
    {"a negative armour scale spares the gauge", "{}", "{}", R"({"armorNumScale": -1})", -90, 0},
    {"an armour scale of the health change", "{}", "{}", R"({"armorNumScale": 2})", -90, -180},
    {"a fixed tick", "{}", "{}", R"({"max": 5, "min": 5})", -5, 0},
};

TEST_F(DamageTest, ResolvesAHit) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // New actors for each case, because a second blow on the same target within a second is
        // scaled by the time passed.
        auto attacker = fighter(c.isAgainstHero ? kMonster : kHero, c.attacker);
        auto target = fighter(c.isAgainstHero ? kHero : kMonster, c.target);
        if (c.isAgainstHero) {
            RoleInfo::getInstance()->setUser(target);
        } else {
            RoleInfo::getInstance()->setUser(attacker);
        }
        target->setBatiNum(c.armour == 0 ? 0 : 100);
        // A broken gauge still holds its 100; the forced state alone tells it from a standing one,
        // and the target's btdef then no longer counts.
        if (c.armour == 2) target->btl->setForce(true);

        const Value result = hit(attacker, target, c.box);
        // Ends the whole test, not just this case, since the fields read below need a record.
        ASSERT_TRUE(result.isRecord());
        EXPECT_NEAR(result["hp"].toNumber(), c.hp, 1e-9);
        // NaN equals nothing, itself included, so it needs its own test. An absent armorNum and
        // one of 0 are different results.
        if (isNaN(c.armorNum)) {
            EXPECT_TRUE(result["armorNum"].isAbsent()) << json::stringify(result);
        } else {
            EXPECT_NEAR(result["armorNum"].toNumber(), c.armorNum, 1e-9);
        }
        EXPECT_EQ(result["isCrit"].isPresent(), c.crit != 0) << json::stringify(result);
        // crits is the final damage over the attack of 100, taken after any cap: 180 gives 1.8,
        // and the capped boss blow of 300 gives 3.
        if (c.crit == 1) EXPECT_NEAR(result["crits"].toNumber(), -c.hp / 100, 1e-9);
        // The target keeps the returned record itself, so later readers of uaObj see this blow.
        EXPECT_TRUE(target->uaObj.same(result));
    }
}

// One blow of the hero on the monster under a skill or running buffers, with the levels always
// equal.
struct SkillCase {
    const char* name;
    /// The attacker's current skill.
    const char* skill;
    /// Running buffers by variable, each {num, bl}.
    const char* attackerBuffers;
    const char* targetBuffers;
    const char* box;
    double hp;
    double armorNum;
    int crit = 0;
    bool isArmoured = false;
    /// Over the attacker's numbers, whose range is 100 to 100.
    const char* attacker = "{}";
};

// A skill's percentage applies after defence: 90 × 150 % = 135, and 200 % gives 180, which passes
// 150 and so shows as critical. A share of health replaces the attack before defence: 5 % of 10000
// is 500, less 10 is 490. In a buffer, bl makes num a percentage: 50 % of 100 plus a flat 10
// raises the attack to 160, hence 150. On the defending side 50 with bl halves 90 to 45, while a
// flat 30 leaves 60.
const SkillCase kSkillCases[] = {
    {"a skill's share of the damage", R"({"effect": "伤害:150"})", "{}", "{}", "null", -135, kNaN},
    {"twice is a critical hit without a roll", R"({"effect": "伤害:200"})", "{}", "{}", "null", -180, kNaN,
     1},
    {"the player's numbers stand before the text", R"({"effectObj": {"伤害": 150}, "effect": "伤害:300"})",
     "{}", "{}", "null", -135, kNaN},
    {"the maximum of the range", R"({"effect": "最大伤害"})", "{}", "{}", "null", -90, kNaN, 0, false,
     R"({"minAtk": 10})"},
    {"numbers for other boxes are dropped", R"({"effect": "区域数值;伤害:300"})", "{}", "{}", "null", -90,
     kNaN},
    {"and count for a box that asks", R"({"effect": "区域数值;伤害:300"})", "{}", "{}",
     R"({"oi": "区域数值"})", -270, kNaN, 1},
    {"a share of the target's health", R"({"effect": "比例伤害:5;最大伤害"})", "{}", "{}", "null", -490,
     kNaN},
    {"a rate of its own", R"({"effect": "dps:0.5"})", "{}", "{}", "null", -45, kNaN},
    {"past the armour's defence", R"({"effect": "无视霸体防御"})", "{}", "{}", "null", -90, kNaN, 0, true},
    {"wearing the armour down by half", R"({"effect": "霸体消减:50"})", "{}", "{}", "null", -70, -5000, 0,
     true},
    {"two attack buffers each add their own", "null",
     R"({"atk": {"num": 50, "bl": true}, "法atk": {"num": 10}})", "{}", "null", -150, kNaN},
    {"a share of defence", "null", "{}", R"({"防御": {"num": 50, "bl": true}})", "null", -45, kNaN},
    {"an amount of defence", "null", "{}", R"({"防御": {"num": 30}})", "null", -60, kNaN},
    {"an armour break", "null", R"({"破甲": {"num": 20}})", "{}", "null", -90, -20},
    {"a true armour break", "null", R"({"破甲": {"num": 20}, "真破甲": {}})", "{}", "null", -90, -1e14},
};

TEST_F(DamageTest, SkillsAndBuffers) {
    // Each key becomes a buffer of its own, so "atk" and "法atk" run side by side; an empty record
    // adds none.
    const auto addBuffers = [](const Ref<ZGameSprite>& actor, std::string_view buffers) {
        for (const auto& [var, valObj] : json::parse(buffers).entries())
            actor->addBufferObj(Value::record({{"var", var}, {"valObj", valObj}}));
    };
    for (const SkillCase& c : kSkillCases) {
        SCOPED_TRACE(c.name);
        const auto attacker = fighter(kHero, c.attacker);
        RoleInfo::getInstance()->setUser(attacker);
        const auto target = fighter(kMonster);
        target->setBatiNum(c.isArmoured ? 100 : 0);
        attacker->setCurrSkillObj(json::parse(c.skill));
        addBuffers(attacker, c.attackerBuffers);
        addBuffers(target, c.targetBuffers);

        const Value result = hit(attacker, target, c.box);
        EXPECT_NEAR(result["hp"].toNumber(), c.hp, 1e-9);
        if (isNaN(c.armorNum)) {
            EXPECT_TRUE(result["armorNum"].isAbsent()) << json::stringify(result);
        } else {
            // Compares by floating-point steps: near 1e14 neighbouring doubles lie further apart
            // than the 1e-9 used for health.
            EXPECT_DOUBLE_EQ(result["armorNum"].toNumber(), c.armorNum);
        }
        // Compares with true, so a critical candidate that is shown plain counts as no critical
        // here.
        EXPECT_EQ(result["isCrit"] == true, c.crit == 1) << json::stringify(result);
    }
}

// One skill carries both shares. A target whose AI type is "远" takes the ranged one in place of
// the other, 90 × 50 % = 45, and the rest take 90 × 200 % = 180.
TEST_F(DamageTest, RangedTargetsTakeTheRangedShare) {
    const Value skill = json::parse(R"({"effect": "远程伤害:50;伤害:200"})");
    hero->setCurrSkillObj(skill);
    EXPECT_EQ(hit(hero, fighter(kMonster))["hp"], -180);

    const auto archer = addFighter();
    archer->setFightData(json::parse(kMonster));
    archer->getAi()->type = "远";
    EXPECT_EQ(hit(hero, archer)["hp"], -45);
    // The parsed numbers are kept with the skill.
    EXPECT_EQ(skill["effect_obj"]["伤害"], "200");
}

TEST_F(DamageTest, TheDeveloperCommandReportsTheFightersOfTheWorld) {
    const auto armed = addFighter();
    armed->name = "守夜人";
    const Value data = json::parse(kMonster);
    data.set("hp", 10000);
    armed->setFightData(data);
    // A fighter without fight data, which the command must leave out: one report is expected.
    addFighter();
    // Drops what the set-up logged, so that the search below sees the command's output alone.
    clearLog();
    DebugUDP::getInstance()->runCommend("getpersonnum");

    std::vector<std::string> reports;
    for (const std::string& line : logLines()) {
        if (line.find("生命:") != std::string::npos) reports.push_back(line);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "守夜人:\n生命:10000\n等级:20\n伤害:100-100\n防御:10\n护甲防御:20\n");
}

// The factor stays 1 up to three levels of lead, then grows by a sixth per level and stops at 3
// from fifteen on: a lead of 4 gives 7/6, of 9 gives 2, of 14 gives 2 + 5/6. A lag gives the
// reciprocal, so 20 against 29 is 0.5.
TEST_F(DamageTest, LevelFactor) {
    const std::tuple<int, int, double> cases[] = {
        {20, 20, 1},           {23, 20, 1}, {29, 20, 2},       {20, 29, 0.5}, {24, 20, 7 / 6.0},
        {34, 20, 2 + 5 / 6.0}, {40, 20, 3}, {20, 40, 1 / 3.0}, {35, 20, 3},
    };
    for (const auto& [a, u, f] : cases) EXPECT_DOUBLE_EQ(ZHitNumLogic::getLvScale(a, u), f) << a << " " << u;
}

TEST_F(DamageTest, HitsInQuickSuccessionDealTheirShareOfASecond) {
    const auto monster = fighter(kMonster, R"({"def": 0})");
    EXPECT_EQ(hit(hero, monster)["hp"], -100);
    // A quarter of a second after the last blow, a quarter of the damage: 100 × 0.25 = 25.
    advance(250);
    EXPECT_NEAR(hit(hero, monster)["hp"].toNumber(), -25, 1e-9);
    // A buffer tick neither reads nor records the time.
    EXPECT_EQ(hit(hero, monster, R"({"max": 7, "min": 7})", true)["hp"], -7);
    advance(1001);
    EXPECT_EQ(hit(hero, monster)["hp"], -100);
    // Another target has its own time.
    EXPECT_EQ(hit(hero, fighter(kMonster, R"({"def": 0})"))["hp"], -100);

    // The table goes with the world.
    world->dispatchEventWith(ZWorld::EVENT_DISPOSE);
    // No time has passed since this monster was last hit, so a full 100 shows that its entry is
    // gone.
    EXPECT_EQ(hit(hero, monster)["hp"], -100);
}

TEST_F(DamageTest, ASpawnStrikesWithItsOwnersNumbers) {
    const auto arrow = addActor();
    // The arrow has no fight data of its own; the blow is resolved with its owner's.
    arrow->prop_user = hero;
    EXPECT_EQ(hit(arrow, fighter(kMonster))["hp"], -90);

    // With neither numbers nor an owner the blow resolves to null and leaves one line in the log.
    EXPECT_TRUE(hit(addActor(), fighter(kMonster)).isNull());
    EXPECT_EQ(logged("什么情况"), 1);
}

TEST_F(DamageTest, TheActorsDamageIntakeAsksThePlugin) {
    const auto monster = fighter(kMonster);
    const Value hitData = Value::record({{"gs", hero}});
    monster->underAttackModifyHPLogic(hero, hitData);
    EXPECT_EQ(monster->hp, 10000 - 90);
    EXPECT_EQ(monster->uaObj["hp"], -90);

    RoleInfo::getInstance()->setUser(nullptr);
    // Moves past the full second, so that the unchanged health comes from the missing hero and not
    // from a blow scaled down to nothing.
    advance(1001);
    monster->underAttackModifyHPLogic(hero, hitData);
    EXPECT_EQ(monster->hp, 10000 - 90);
}

// Story scenes without a hero rely on such blows doing nothing.
TEST_F(DamageTest, WithoutTheHeroNoHitDealsDamage) {
    const auto monster = fighter(kMonster);
    const auto other = fighter(kMonster);
    RoleInfo::getInstance()->setUser(nullptr);
    EXPECT_TRUE(hit(other, monster).isNull());
    EXPECT_TRUE(monster->uaObj.isAbsent());
}

TEST_F(DamageTest, EquipmentBurnsPoisonsSlowsParalysesAndDrains) {
    const auto attacker = fighter(kHero, R"({"eother": {"燃烧伤害": {"max": 5, "min": 5}, "燃烧次数": 0,
        "毒伤害": {"max": 3, "min": 2}, "毒次数": "4", "减速持续时间": "3", "麻痹次数": 2, "吸血比例": 50}})");
    RoleInfo::getInstance()->setUser(attacker);
    // Below the maximum of 1000, to leave room for the drain: half of the 90 dealt brings 500 to
    // 545.
    attacker->hp = 500;
    const auto monster = fighter(kMonster);
    // Refers to the attacker's live record, into which the blows write their start times, so later
    // reads need no new lookup.
    const Value eother = attacker->fightData()["eother"];
    // The lasting effects show the clips of the library that every fight shares.
    useSampleContent();

    hit(attacker, monster);
    EXPECT_EQ(attacker->hp, 545);
    // Taken before the clock moves on: the effects count from the blow, not from when their clips
    // appear.
    const double started = ZSetTimeout::getNow();
    ASSERT_TRUE(advanceUntil([&] { return monster->getIsBufferIng("持续雷"); }, 100));
    for (const char* clip : {"持续炎", "持续毒", "持续冰"})
        EXPECT_TRUE(monster->getIsBufferIng(clip)) << clip;
    const auto starts = [&] {
        return std::vector{eother["燃烧伤害"]["time"].toNumber(), eother["毒伤害"]["time"].toNumber(),
                           eother["减速持续时间_CD"].toNumber(), eother["麻痹次数_CD"].toNumber()};
    };
    EXPECT_THAT(starts(), ::testing::Each(started));

    // Burn and poison start again after 3 s, the slow after 1.5 × its 3 s, the paralysis after 5 s.
    advance(3001);
    hit(attacker, monster);
    const double later = ZSetTimeout::getNow();
    EXPECT_THAT(starts(), ::testing::ElementsAre(later, later, started, started));
    // At least 5001 ms after the first blow, past both the slow's 4.5 s and the paralysis's 5 s,
    // while burn and poison are only 2 s into their 3 s.
    advance(2000);
    hit(attacker, monster);
    EXPECT_THAT(starts(), ::testing::ElementsAre(later, later, ZSetTimeout::getNow(), ZSetTimeout::getNow()));

    // Fixed damage starts none of them.
    advance(6000);
    hit(attacker, monster, R"({"max": 1})");
    // By now even the burn's 3 s have run out, so an older start time shows that the fixed blow
    // did not renew it.
    EXPECT_LT(eother["燃烧伤害"]["time"].toNumber(), ZSetTimeout::getNow());
}

}  // namespace
}  // namespace quorin::test
