/*
 * Checks how a ZGameSprite summons other fighters, by createPerson or by a spawn request, and how
 * setPropFightData derives their figures from the summoner's. The fixture supplies one monster row
 * and a library of three clips. A test gives the summoner its fight data before summoning, since
 * the child's health, attack and defence are worked out from it; one test leaves it out to see the
 * failure.
 */
#include <gmock/gmock.h>

#include "game/fighter/BasicPerson.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using ::testing::UnorderedElementsAre;

class SummonsTest : public ActorTest {
public:
    SummonsTest() {
        // The row's key joins the summoner's id and the child's clip with an underscore, so 王
        // summoning 仆 finds it. 影 has no row and gets figures scaled from the summoner's instead.
        provideTable("怪物NPC表", json::parse(R"({"怪物表": {
            "王_仆": [{"id": "王_仆", "hp": 77, "name": "老仆"}]}})"));
        place(summoner);
    }

    Ref<ZGameSprite> child(std::string_view clip = "仆") const { return Util::newPerson(library, clip); }

    const Value library = actorLibrary()
                              .clip("仆", ActorClip::standard())
                              .clip("影", ActorClip::standard())
                              .clip("烟", ClipRecord(3).layer({keyframe("body", 3)}));
    const Ref<ZGameSprite> summoner = make<ZGameSprite>(library);
};

TEST_F(SummonsTest, AChildWithItsOwnRowTakesItUnscaled) {
    summoner->setFightData(json::parse(R"({"id": "王", "hp": 1000, "boss": 1, "coin": 9})"));
    const auto servant = child();
    summoner->setPropFightData(servant);
    // The row's own 77, not the 500 that halving the summoner's 1000 would give.
    EXPECT_EQ(servant->hp, 77);
    EXPECT_EQ(servant->fightData()["name"], "老仆");
}

TEST_F(SummonsTest, ACopyScalesAttackDownAndDefenceUp) {
    summoner->setFightData(json::parse(
        R"({"id": "王", "znum": "smaxAtk:100;sminAtk:80;smaxDef:10;maxDefNum:5", "boss": 1, "coin": 5, "exp": 3, "gchance": 9})"));
    const auto shadow = child("影");
    summoner->setPropFightData(shadow);

    const std::string znum = shadow->mo["znum"].str();
    // Attack is halved (100 to 50, 80 to 40), defence doubled (10 to 20), and maxDefNum is
    // dropped. The closing semicolon gives the empty fourth piece; the order of the entries is
    // left open.
    EXPECT_THAT(text::split(znum, ";"), UnorderedElementsAre("smaxAtk:50", "sminAtk:40", "smaxDef:20", ""));
    EXPECT_TRUE(znum.ends_with(";"));
    for (const Key key : {Key("boss"), Key("coin"), Key("exp"), Key("gchance")})
        EXPECT_TRUE(shadow->mo.opt(key).isAbsent()) << key.view();
}

TEST_F(SummonsTest, WithoutFiguresTheHealthIsScaled) {
    summoner->setFightData(json::parse(R"({"hp": 1000})"));
    const auto shadow = child("影");
    summoner->setPropFightData(shadow);
    // No znum here, so health carries the factor: 1000 * 0.5 = 500, for the maximum and the
    // current value alike.
    EXPECT_EQ(shadow->maxHP, 500);
    EXPECT_EQ(shadow->hp, 500);
    EXPECT_EQ(shadow->numScale, 0.5);
}

TEST_F(SummonsTest, ABossSummonIsAnEnemyOfItsOwn) {
    summoner->setGroup("3");
    summoner->setFightData(json::parse(R"({"hp": 100})"));
    // The last argument makes it a boss and names it. It then has no prop_user, unlike an ordinary
    // summon, but create_user still leads back to the summoner and the group is taken over.
    const auto boss = summoner->createPerson("影", "", 0.5, 0.5, "", "", "", "", "魔王");
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->mo["boss"], "1");
    EXPECT_EQ(boss->name, "魔王");
    EXPECT_FALSE(boss->prop_user);
    EXPECT_TRUE(boss->create_user == summoner);
    EXPECT_EQ(boss->group(), "3");
}

