/*
 * Tests how an actor admits, starts, files and offers its skills. Most tests build a skill record
 * from JSON, hand it to the actor and look at the answer or at the state it leaves: the buffer
 * ledger, the cool-down stamps, the lists by action and by label, or the events heard. Conditions
 * are tried without starting anything, whereas the tests of buffers and cool-downs start the skill
 * for real. Time comes from the fixture's clock, so limits can be checked to the millisecond. The
 * last test links a fighter, a recording HUD and a control to see which buttons are offered.
 */
#include <gmock/gmock.h>

#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/ui/ZFightUI.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// A buffer row that stays in the ledger while its skill runs, and one that runs once and is gone.
constexpr std::string_view kSkillTable = R"({
    "技能功能": {
        "守": [{"id": "守", "var": "防御", "val": "10"}],
        "疗": [{"id": "疗", "var": "hp", "val": "5", "countType": "3"}]
    },
    "技能消耗": {}
})";

class SkillsTest : public ActorTest {
public:
    // The body runs after the member `actor` has been built, so the table is there for the tests
    // but not yet for addActor().
    SkillsTest() { provideTable("技能表", json::parse(kSkillTable)); }

    /// Whether a record with that condition is admitted; nothing is started.
    bool admits(std::string_view condition, const Ref<ZGameSprite>& target = {}) {
        return actor->addSkill(Value::record({{"id", "测"}, {"con", Value(condition)}}), target, false);
    }

    // A skill without an entry is not a list either, so a missing id simply counts as no ledger.
    bool hasLedger(Key id) const { return actor->bufferCatch.opt(id).isList(); }

    // The extra label gives the tests a second action to move to and to name in conditions.
    Ref<ZGameSprite> actor = addActor(ActorClip::standard().label("闪避"));
};

TEST_F(SkillsTest, ConditionItemsTestLabelsSkillsHealthKeysAndChance) {
    actor->gotoPlayLabel("待机");
    // Pretends that the label has been held for 301 ms, which puts it between the limits of 300
    // and 302 tested below.
    actor->gotoPlayTime = ZSetTimeout::getNow() - 301;
    actor->hp = 30;
    struct Case {
        std::string_view condition;
        bool admitted;
    };
    // Items joined by ";" must all hold, "|" lists alternatives, and "," adds a skill test to an
    // action. An unknown key, a chance that is no number and a target test without a target all
    // pass. A bare hp value must match exactly, so at 30 both 31 and 1 fail, while 小于 and 大于 on
    // health accept the limit itself.
    const Case cases[] = {
        {"随时;谁也不认识的键:1", true},
        {"技能:无技能", true},
        {"技能:101", false},
        {"动作:待机:0", false},
        {"动作:待机:大于300", true},
        {"动作:待机:大于302", false},
        {"动作:待机:-300", true},
        {"动作:跑|待机:小于400", true},
        {"动作:攻击", false},
        {"动作:待机,无技能", true},
        {"动作:待机,101", false},
        {"首次攻击", true},
        {"hp:30", true},
        {"hp:31", false},
        {"hp:小于30%", true},
        {"hp:小于29%", false},
        {"hp:大于30", true},
        {"目标hp:小于1", true},
        {"按键:前", false},
        {"按键:非前", true},
        {"概率:0", false},
        {"概率:100%", true},
        {"概率:很少", true},
        {"min_power:0.5", true},
        {"power:0.1", false},
        {"非挨打;无技能;mp:9;目标距离:1", true},
        {"随时;hp:1", false},
    };
    for (const Case& one : cases) EXPECT_EQ(admits(one.condition), one.admitted) << one.condition;

    // With the actor as placed, 1 is forward and -1 is not; no key at all also counts as 非前.
    actor->keyX = 1;
    EXPECT_TRUE(admits("按键:前"));
    actor->keyX = -1;
    EXPECT_FALSE(admits("按键:前"));
    EXPECT_TRUE(admits("按键:非前"));
}

TEST_F(SkillsTest, ALabelIsTimedFromItsOwnStartAndThePreviousOneFromItsStart) {
    actor->gotoPlayLabel("待机");
    advance(100);
    actor->gotoPlayLabel("闪避");
    // The current label is now 399 ms old and the previous one 100 + 399 = 499 ms, counted from
    // its own start and not from the change.
    advance(399);
    EXPECT_TRUE(admits("动作:闪避:400"));
    EXPECT_FALSE(admits("动作:闪避:大于400"));
    EXPECT_TRUE(admits("前动作:待机:大于400"));
    // Unlike health, time excludes the limit here: 499 is not below 499.
    EXPECT_FALSE(admits("前动作:待机:小于499"));
    advance(2);
    EXPECT_FALSE(admits("动作:闪避:400"));
    EXPECT_TRUE(admits("动作:闪避:大于400"));
}

