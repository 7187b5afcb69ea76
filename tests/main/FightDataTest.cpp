#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "logic/service/CastLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "main/ZHitNumLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"

namespace quorin::test {
namespace {

/// The sample's equipment and monsters, and a warrior of level 10 with nothing on.
class FightDataTest : public ActorTest {
public:
    FightDataTest() {
        useSampleContent();
        numbers->init(nullptr, Util::pluginObj);
        role->setWuqi(table("wuqizhuangbeibiao.jobj"));
        role->receUserLevelInfo(Value::record());
        setHero(R"({"roleId": 7, "job": 1})");
    }

    /// Installs the hero's record, with enough experience for level 10.
    void setHero(std::string_view record) {
        const Value hero = json::parse(record);
        hero.set("totalExp", numbers->getLvExp(9));
        role->setValue(hero);
        role->setEquipList(Value::list());
        ASSERT_EQ(role->level(), 10);
    }

    static Value table(std::string_view file) {
        return ZAssetManager::getInstance()->readJson(Util::tablePath(file));
    }

    Value format(std::string_view record, int difficult = 1) {
        return numbers->formatFightData(json::parse(record), difficult);
    }

    static double number(const Value& fd, Key key) { return fd[key].toNumber(); }

    const Ref<ZHitNumLogic> numbers = make<ZHitNumLogic>();
    const Ref<RoleInfo> role = RoleInfo::getInstance();
};

TEST_F(FightDataTest, APlayerWithNothingOn) {
    const Value fd = numbers->formatFightData(role->getFightData());

    EXPECT_DOUBLE_EQ(number(fd, "maxHP"), 2800 * 1.1 * 1.5);
    EXPECT_DOUBLE_EQ(number(fd, "maxAtk"), 154);
    EXPECT_DOUBLE_EQ(number(fd, "minAtk"), 77);
    EXPECT_EQ(fd["armor"], 0);
    EXPECT_EQ(fd["hp"], fd["maxHP"]);
    EXPECT_EQ(fd["group"], "-1");
    EXPECT_TRUE(fd["eother"].isAbsent());
}

TEST_F(FightDataTest, AnActorTakesItsNumbersFromTheFormatting) {
    const Value row = json::parse(R"({"id": "b_keeper", "lv": 10, "group": "2"})");
    const auto actor = addActor();
    actor->setFightData(row);
    EXPECT_DOUBLE_EQ(actor->maxHP, number(format(R"({"id": "b_keeper", "lv": 10, "group": "2"})"), "maxHP"));
    EXPECT_EQ(actor->hp, actor->maxHP);
    // The actor formats a copy: the row stays as it was.
    EXPECT_TRUE(row["maxHP"].isAbsent());
}

TEST_F(FightDataTest, ThePlayersAccessoryAddsItsEffects) {
    setHero(R"({"roleId": 7, "job": 1, "gold": 10000, "diamond": 100})");
    role->buyAndEquip("ring_venom");
    const Value fd = numbers->formatFightData(role->getFightData());

    const Value eother = fd["eother"];
    ASSERT_TRUE(eother.isRecord()) << json::stringify(fd);
    // The item's level is 1, and its figures are per cent of that level's curve.
    EXPECT_DOUBLE_EQ(eother["毒伤害"]["max"].toNumber(), 5 * 0.08);
    EXPECT_DOUBLE_EQ(eother["毒伤害"]["min"].toNumber(), 2.5 * 0.08);
    EXPECT_EQ(eother["毒次数"], 4);
    EXPECT_EQ(eother["吸血比例"], 5);
}

TEST_F(FightDataTest, TheSmithForgesAFullyRefinedPieceIntoTheNextLevelOfItsJobAndQualityWhichHitsHarder) {
    allowErrors("res/prop/");
    allowErrors("没有找到Sound");
    allowErrors("声音没有找到");
    Util::pluginObj.set("newUIBag", Function([] { return make<UIBag>(); }));
    role->prop = table("daojubiao.jobj");
    Value offered;
    Util::pluginObj.set("uiTips", Function([&offered](const Value& row, int) { offered = row; }));
    const auto offerFor = [&](std::string_view job, std::string_view equipId, double exp) {
        setHero(fmt::format(R"({{"roleId": 7, "job": {}, "gold": 20000}})", job));
        role->setEquipList(json::parse(
            fmt::format(R"([{{"id": "a", "equipId": "{}", "position": 1, "exp": {}}}])", equipId, exp)));
        role->setItem(json::parse(R"([{"itemId": "iron", "num": 12}, {"itemId": "ember", "num": 2}])"));
        offered = nullptr;
        const auto screen = CastLogic::getInstance()->start().as<CastLogic>();
        EXPECT_TRUE(advanceUntil([&] { return screen->currSelect != nullptr; }, 5000));
        advance(600);
        if (exp < 100) {
            // One ore (20 gold, 6 points) fills the piece.
            const auto cell = make<ZClip>();
            cell->obj = Value::record({{"itemId", "iron"}, {"num", 1}});
            screen->bagClickItem(cell);
            Util::findDisplayByName(Util::root(), "money_btn_弹动")->dispatchEventWith("EVENT_CLICK");
            advance(400);
        }
        const auto button = Util::findDisplayByName(Util::root(), "升级_btn_弹动");
        EXPECT_TRUE(button->visible()) << equipId;
        button->dispatchEventWith("EVENT_CLICK");
        advance(400);
        return screen;
    };
    const struct {
        const char* job;
        const char* equipId;
        const char* next;
    } cases[] = {{"1", "sword3", "blazesword"}, {"2", "dagger1", "steeldagger"}, {"3", "staff1", "oakstaff"}};
    for (const auto& c : cases) {
        offerFor(c.job, c.equipId, 100)->close();
        advance(800);
        EXPECT_EQ(offered["eId"].str(), c.next) << c.equipId;
    }

    const auto screen = offerFor("1", "sword1", 94);
    ASSERT_EQ(offered["eId"].str(), "steelsword");
    EXPECT_EQ(role->gold(), 20000 - 600);
    const Value before = numbers->formatFightData(role->getFightData());
    EXPECT_TRUE(screen->buyLogic(offered, offered["money"].toInt()));
    advance(300);
    EXPECT_EQ(role->equipObj["1"]["equipId"].str(), "steelsword");
    EXPECT_EQ(role->getItemNum("iron"), 6);
    EXPECT_EQ(role->gold(), 20000 - 600 - 400);
    const Value after = numbers->formatFightData(role->getFightData());
    EXPECT_GT(number(after, "maxAtk"), number(before, "maxAtk"));
    EXPECT_GT(number(after, "minAtk"), number(before, "minAtk"));
}

TEST_F(FightDataTest, AMonsterWearsTheDefaultItemsOfItsJob) {
    const Value fd = format(R"({"id": "b_keeper", "lv": 10})");

    // Quality 3, a warrior; equipment of level 10 × 0.3 counts 10/75 of its curves.
    const double r = 10 / 75.0;
    EXPECT_NEAR(number(fd, "maxHP"), 2800 * 0.9 * 1.5 + 2 * 700 * r, 1e-9);
    EXPECT_NEAR(number(fd, "maxAtk"), 140 * 0.9 + 2 * 35 * r, 1e-9);
    EXPECT_NEAR(number(fd, "minAtk"), 70 * 0.9 + 2 * 17.5 * r, 1e-9);
    EXPECT_NEAR(number(fd, "def"), 14 * r, 1e-9);
    // The warrior's armour floor is above what its boots give.
    EXPECT_NEAR(number(fd, "armor"), 0.15 * number(fd, "maxHP"), 1e-9);
    for (const Key slot : {"1", "2", "3", "4", "5"}) EXPECT_EQ(fd["info"]["eo"][slot]["position"], slot);
    EXPECT_TRUE(fd["info"]["eo"]["6"].isAbsent());
    EXPECT_EQ(fd["exp"], numbers->getOExp(10));
}

TEST_F(FightDataTest, TheJobOfARecordWithoutAnIdComesFromItsModelOrItsSoulType) {
    role->setWuqi(Value::record());
    // Not enemies, and of quality 5 unless the model names a row: the wolf's soul type is an assassin, the
    // keeper's a warrior of quality 3.
    const std::pair<const char*, double> cases[] = {
        {R"({"lv": 10, "mosterType": "-1", "gid": "b_wolf"})", 1.2},
        {R"({"lv": 10, "mosterType": "-1", "model": "nobody", "gid": "b_wolf"})", 1.2},
        {R"({"lv": 10, "mosterType": "-1", "model": "keeper", "gid": "b_wolf"})", 0.9 / 1.1},
        {R"({"lv": 10, "mosterType": "-1"})", 1},
    };
    for (const auto& [record, attack] : cases)
        EXPECT_NEAR(number(format(record), "maxAtk"), 140 * 1.1 * attack, 1e-9) << record;
}

TEST_F(FightDataTest, HarderFightsRaiseEnemiesAndBosses) {
    // Harder fights switch enemy equipment on, so this one has none to put on.
    role->setWuqi(Value::record());
    // No row: quality 5. Star 2 and ×1.2 at hard, armour at least 20 %, attack ×2 at the end.
    const Value hard = format(R"({"lv": 10})", 2);
    EXPECT_NEAR(number(hard, "maxHP"), 2800 * 1.5 * 1.1 * 1.2 * 1.5, 1e-9);
    EXPECT_NEAR(number(hard, "maxAtk"), 140 * 1.5 * 1.1 * 1.2 * 2, 1e-9);
    EXPECT_NEAR(number(hard, "armor"), 0.2 * number(hard, "maxHP"), 1e-9);

    // A legendary boss: star 3 + 1, health ×5, attack (1.5 + 0.2 + 0.5) × 3.
    const Value boss = format(R"({"lv": 10, "boss": "1"})", 3);
    EXPECT_NEAR(number(boss, "maxHP"), 2800 * 2.5 * 1.1 * 5 * 1.5, 1e-9);
    EXPECT_NEAR(number(boss, "maxAtk"), 140 * 2.5 * 1.1 * 2.2 * 3, 1e-9);

    // A partner on the other side of the arena is no enemy.
    const Value partner = format(R"({"lv": 10, "mosterType": "-1", "group": "2"})", 2);
    EXPECT_NEAR(number(partner, "maxAtk"), 140 * 1.1, 1e-9);
}

TEST_F(FightDataTest, NumberOptions) {
    const Value fd = format(
        R"({"lv": 10, "znum": "装备数值比例:0;atk:2;hp:3;def:5;护甲防御:7;霸体防御:1;暴击概率:40;星:3;smaxAtk:4;exp:2"})");
    EXPECT_NEAR(number(fd, "maxAtk"), 140 * 2 * 1.1 * 2, 1e-9);
    EXPECT_NEAR(number(fd, "maxHP"), 2800 * 2 * 1.1 * 1.5 * 3, 1e-9);
    EXPECT_EQ(fd["def"], 5);
    EXPECT_EQ(fd["btdef"], 8);
    EXPECT_EQ(fd["crit"], 40);
    EXPECT_EQ(fd["smaxAtk"], 4);
    EXPECT_TRUE(fd["smaxAtk"].isNumber());
    EXPECT_EQ(fd["exp"], numbers->getOExp(10) * 2);
    EXPECT_TRUE(fd["numObj"].isRecord());

    // No armour at all, even for an enemy warrior.
    EXPECT_EQ(format(R"({"lv": 10, "znum": "无护甲"})", 3)["armor"], 0);
    EXPECT_EQ(format(R"({"lv": 10, "znum": "护甲:9;装备数值比例:0"})")["armor"], 9);
}

TEST_F(FightDataTest, TheSamplesMonsters) {
    const Value sheet = table("guaiwuNPCbiao.jobj")["怪物表"];
    const auto row = [&](Key id) { return sheet[id][0].deepCopy(); };

    // Its level counts from the hero's.
    EXPECT_EQ(numbers->getLV(numbers->formatFightData(row("m_shade"))), 12);

    // Quality 4, a warrior boss whose own armour stands in place of the warrior's floor.
    const Value boss = numbers->formatFightData(row("m_lampking"));
    EXPECT_NEAR(number(boss, "armor"), 200 + numbers->getLVHJ(8) * 8 / 75.0, 1e-9);
    EXPECT_GT(number(boss, "maxAtk"), numbers->formatFightData(row("m_wolf"))["maxAtk"].toNumber());
    // He guards the cave's first hall, so he hits less hard than the spider queen and the corpse witch below
    // him.
    for (const Key below : {Key("m_spiderqueen"), Key("m_corpsewitch")})
        EXPECT_LT(number(boss, "maxAtk"), numbers->formatFightData(row(below))["maxAtk"].toNumber())
            << below.view();

    // Each foe of the stages meets the hero at full health, so that its bar starts full and empties with
    // its health, which stays what the stages were tuned on.
    const struct {
        Key id;
        double health;
    } healths[] = {
        {"m_spiderqueen", 900}, {"m_crow", 90},          {"m_boneguard", 180},        {"m_bonesoldier", 160},
        {"m_corpsewitch", 420}, {"m_bonecorpse", 120},   {"m_gravedigger", 400},      {"m_bat", 80},
        {"m_cavespider", 100},  {"m_lanternghost", 300}, {"m_lanternghost_鬼火", 60}, {"ev_狼王", 260},
        {"m_lampking", 900},
    };
    for (const auto& [id, health] : healths) {
        const Value fd = numbers->formatFightData(row(id));
        EXPECT_NEAR(number(fd, "maxHP"), health, 1) << id.view();
        EXPECT_EQ(number(fd, "hp"), number(fd, "maxHP")) << id.view();
    }
    // The skeletons keep the armour that their level's health once raised them to, as a warrior's floor.
    const struct {
        Key id;
        double armour;
    } skeletons[] = {{"m_boneguard", 236}, {"m_bonesoldier", 236}, {"m_bonecorpse", 206.75}};
    for (const auto& [id, armour] : skeletons)
        EXPECT_NEAR(number(numbers->formatFightData(row(id)), "armor"), armour, 1) << id.view();
}

// The road brings a newcomer to the cave's far hall at the fifth level or so. Beside the lantern ghosts,
// whose waves drain him first, the lamp nightmare's plain blows must leave him time: at a little over half
// his level's blows a hero of the fifth level fell to some twenty-five of the hardest, and lost the hall
// twice.
TEST_F(FightDataTest, AHeroOfTheFifthLevelOutlastsSomeThirtyOfTheLampNightmaresHardestBlows) {
    const Value hero = json::parse(R"({"roleId": 7, "job": 1})");
    hero.set("totalExp", numbers->getLvExp(4));
    role->setValue(hero);
    role->setEquipList(Value::list());
    ASSERT_EQ(role->level(), 5);
    const Value fd = numbers->formatFightData(role->getFightData());
    const Value boss =
        numbers->formatFightData(table("guaiwuNPCbiao.jobj")["怪物表"]["m_lampking"][0].deepCopy());

    const double hardest = number(boss, "maxAtk") - number(fd, "def");
    EXPECT_GT(number(fd, "maxHP") / hardest, 30);
}

// These look wrong and stay: monster balance was tuned on them, and callers pass fresh copies.
TEST_F(FightDataTest, EnemyEquipmentOptionsKeepTheirOddities) {
    // A designer's ratio is cut to a whole number before the level's share is added.
    const Value options =
        format(R"({"lv": 30, "numObj": {"装备数值比例": "1.5", "装备等级": 10}})", 2)["numObj"];
    EXPECT_DOUBLE_EQ(options["装备数值比例"].toNumber(), 1 + 30 / 75.0);
    EXPECT_DOUBLE_EQ(options["装备等级"].toNumber(), 4);

    // Formatting the same record again compounds the stored options.
    const Value twice = format(R"({"lv": 80, "numObj": {"装备数值比例": 2, "装备等级": 10}})", 2);
    numbers->formatFightData(twice, 2);
    EXPECT_EQ(twice["numObj"]["装备数值比例"], 4);
    EXPECT_DOUBLE_EQ(twice["numObj"]["装备等级"].toNumber(), 1.6);

    // At level 2 the equipment level 2 × 0.3 is cut to 0, whose curves are negative.
    const Value bare = format(R"({"lv": 2, "numObj": {"装备数值比例": 0}})");
    const Value worn = format(R"({"lv": 2})");
    EXPECT_LT(number(worn, "maxHP"), number(bare, "maxHP"));
    EXPECT_LT(number(worn, "maxAtk"), number(bare, "maxAtk"));
}

// Saves hold an empty health for a full one, which reads as 0.
TEST_F(FightDataTest, AHealthOfNothingIsFull) {
    const std::pair<const char*, double> cases[] = {
        {"0", -1}, {"\"\"", -1}, {"\"abc\"", -1}, {"-5", 1}, {"50", 50}};
    for (const auto& [hp, expected] : cases) {
        const Value fd = format(fmt::format(R"({{"lv": 3, "hp": {}}})", hp));
        EXPECT_EQ(number(fd, "hp"), expected < 0 ? number(fd, "maxHP") : expected) << hp;
    }
}

TEST_F(FightDataTest, TheCapacityIsKeptUntilTheNextFormatting) {
    const Value fd =
        json::parse(R"({"lv": 10, "minAtk": 70, "maxAtk": 140, "armor": 840, "btdef": 0, "def": 56})");
    EXPECT_EQ(numbers->getFightingCapacityByFightData(fd), 2550);
    fd.set("def", 0);
    EXPECT_EQ(numbers->getFightingCapacityByFightData(fd), 2550);
    EXPECT_EQ(numbers->getFightingCapacityByFightData(json::parse(R"({"lv": 10})")), 0);

    const int capacity = numbers->getFightingCapacity(fd, 1);
    EXPECT_NE(capacity, 2550);
    EXPECT_EQ(fd["capacity"], capacity);
    numbers->formatFightData(fd);
    EXPECT_TRUE(fd["capacity"].isAbsent());
}

TEST_F(FightDataTest, HealingThePlayerBetweenFights) {
    numbers->modifyRoleHP(1);
    const Ref<ShowCurrScriptLogic> stage = ShowCurrScriptLogic::getInstance();
    EXPECT_TRUE(stage->currGameStageInfo.isAbsent());

    // At full health nothing is stored.
    stage->currGameStageInfo = Value::record();
    numbers->modifyRoleHP(0.5);
    EXPECT_TRUE(stage->currGameStageInfo["fightObj"].isRecord());
    EXPECT_TRUE(stage->currGameStageInfo["fightObj"]["user_hp"].isAbsent());

    // With the hero in the scene its own fight data is renewed at full health, and the stored health emptied.
    const auto hero = addActor();
    hero->hp = 1;
    role->setUser(hero);
    stage->currGameStageInfo["fightObj"].set("user_hp", 10);
    numbers->modifyRoleHP(1);
    EXPECT_EQ(stage->currGameStageInfo["fightObj"]["user_hp"], "");
    EXPECT_EQ(hero->hp, hero->maxHP);
    EXPECT_DOUBLE_EQ(hero->maxHP, 2800 * 1.1 * 1.5);
}

TEST_F(FightDataTest, HealingNeverTakesWhatAMealGaveAboveTheFull) {
    const Ref<ShowCurrScriptLogic> stage = ShowCurrScriptLogic::getInstance();
    stage->currGameStageInfo = Value::record({{"fightObj", Value::record({{"user_hp", 6000}})}});
    const double full = 2800 * 1.1 * 1.5;

    // Away from the scene the stored health stands above the full, and stays.
    numbers->modifyRoleHP(1);
    EXPECT_EQ(stage->currGameStageInfo["fightObj"]["user_hp"], 6000);

    // In the scene the hero keeps it, and so does the stored health, which would otherwise restore as full.
    const auto hero = addActor();
    role->setUser(hero);
    hero->hp = 6000;
    numbers->modifyRoleHP(1);
    EXPECT_DOUBLE_EQ(hero->maxHP, full);
    EXPECT_EQ(hero->hp, 6000);
    EXPECT_EQ(stage->currGameStageInfo["fightObj"]["user_hp"], 6000);
}

}  // namespace
}  // namespace quorin::test
