/*
 * Checks how an actor keeps, ages and drops the rows that a skill gives it. Two ledgers are
 * involved: bufferCatch, which execBufferByObj fills from the skill table under the skill's id,
 * with a suffix when a hit is involved, and the one behind getBufferCatchObj, which addBufferObj
 * keys by a row's var. The fixture installs the table first, then tests move the clock with
 * advance and call the expiry or clearing methods by hand. The later tests cover kept properties,
 * instant health changes and the blade light.
 */
#include <gmock/gmock.h>

#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

// The rows of "混" each differ in one trait (target, range, countType, con), so the ids left in a
// ledger show which trait decided. The other groups separate the ways to run out: "久" has a count
// and a time, "次" only a count, "一击" neither.
constexpr std::string_view kSkillTable = R"({
    "技能功能": {
        "混": [
            {"id": "己", "var": "atk", "val": "10"},
            {"id": "敌", "var": "防御", "val": "-10", "target": "2", "numTime": 1000},
            {"id": "盾", "var": "防御", "val": "20", "range": "盾牌"},
            {"id": "愈", "var": "hp", "val": "5", "countType": "3"},
            {"id": "伤", "var": "hp", "val": "-5", "countType": "3", "target": "2"},
            {"id": "空", "var": "atk", "val": "1", "con": "动作:没有的标签"}
        ],
        "久": [{"id": "久", "var": "atk", "val": "1", "num": 3, "numTime": 1000}],
        "次": [{"id": "次", "var": "atk", "val": "1", "num": 2}],
        "一击": [{"id": "一击", "var": "atk", "val": "1"}]
    }
})";

class BuffersTest : public ActorTest {
public:
    BuffersTest() { provideTable("技能表", json::parse(kSkillTable)); }

    // Keeps the list's order, so ElementsAre on the result checks order, duplicates and extra rows
    // at once.
    static std::vector<std::string> idsOf(const Value& list) {
        std::vector<std::string> ids;
        for (const Value& row : list.items()) ids.push_back(row["id"].str());
        return ids;
    }

    // A skill without an action gets no "action" key. That matters to clearBufferAction, which
    // spares rows of such a skill.
    static Value skill(std::string_view id, std::string_view buffer, std::string_view action = {}) {
        const Value record = Value::record({{"id", Value(id)}, {"buffer", Value(buffer)}});
        if (!action.empty()) record.set("action", Value(action));
        return record;
    }

    /// One hit as the hit rules run it, for the expiry of both ledgers.
    void hit(const Ref<ZGameSprite>& victim) {
        victim->checkBufferTimeout();
        victim->bufferHitFin();
    }

    /// A clip that ends through its label "结束".
    static Ref<ZClip> auraClip() {
        const Value lib = ClipLibrary("aura").picture("glow").clip(
            "光环", ClipRecord(4).layer({keyframe("glow", 4)}).label("循环", 0, 2).label("结束", 2, 4));
        // Starting in the loop means that "结束" is reached because a disposal sends the clip there,
        // which the takeover test relies on.
        const auto clip = make<ZClip>(lib, "光环");
        clip->gotoPlayLabel("循环");
        return clip;
    }

    Ref<ZGameSprite> actor = addActor();
    Ref<ZGameSprite> enemy = addActor(ActorClip::standard(), 500);
};

TEST_F(BuffersTest, ASkillOnItselfKeepsOnlyItsLastingOwnRows) {
    actor->execBufferByObj(skill("技", "混", "a"));
    const Value kept = actor->bufferCatch["技"];
    // One of the six rows stays. Two wait for a hit because of their target, one for a struck box
    // because of its range, the countType 3 row without a target is not lasting, and the con of
    // the last is not met.
    EXPECT_THAT(idsOf(kept), ElementsAre("己"));
    EXPECT_EQ(kept[0]["action"], "a");
    EXPECT_TRUE(kept[0]["execTime"].isNumber());
    // Rows for the other side of a hit, and for a struck box, need a hit.
    EXPECT_TRUE(actor->bufferCatch.opt("技_attack").isAbsent());
    EXPECT_TRUE(actor->bufferCatch.opt("技_underattack").isAbsent());
    // The table's own rows are never written.
    EXPECT_TRUE(ZAssetManager::getInstance()
                    ->getLibObj("jinengbiao.jobj")["技能功能"]["混"][0]["execTime"]
                    .isAbsent());
}