TEST_F(SkillsTest, TheTargetsHealthIsTestedOnTheTarget) {
    const auto target = addActor(ActorClip::standard(), 500);
    // The actor's own health is higher, so both answers below would turn round if it were read in
    // place of the target's.
    target->hp = 10;
    EXPECT_TRUE(admits("目标hp:小于10", target));
    EXPECT_FALSE(admits("目标hp:大于11", target));
}

TEST_F(SkillsTest, ASkillConditionComparesTheRunningSkillAndItsTime) {
    // The start time is the present, so after the step the skill has run for 100 ms: within a
    // limit of 200, past one of 50.
    const Value running = Value::record({{"id", "斩"}, {"cd", 500}, {"startTime", ZSetTimeout::localNow()}});
    actor->setCurrSkillObj(running);
    advance(100);
    EXPECT_TRUE(admits("技能:斩"));
    EXPECT_TRUE(admits("技能:刺|斩:200"));
    EXPECT_FALSE(admits("技能:斩:50"));
    EXPECT_FALSE(admits("技能:无技能"));
    EXPECT_FALSE(admits("无技能"));

    // A plain move is no running skill.
    running.set("skillType", "0");
    // The actor shares the record with the test, so the change made above shows without setting
    // the skill again.
    EXPECT_TRUE(admits("无技能"));
    actor->recoverDefault();
    EXPECT_TRUE(actor->currSkillObj().isAbsent());
    EXPECT_TRUE(admits("技能:无技能"));
}

TEST_F(SkillsTest, APassiveSkillComesAndGoesWithHealthOnceItIsWatched) {
    const Value strong = json::parse(R"({"id": "强", "type": "2", "con": "hp:大于50%", "buffer": "守"})");
    const Value weak = json::parse(R"({"id": "弱", "type": "2", "con": "hp:小于30%", "buffer": "守"})");
    actor->dispatchSkill(strong);
    actor->dispatchSkill(weak);
    EXPECT_TRUE(hasLedger("强"));
    EXPECT_FALSE(hasLedger("弱"));
    // Only the skill whose condition held when it was dispatched is watched for later changes of
    // health.
    EXPECT_EQ(actor->updateSkillV().size(), 1u);

    // Health drops from 100 to 20, which fails the first condition and would meet the second.
    actor->modifyHP(-80);
    EXPECT_FALSE(hasLedger("强"));
    // Never watched, so it stays off even now.
    EXPECT_FALSE(hasLedger("弱"));

    actor->modifyHP(30);
    EXPECT_EQ(actor->hp, 50);
    // Exactly 50 of 100 is enough, since the limit of 大于50% is included.
    EXPECT_TRUE(hasLedger("强"));
}

TEST_F(SkillsTest, TheGateHoldsACoolDownOnlyOnceTheBuffersAreGone) {
    const Value instant = json::parse(R"({"id": "疗技", "cd": 1000, "buffer": "疗"})");
    EXPECT_TRUE(actor->addSkill(instant));
    // All its rows were instant, so nothing holds it in force: the cool-down decides.
    EXPECT_FALSE(hasLedger("疗技"));
    // The cool-down of 1000 still refuses at 999 ms and lets go at exactly 1000.
    advance(999);
    EXPECT_FALSE(actor->addSkill(instant));
    advance(1);
    EXPECT_TRUE(actor->addSkill(instant));

    const Value lasting = json::parse(R"({"id": "守技", "cd": 1000, "buffer": "守"})");
    EXPECT_TRUE(actor->addSkill(lasting));
    const Value stamp = actor->cdCatch["守技"];
    advance(10);
    // The rows from the first start are still in the ledger, so the skill is admitted within its
    // cool-down. The unchanged stamp below shows that this does not start the cool-down again.
    EXPECT_TRUE(actor->addSkill(lasting));
    EXPECT_EQ(actor->cdCatch["守技"], stamp);

    const Value charged = json::parse(R"({"id": "蓄技", "time": 800, "buffer": "守"})");
    EXPECT_TRUE(actor->addSkill(charged));
    // A skill with a `time` is admitted at once, but its rows are not in the ledger yet.
    EXPECT_FALSE(hasLedger("蓄技"));
}

