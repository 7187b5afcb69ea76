/*
 * Checks what an enemy's death pays, when it pays, and what a revival brings back. The fight data
 * sets the rewards, die hands them out, and the fixture's addFightInfo hook writes each payment
 * into tally as text, while events go to heard. Difficulty, the hook and the reward tables are
 * shared state that the fixture prepares before a test body runs. A gchance of 0 in the data keeps
 * souls out of tests that look at other rewards.
 */
#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class DeathTest : public ActorTest {
public:
    DeathTest() {
        RoleInfo::getInstance()->setUser(hero);
        // Difficulty is global and some tests raise it, so it is put back to 1 for each test.
        Util::difficult = 1;
        Util::pluginObj.set("addFightInfo", Function([this](const Value& key, const Value& value) {
                                // A list is noted only as the word "list", so these tests see that
                                // props were paid but not which ones.
                                tally.push_back(key.str() + ":" + (value.isList() ? "list" : value.toText()));
                            }));
        // Quality is what the soul chance is worked out from. The key "b_鼠" lets an enemy be found
        // by its model when its data has no gid.
        provideTable("怪物NPC表", json::parse(R"({"怪物表": {
            "狼": [{"id": "狼", "quality": 2}], "王": [{"id": "王", "quality": 4}],
            "怪": [{"id": "怪", "quality": 6}], "b_鼠": [{"id": "b_鼠", "model": "鼠", "quality": 3}]}})"));
        provideTable("箱", json::parse(R"([{"pid": "药", "num": 2, "snum": 1, "rnum": 1}])"), "wpdlb");
        // A soul that drops plays its capture, whose sounds are in no library here.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
    }

    // The group and fight data are set on an actor already in the world. Setting the data can
    // itself pay out if the actor has died before, so the group must come first.
    Ref<ZGameSprite> enemyWith(std::string_view fightData, const Value& clip = ActorClip::standard()) {
        const auto enemy = addActor(clip, 500);
        enemy->setGroup("2");
        enemy->setFightData(json::parse(fightData));
        return enemy;
    }

    static double soulChanceOf(std::string_view fightData) {
        const Value data = json::parse(fightData);
        return data["gchance"].toNumber();
    }

    Ref<ZGameSprite> hero = addActor(ActorClip::standard(), 200);
    std::vector<std::string> tally;
};

TEST_F(DeathTest, ADeathPaysOnceAndSaysItOnce) {
    const auto enemy = enemyWith(R"({"coin": 10, "exp": 20, "gchance": 0})");
    enemy->setPropArr(json::parse(R"([{"pid": "剑", "num": 1, "type": 2}])"));
    listen(enemy, {ZGameSprite::EVENT_DIE});
    listen(world, {ZWorld::EVENT_DIE_PERSON});

    enemy->die();
    // The second call must add neither payments nor events.
    enemy->die();
    EXPECT_THAT(tally, ElementsAre("exp:20", "coin:10", "propArr:list"));
    // The world hears of the death before listeners on the enemy itself do.
    EXPECT_THAT(heard, ElementsAre("EVENT_DIE_PERSON", "eventDie"));
    EXPECT_TRUE(enemy->isDie);
    EXPECT_TRUE(enemy->isShowDieProp);
    EXPECT_TRUE(enemy->propArr.isAbsent());
    EXPECT_EQ(enemy->fightData()["coin"], 0);

    // A revival and a second death find nothing left to pay.
    enemy->fuhuo(false);
    enemy->die();
    EXPECT_EQ(tally.size(), 3u);
}

TEST_F(DeathTest, HarderFightsPayMore) {
    struct Case {
        int difficulty;
        const char* coins;
        const char* experience;
    };
    // Coins and experience have separate factors: at difficulty 2, 10 coins become 300 and 20
    // experience become 200. Difficulty 3 triples both again.
    for (const Case& one : {Case{2, "coin:300", "exp:200"}, Case{3, "coin:900", "exp:600"}}) {
        Util::difficult = one.difficulty;
        tally.clear();
        enemyWith(R"({"coin": 10, "exp": 20, "gchance": 0})")->die();
        EXPECT_THAT(tally, ElementsAre(one.experience, one.coins)) << one.difficulty;
    }
}

TEST_F(DeathTest, SomeDeathsPayNothing) {
    // Four separate reasons to pay nothing: a dieNum of 1, the group "-1", an owner in prop_user,
    // and noShowProp. A dieNum of "0" counts as not set, as the last enemy shows.
    enemyWith(R"({"coin": 10})", ActorClip::standard().property("dieNum", "1"))->die();

    const auto friendly = enemyWith(R"({"coin": 10})");
    friendly->setGroup("-1");
    friendly->die();

    const auto spawned = enemyWith(R"({"coin": 10})");
    spawned->prop_user = hero;
    spawned->die();

    const auto story = enemyWith(R"({"coin": 10})");
    story->noShowProp = true;
    story->die();
    EXPECT_TRUE(tally.empty());

    enemyWith(R"({"coin": 10})", ActorClip::standard().property("dieNum", "0"))->die();
    EXPECT_THAT(tally, ElementsAre("coin:10"));
}