TEST_F(BuffersTest, AHitHandsTheRowsToEachSide) {
    actor->execBufferByObj(skill("技", "混"), enemy);
    // Given a target, the row with target 2 lands on the enemy under the "_attack" key, and the
    // actor's own row is not stored by this call.
    EXPECT_THAT(idsOf(enemy->bufferCatch["技_attack"]), ElementsAre("敌"));
    EXPECT_TRUE(actor->bufferCatch.opt("技").isAbsent());

    // The id inside u_o equals the range of the row "盾", which is what selects that row. It goes
    // to the actor itself, under "_underattack".
    const Value struck = Value::record({{"u_o", Value::record({{"id", "盾牌"}})}});
    actor->execBufferByObj(skill("技", "混"), {}, false, struck);
    EXPECT_THAT(idsOf(actor->bufferCatch["技_underattack"]), ElementsAre("盾"));
    EXPECT_TRUE(actor->bufferCatch.opt("技").isAbsent());
}

TEST_F(BuffersTest, ALiveRowOfAnIdIsKeptAndAnOutlivedOneReplaced) {
    actor->execBufferByObj(skill("技", "混"), enemy);
    const Value first = enemy->bufferCatch["技_attack"][0];
    // Exactly numTime. The row still counts as live at 1000 and is outlived at 1001, so the limit
    // itself is included.
    advance(1000);
    actor->execBufferByObj(skill("技", "混"), enemy);
    EXPECT_TRUE(enemy->bufferCatch["技_attack"][0].same(first));

    advance(1);
    actor->execBufferByObj(skill("技", "混"), enemy);
    // A size of one shows that the outlived row was replaced and not joined by a second one with
    // the same id.
    EXPECT_EQ(enemy->bufferCatch["技_attack"].size(), 1);
    EXPECT_FALSE(enemy->bufferCatch["技_attack"][0].same(first));
}

TEST_F(BuffersTest, RowsRunOutByTimeAndByCount) {
    actor->execBufferByObj(skill("久技", "久"));
    actor->execBufferByObj(skill("次技", "次"));
    actor->execBufferByObj(skill("一击技", "一击", "a"));
    // The life of "久" is num times numTime, 3 * 1000 = 3000. At exactly 3000 the row must survive
    // the check, and one millisecond later it must be gone.
    advance(3000);
    actor->checkBufferTimeout();
    EXPECT_TRUE(actor->bufferCatch.opt("久技").isList());
    // The count row lost one to the check, and the action-bound row now has none left.
    EXPECT_EQ(actor->bufferCatch["次技"][0]["num"], 1);
    // The two expiry calls each use up one count: 2 becomes 1 in checkBufferTimeout, and
    // bufferHitFin then removes the row.
    actor->bufferHitFin();
    EXPECT_TRUE(actor->bufferCatch.opt("次技").isAbsent());
    EXPECT_TRUE(actor->bufferCatch.opt("一击技").isAbsent());

    advance(1);
    hit(actor);
    EXPECT_TRUE(actor->bufferCatch.opt("久技").isAbsent());
}

TEST_F(BuffersTest, EndingASkillDropsItsActionRowsAndRestoresOnlyForTheCurrentSkill) {
    const Value current = skill("甲", "一击", "a");
    actor->setCurrSkillObj(current);
    actor->execBufferByObj(current);
    actor->execBufferByObj(skill("乙", "一击", "a"));
    actor->execBufferByObj(skill("丙", "次"));

    // Naming a skill that is not the current one drops that skill's rows but must leave the
    // current skill set.
    actor->clearBufferAction("乙");
    EXPECT_TRUE(actor->bufferCatch.opt("乙").isAbsent());
    EXPECT_TRUE(actor->bufferCatch.opt("甲").isList());
    EXPECT_TRUE(actor->currSkillObj().same(current));

    // Without an argument the current skill is meant. "丙" stays because it was given without an
    // action.
    actor->clearBufferAction();
    EXPECT_TRUE(actor->bufferCatch.opt("甲").isAbsent());
    EXPECT_TRUE(actor->bufferCatch.opt("丙").isList());
    EXPECT_TRUE(actor->currSkillObj().isAbsent());
}