TEST_F(SkillsTest, AFailedTestDropsTheSkillsRunningRows) {
    const Value skill = json::parse(R"({"id": "守技", "buffer": "守"})");
    EXPECT_TRUE(actor->addSkill(skill));
    EXPECT_TRUE(hasLedger("守技"));

    skill.set("con", "动作:闪避");
    // The actor is not in 闪避, so the new condition fails. Refusing the skill also takes out the
    // rows that its earlier start had left.
    EXPECT_FALSE(actor->addSkill(skill));
    EXPECT_FALSE(hasLedger("守技"));
}

TEST_F(SkillsTest, FilingGivesDefaultConditionsAndKeepsOneRecordPerId) {
    const Value plain = json::parse(R"({"id": "1", "action": "a"})");
    const Value combo = json::parse(R"({"id": "2", "action": "a", "act": "重击:刀光:无,速率:2;收"})");
    const Value charge = json::parse(R"({"id": "3", "action": "a蓄"})");
    const Value dodge = json::parse(R"({"id": "4", "action": "闪避"})");
    // Filing writes into the records themselves, which is why the expectations below read them
    // back.
    for (const Value& record : {plain, combo, charge, dodge}) actor->addSkillAction(record);

    EXPECT_EQ(plain["con"], "动作:待机|后退|起跑|跑|跑停|起走|走|走停|转身");
    EXPECT_FALSE(plain["firstAct"]);
    EXPECT_TRUE(combo["firstAct"]);
    // Only the name before the first colon of the first step is kept; the effect, the rate and the
    // later steps are left out.
    EXPECT_EQ(actor->firstActLabel, "重击");
    EXPECT_EQ(charge["con"], "动作:首次攻击:400");
    EXPECT_EQ(dodge["con"], "随时");
    // Records are listed under their exact action, so "a蓄" does not count among those of "a".
    EXPECT_EQ(actor->skillActionObj["a"].size(), 2);

    // Filing id 2 again under another action moves it: "a" falls from two records to one, and 闪避
    // rises from one to two.
    actor->addSkillAction(json::parse(R"({"id": "2", "action": "闪避"})"));
    EXPECT_EQ(actor->skillActionObj["a"].size(), 1);
    EXPECT_EQ(actor->skillActionObj["闪避"].size(), 2);
}

TEST_F(SkillsTest, OnlyRecordsWithTheirOwnConditionGetButtons) {
    actor->addSkillAction(json::parse(R"({"id": "1", "action": "b", "ico": "图标"})"));
    // The default condition filled in for a record does not earn it a button.
    EXPECT_TRUE(actor->actionSkillActionCatch.isAbsent());

    const Value air =
        json::parse(R"({"id": "2", "action": "c", "con": "动作:待机|跑;空中", "ico": "技能图:火"})");
    actor->addSkillAction(air);
    // The part before the colon becomes a library name in Latin letters and the part after it the
    // clip name.
    EXPECT_EQ(air["ico"]["libObj"], "jinengtu");
    EXPECT_EQ(air["ico"]["mcName"], "火");
    EXPECT_EQ(actor->actionSkillActionCatch["待机"][0]["id"], "2");
    EXPECT_EQ(actor->actionSkillActionCatch["跑"][0]["id"], "2");
    EXPECT_TRUE(actor->getSkillObjById("2").same(air));
    // A record that names labels is found through them, so this list takes only those with 空中 and
    // no label.
    EXPECT_EQ(actor->flySkillCheckArr.size(), 0u);

    const Value plainAir = json::parse(R"({"id": "3", "action": "d", "con": "空中", "ico": "图标"})");
    actor->addSkillAction(plainAir);
    EXPECT_EQ(plainAir["ico"]["libObj"], "actor");
    EXPECT_EQ(actor->flySkillCheckArr.size(), 1u);
}

TEST_F(SkillsTest, ACoolDownGroupSharesOneStart) {
    const Value first = json::parse(R"({"id": "1", "action": "闪避", "cd": 500, "cdGroup": "闪避"})");
    const Value second = json::parse(R"({"id": "2", "action": "后闪", "cd": 500, "cdGroup": "闪避"})");
    actor->addSkillAction(first);
    actor->addSkillAction(second);
    listen(actor, {ZGameSprite::EVENT_CD_MODIFY});
    EXPECT_TRUE(actor->isCDFinGroup("闪避"));

    actor->cdGroupStart("闪避");
    // Both records get the same stamp, and one event covers the whole group.
    EXPECT_EQ(second["startTime"], first["startTime"]);
    EXPECT_THAT(heard, ElementsAre("EVENT_CD_MODIFY"));
    advance(499);
    EXPECT_FALSE(actor->isCDFinGroup("闪避"));
    advance(1);
    EXPECT_TRUE(actor->isCDFinGroup("闪避"));
    // A group without records has nothing to wait for, so it counts as finished.
    EXPECT_TRUE(actor->isCDFinGroup("没有的组"));
}