TEST_F(DeathTest, TheSoulChanceFollowsQualityDifficultyAndBoss) {
    struct Case {
        int difficulty;
        const char* fightData;
        double chance;
    };
    // The data has no gchance, so die works it out and writes it back. Lower quality gives a
    // better chance: quality 2 gives 10 and quality 6 gives 1, which grows to 3 and 4 with
    // difficulty. The boss case gives 50.
    const Case cases[] = {
        {1, R"({"gid": "狼"})", 10},
        {1, R"({"gid": "怪"})", 1},
        {2, R"({"gid": "怪"})", 3},
        {3, R"({"gid": "怪"})", 4},
        {3, R"({"gid": "王", "boss": 1})", 50},
        {1, R"({"model": "鼠"})", 5},
    };
    for (const Case& one : cases) {
        Util::difficult = one.difficulty;
        const auto enemy = enemyWith(one.fightData);
        enemy->die();
        EXPECT_EQ(enemy->fightData()["gchance"], one.chance) << one.fightData << " at " << one.difficulty;
    }
    // Three of the six cases use "怪", and each of those deaths is counted under its gid.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("dieSoul")["怪"], 3);
}

TEST_F(DeathTest, ACertainSoulIsTalliedAndNoneCountsNoKill) {
    enemyWith(R"({"gid": "狼", "gchance": 100, "gnum": 0})")->die();
    EXPECT_THAT(tally, ElementsAre("soulNum:[object Object]"));

    tally.clear();
    enemyWith(R"({"gid": "王", "gchance": 0})")->die();
    EXPECT_TRUE(tally.empty());
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("dieSoul").opt("王").isAbsent());
}

TEST_F(DeathTest, TheDropHookSetsTheCoinsFromItsFirstCoinEntry) {
    // The hook must be in place before enemyWith, because setFightData is what asks it.
    Util::pluginObj.set(
        "getDropFromEnemy", Function([](const Value&) {
            return json::parse(R"([{"type": 0, "num": 5}, {"pid": "盾"}, {"type": 0, "num": 7}])");
        }));
    const auto enemy = enemyWith(R"({"rewardpa_g": "箱"})");
    // The first coin entry sets 5, and the later 7 is neither added nor put in its place. Coin
    // entries also leave the list, so propArr holds only the shield.
    EXPECT_EQ(enemy->fightData()["coin"], 5);
    ASSERT_EQ(enemy->propArr.size(), 1);
    EXPECT_EQ(enemy->propArr[0]["pid"], "盾");
}

TEST_F(DeathTest, AnEnemyThatDiesBeforeItsFightDataPaysWhenItArrives) {
    const auto enemy = addActor(ActorClip::standard(), 500);
    enemy->setGroup("2");
    enemy->die();
    EXPECT_TRUE(tally.empty());

    // The reward data arriving is enough to pay the earlier death, with no second call of die. The
    // list comes from the box that rewardpa_g names.
    enemy->setFightData(json::parse(R"({"coin": 4, "gchance": 0, "rewardpa_g": "箱"})"));
    EXPECT_THAT(tally, ElementsAre("coin:4", "propArr:list"));
}

TEST_F(DeathTest, WhatDropsByIdIsNotDroppedAgainAtDeath) {
    const auto enemy = enemyWith(R"({"gchance": 0})");
    // Shows the drop straight away without storing it in propArr, so the later death has no list
    // to pay.
    enemy->showPropById("箱");
    EXPECT_TRUE(enemy->propArr.isAbsent());
    enemy->die();
    EXPECT_TRUE(tally.empty());
}

TEST_F(DeathTest, ARevivalFillsHealthAndShieldsUntilTheNextLabel) {
    const auto enemy = enemyWith(R"({"hp": 200, "gchance": 0})", ActorClip::standard().label("复活"));
    // The damage exceeds the 200 health, so this kills by way of modifyHP and not through a direct
    // die.
    enemy->modifyHP(-500);
    ASSERT_TRUE(enemy->isDie);

    enemy->revive();
    EXPECT_FALSE(enemy->isDie);
    EXPECT_EQ(enemy->hp, 200);
    EXPECT_EQ(enemy->currPlayLabel(), "复活");
    EXPECT_TRUE(enemy->isNoUnderAttack());
    // The shield lasts only as long as the revival label. Leaving that label is what makes the
    // enemy open to hits again.
    enemy->gotoPlayLabel("待机");
    EXPECT_FALSE(enemy->isNoUnderAttack());

    enemy->die();
    const std::string deathLabel = enemy->currPlayLabel();
    // With false, the actor lives again but is not moved off its death label.
    enemy->fuhuo(false);
    EXPECT_FALSE(enemy->isDie);
    EXPECT_EQ(enemy->currPlayLabel(), deathLabel);
}

TEST_F(DeathTest, AShatterHappensOnce) {
    const auto enemy = enemyWith(R"({"gchance": 0})");
    listen(enemy, {ZGameSprite::EVENT_DIE});
    enemy->apart(10, -5);
    enemy->apart(10, -5);
    EXPECT_TRUE(enemy->isApart);
    // The hit boxes are gone after the shatter, so the pieces can no longer be struck.
    EXPECT_TRUE(enemy->uarea().empty());
    EXPECT_THAT(heard, ElementsAre("eventDie"));
}

}  // namespace
}  // namespace quorin::test