TEST_F(BuffersTest, ARowOfTheSameVarTakesOverTheClipAndCancelsTheOldEnd) {
    const auto clip = auraClip();
    int oldEnds = 0;
    const Value old = json::parse(R"({"id": "甲", "var": "atk"})");
    old.set("zm", clip);
    // Stands in for the old row's own end. If the takeover did not cancel this timer, it would
    // fire at 500 and the 600 advanced below would count it.
    old.set("timeoutID", ZSetTimeout::setTimeout(Function([&] { ++oldEnds; }), 500));
    actor->addBufferObj(old);

    const Value fresh = json::parse(R"({"id": "乙", "var": "atk"})");
    actor->addBufferObj(fresh);
    // The clip passes to the new row as the same object, so the running effect is not restarted by
    // a second clip.
    EXPECT_TRUE(fresh["zm"].same(Value(clip)));
    EXPECT_TRUE(actor->getBufferCatchObj()["atk"].same(fresh));
    advance(600);
    EXPECT_EQ(oldEnds, 0);

    // Disposing a row that is no longer registered leaves the running one.
    actor->bufferDispose(old);
    EXPECT_TRUE(actor->getBufferCatchObj()["atk"].same(fresh));

    // Disposal by var finds the registered row. The row leaves the ledger at once, but its clip
    // lives on until "结束" has played.
    EXPECT_FALSE(actor->bufferDispose(Value("atk")));
    EXPECT_TRUE(actor->getBufferCatchObj().opt("atk").isAbsent());
    EXPECT_EQ(clip->currPlayLabel(), "结束");
    EXPECT_FALSE(clip->isDispose());
    advance(200);
    EXPECT_TRUE(clip->isDispose());
}

TEST_F(BuffersTest, AClipWithoutAnEndLabelGoesAtOnce) {
    const auto clip = make<ZClip>(ClipLibrary("plain").picture("p").clip("p", ClipRecord(2)), "p");
    const Value row = json::parse(R"({"id": "甲", "var": "防御"})");
    row.set("zm", clip);
    actor->addBufferObj(row);
    // With no "结束" to play, there is nothing to wait for and the clip is disposed within the call.
    actor->bufferDispose(row);
    EXPECT_TRUE(clip->isDispose());
}

TEST_F(BuffersTest, KeptPropertiesAreAFlagNotACount) {
    actor->addKeepProperty("霸体");
    actor->addKeepProperty("霸体");
    EXPECT_TRUE(actor->checkKeepProperty("霸体"));
    actor->removeKeepProperty("霸体");
    EXPECT_FALSE(actor->checkKeepProperty("霸体"));
}

TEST_F(BuffersTest, TheInstantEffectChangesHealthByAmountOrShare) {
    actor->maxHP = 200;
    actor->hp = 100;
    // The share is taken of maxHP, not of the present health: 10% of 200 is 20, so 100 becomes
    // 120. The key's case does not matter, and an unknown key or a value that is no number changes
    // nothing.
    actor->execEffect("HP:10%;无用:3;hp:很多");
    EXPECT_EQ(actor->hp, 120);
    actor->execEffect("hp:-30");
    EXPECT_EQ(actor->hp, 90);
}

TEST_F(BuffersTest, TheBladeLightChangesColourInsteadOfHiding) {
    actor->dam_type = "fir";
    actor->hiddenGlobalEffect("刀光", false);
    EXPECT_EQ(actor->getGlobalEffect("刀光"), "yandaoguangtexiao");
    // Hiding swaps the fire light for the gold one instead of leaving the actor without a blade
    // light.
    actor->hiddenGlobalEffect("刀光", true);
    EXPECT_EQ(actor->getGlobalEffect("刀光"), "jindaoguangtexiao");

    actor->srcGlobalEffect = Value::record({{"刀光", "冰刀光特效"}});
    // Restores the effect saved in srcGlobalEffect and empties that record, so a later recovery
    // has no old entry to apply again.
    actor->recoverDefault();
    EXPECT_EQ(actor->getGlobalEffect("刀光"), "bingdaoguangtexiao");
    EXPECT_EQ(actor->srcGlobalEffect.size(), 0);
}

}  // namespace
}  // namespace quorin::test