TEST_F(SummonsTest, PlacesOutsideTheCameraOrAtTheSummoner) {
    summoner->setFightData(json::parse(R"({"hp": 100})"));
    const auto ahead = summoner->createPerson("影", "前外");
    const auto behind = summoner->createPerson("影", "后外");
    // A point that cannot be found does not stop the summons; it falls back to the summoner's x.
    const auto nowhere = summoner->createPerson("影", "没有的点");
    ASSERT_TRUE(ahead && behind && nowhere);
    EXPECT_EQ(ahead->x(), world->getCameraRight() + ahead->width());
    EXPECT_EQ(behind->x(), world->getCameraLeft() - behind->width());
    EXPECT_EQ(nowhere->x(), summoner->x());
    EXPECT_TRUE(ahead->prop_user == summoner);
}

TEST_F(SummonsTest, NothingIsMadeWithoutItsClipOrTheSummonersData) {
    EXPECT_FALSE(summoner->createPerson("没有的"));
    EXPECT_FALSE(summoner->createPerson("影", "", 0.5, 0.5, "", "没有的库"));

    // Made, but the error of the missing fight data ends the summons.
    allowErrors("createPerson:");
    // Unlike a missing clip or library, missing fight data still returns a fighter, so a non-empty
    // result does not prove that its data was set.
    const auto orphan = summoner->createPerson("影");
    EXPECT_TRUE(orphan);
    EXPECT_TRUE(orphan->fightData().isAbsent());
}

TEST_F(SummonsTest, TheEntryKeepsTheSummonUntouchableUntilItEnds) {
    summoner->setFightData(json::parse(R"({"hp": 100})"));
    provideLibrary("烟库", "effect", library);
    // The library is registered as 烟库 and asked for by its pinyin spelling, yanku.
    const auto fighter = summoner->createPerson("影", "", 0.5, 0.5, "", "", "yanku", "烟");
    ASSERT_TRUE(fighter);
    EXPECT_TRUE(fighter->isNoUnderAttack());
    EXPECT_NEAR(fighter->alpha(), 0.1, 1e-9);
    advance(250);
    EXPECT_TRUE(fighter->isNoUnderAttack());
    // By 550 ms in all the entry is over: the fighter can be hit, is opaque and is held to the
    // world's border.
    advance(300);
    EXPECT_FALSE(fighter->isNoUnderAttack());
    EXPECT_NEAR(fighter->alpha(), 1, 1e-9);
    EXPECT_TRUE(fighter->isCheckWorldBorder);
}

TEST_F(SummonsTest, ASpawnedFighterJoinsItsSummonersSide) {
    summoner->setGroup("2");
    summoner->setFightData(json::parse(R"({"hp": 400})"));
    int announced = 0;
    summoner->addEventListener(ZGameSprite::EVENT_ADDPROP_LISTENER, [&] { ++announced; });
    summoner->propHandle(Value::record(
        {{"libObj", library},
         {"cfo", json::parse(R"({"libName": "影", "name": "影卫", "matrix": {"a": 1, "d": 1}})")}}));
    EXPECT_EQ(announced, 0);

    // A fighter made this way is not announced to the listener, so it is looked up by name among
    // the clips that memoryDebugCatch returns.
    const auto made = ZGameSprite::memoryDebugCatch();
    Ref<ZGameSprite> guard;
    for (const auto& clip : made)
        if (const auto actor = clip.as<ZGameSprite>(); actor && actor->name == "影卫") guard = actor;
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard.as<BasicPerson>());
    EXPECT_TRUE(guard->prop_user == summoner);
    EXPECT_EQ(guard->group(), "2");
    EXPECT_EQ(guard->maxHP, 200);
}

}  // namespace
}  // namespace quorin::test