TEST_F(SkillsTest, ADelayedSkillWaitsForItsLabel) {
    const Value skill = json::parse(R"({"id": "连", "delay": "闪避", "con": "随时"})");
    // With no skill running there is nothing to follow, so the record is refused although its
    // condition is 随时.
    EXPECT_FALSE(actor->addSkill(skill, {}, false));

    actor->setCurrSkillObj(Value::record({{"id", "斩"}}));
    actor->gotoPlayLabel("待机");
    EXPECT_FALSE(actor->addSkill(skill, {}, false));
    // A label still to come in the queue is enough, and only the part before the first colon is
    // compared.
    actor->actArr = {"攻击", "闪避:刀光:无"};
    EXPECT_TRUE(actor->addSkill(skill, {}, false));
    actor->actArr.clear();
    actor->gotoPlayLabel("闪避");
    EXPECT_TRUE(actor->addSkill(skill, {}, false));
}

TEST_F(SkillsTest, ButtonsSwitchOffOnceAndSayIt) {
    listen(actor, {ZGameSprite::EVENT_SKILLICO_ENABLE_MODIFY});
    actor->setIsCheckSkillIco(true);
    // The switch is on from the start, so turning it on changes nothing and sends no event.
    EXPECT_TRUE(heard.empty());
    actor->setIsCheckSkillIco(false);
    actor->setIsCheckSkillIco(false);
    EXPECT_THAT(heard, ElementsAre("EVENT_SKILLICO_ENABLE_MODIFY"));
}

/// A HUD that keeps the records that it is handed.
class RecordingHud : public ZFightUI {
public:
    // Keeps just the ids, in the order in which the fighter offers them.
    void addSkillIco(const Value& record) override { records.push_back(record["id"].str()); }
    std::vector<std::string> records;
};

TEST_F(SkillsTest, AFighterAtTheControlsOffersTheButtonsOfItsLabel) {
    const Value lib = provideLibrary("actor", "person",
                                     actorLibrary().clip("图标", ClipRecord(1).layer({keyframe("body")})));
    const auto fighter = Util::newPerson(lib).as<BasicPerson>();
    ASSERT_TRUE(fighter);
    place(fighter, 500);
    const auto hud = make<RecordingHud>();
    // The HUD is global, so it has to be cleared at the end of the test or later tests would find
    // it.
    ZFightUI::instance = hud;

    const Value plain = json::parse(R"({"id": "1", "action": "b", "con": "动作:待机", "ico": "图标"})");
    fighter->addSkillAction(plain);
    // Each of these fails on one point: the power it costs, the damage type it asks for, or a
    // label other than the current one.
    for (const char* skill : {R"({"id": "2", "action": "c", "con": "动作:待机", "ico": "图标", "power": 50})",
                              R"({"id": "3", "action": "d", "con": "动作:待机;属性:fir", "ico": "图标"})",
                              R"({"id": "4", "action": "e", "con": "动作:跑", "ico": "图标"})"})
        fighter->addSkillAction(json::parse(skill));
    // A record registered twice is listed twice, and has one button.
    fighter->addSkillAction(plain);
    // Record 1 counts twice, with 2 and 3 beside it; record 4 is listed under 跑.
    ASSERT_EQ(fighter->actionSkillActionCatch["待机"].size(), 4);

    fighter->gotoPlayLabel("待机");
    EXPECT_TRUE(hud->records.empty()) << "nobody is at the controls";

    fighter->zc = make<ZContral>(fighter);
    fighter->checkShowSkillIco();
    EXPECT_THAT(hud->records, ElementsAre("1"));

    // The HUD only appends, so it is emptied before each new round.
    hud->records.clear();
    fighter->dam_type = "fir";
    // Silence holds back all buttons, even though record 3 now has its damage type.
    fighter->setIsSilent(true);
    fighter->checkShowSkillIco();
    EXPECT_TRUE(hud->records.empty());
    fighter->setIsSilent(false);
    fighter->checkShowSkillIco();
    // Record 3 joins through the new damage type, while record 2 still lacks its power.
    EXPECT_THAT(hud->records, ElementsAre("1", "3"));
    ZFightUI::instance = nullptr;
}

}  // namespace
}  // namespace quorin::test
