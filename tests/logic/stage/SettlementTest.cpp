#include "FightStageTest.h"
#include "game/ai/ZAI.h"
#include "game/reward/ExpSprite.h"
#include "game/ui/ZFightUI.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class SettlementTest : public FightStageTest {
public:
    SettlementTest() {
        fight = ParseMosterLogic::getInstance();
        imps = library("小鬼", "person");
    }

    /// A war whose waves bring `count` imps of row experience `ownExp`, with that budget.
    void budget(int count, double money, double exp, double ownExp) {
        const Value row = Value::record({{"monsterId", "m_imp"}, {"num", count}, {"camera", "开场"}});
        ParseMosterLogic::fightInfo = Value::record(
            {{"w", Value::record({{"money", money}, {"exp", exp}, {"mosterArr", Value::list({row})}})}});
        fight->warID = std::string("w");
        fight->mostersArr = ParseMosterLogic::fightInfo["w"]["mosterArr"];
        fight->checkCamera = nullptr;
        fight->init();
        monster = Value::record({{"id", "m_imp"}, {"exp", ownExp}});
    }

    /// A new wave monster and the share that it carries.
    Value spawn() {
        const auto imp = Util::newPerson(imps);
        imp->setFightData(monster);
        fight->currMosterNum += 1;
        fight->formatDieInfo(imp);
        return imp->fightData();
    }

    /// The heath wolf's soul called into a fight of the forest as the hero's partner.
    Ref<ZGameSprite> fieldWolf() {
        enter(war("灰谷林"));
        library("狼人", "person");
        role->addSoul("b_wolf");
        return role->addZhaohuan("b_wolf");
    }

    Value imps;
    Value monster;
};

TEST_F(SettlementTest, TheBudgetIsSharedOverTheMonstersAndTheLastTakesWhatRemains) {
    struct Case {
        int count;
        double money;
        double exp;
        double ownExp;
        std::vector<double> coins;
        std::vector<double> exps;
    };
    const std::vector<Case> cases = {
        {3, kNaN, 100, 5, {}, {39, 39, 37}},
        {4, 10, kNaN, kNaN, {3, 3, 3, 1}, {}},
        // More monsters than counted: the extra one gets only its own row.
        {1, 6, 6, 2, {6, kNaN}, {8, 2}},
    };
    for (const Case& c : cases) {
        budget(c.count, c.money, c.exp, c.ownExp);
        const size_t made = std::max(c.coins.size(), c.exps.size());
        for (size_t i = 0; i < made; ++i) {
            const Value data = spawn();
            if (i < c.coins.size() && !std::isnan(c.coins[i]))
                EXPECT_EQ(data["coin"].toNumber(), c.coins[i]) << i;
            if (i < c.exps.size()) EXPECT_EQ(data["exp"].toNumber(), c.exps[i]) << c.count << " #" << i;
        }
    }
}

TEST_F(SettlementTest, ADivisionByNoMonstersNeverHappens) {
    budget(0, 10, 10, 0);
    EXPECT_EQ(fight->totalMosterNum, 0) << "an emptied row is left out";
    EXPECT_FALSE(std::isnan(fight->infoAddExp));
    EXPECT_EQ(spawn()["exp"].toNumber(), 10) << "a story's monster takes the whole budget";
}

TEST_F(SettlementTest, TheFightRecordGathersGains) {
    ParseMosterLogic::fightInfo = Value::record();
    fight->addFightInfo("coin", 10);
    fight->addFightInfo("coin", 15);
    fight->addFightInfo("propArr", json::parse(R"([{"pid": "a", "num": 2}])"));
    fight->addFightInfo("propArr",
                        json::parse(R"([{"pid": "a", "num": "3"}, {"pid": "sword", "num": 1, "type": 2}])"));
    fight->addFightInfo("propArr", json::parse(R"([{"pid": "sword", "num": 1, "type": 2}])"));
    const Value gains = ParseMosterLogic::fightInfo["getObj"];
    EXPECT_EQ(gains["coin"], 25);
    EXPECT_EQ(json::stringify(gains["propArr"]),
              R"([{"pid":"a","num":5},{"pid":"sword","num":1,"type":2},{"pid":"sword","num":1,"type":2}])");

    // With 10 pieces a star, 8 owned and 1 gained, a gain of 2 is the one that allows the recruit.
    Util::staticObj.set("星级1", 10);
    role->addSoulNum("b_wolf", 8);
    EXPECT_FALSE(fight->addFightInfo("soulNum", json::parse(R"({"gid": "b_wolf", "num": 0})")).truthy())
        << "0 counts as 1";
    EXPECT_TRUE(fight->addFightInfo("soulNum", json::parse(R"({"gid": "b_wolf", "num": 2})")).truthy());
    EXPECT_FALSE(fight->addFightInfo("soulNum", json::parse(R"({"gid": "b_wolf", "num": 2})")).truthy());
    EXPECT_EQ(gains["soulNum"]["b_wolf"], 5);
}

TEST_F(SettlementTest, ASettlementPaysTheTallyAndKeepsExperienceGainedOtherwise) {
    ParseMosterLogic::fightInfo = json::parse(R"({"totalUserExp": 0, "maxUserHP": 1000, "maxHurtNum": 300,
        "fightTime": 100, "getObj": {"coin": 30, "exp": 40}})");
    // A mission paid 25 during the run.
    role->addTotalExp(25);
    const Value answer = fight->jiesuan(true);
    EXPECT_EQ(role->gold(), 1030);
    EXPECT_EQ(role->getTotalExp(), 65);
    EXPECT_EQ(ParseMosterLogic::fightInfo["totalUserExp"], 65);
    EXPECT_DOUBLE_EQ(answer["hpBl"].toNumber(), 0.3);
    EXPECT_EQ(Util::fightType(), 1);
    EXPECT_TRUE(ParseMosterLogic::fightInfo.opt("getObj").isAbsent());

    // Entering a town settles again: nothing is left to pay, and the record is emptied.
    EXPECT_TRUE(fight->jiesuan().isAbsent());
    EXPECT_EQ(role->gold(), 1030);
    EXPECT_EQ(ParseMosterLogic::fightInfo.size(), 0);
    EXPECT_EQ(Util::difficult, 1);
}

// A fight left or lost tells what it kept once the next stage shows, all but the pieces that were told as the
// hero picked them up.
TEST_F(SettlementTest, AFightLeftTellsTheItemsKeptThatNoPickUpTold) {
    role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { tips.push_back(tip.str()); }));
    ParseMosterLogic::fightInfo = json::parse(R"({"fightTime": 100, "getObj": {"propArr": [
        {"pid": "potion", "num": 3}, {"pid": "lampoil", "num": 2}, {"pid": "wardcharm", "num": 1}]}})");
    ParseMosterLogic::noteToldPiece("potion");
    ParseMosterLogic::noteToldPiece("lampoil");
    ParseMosterLogic::noteToldPiece("lampoil");
    fight->jiesuan(false);
    EXPECT_EQ(role->getItemNum("potion"), 3);
    EXPECT_EQ(role->getItemNum("lampoil"), 2);
    EXPECT_EQ(role->getItemNum("wardcharm"), 1);
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_START);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_THAT(tips[0], testing::HasSubstr("护灯符(1个)"));
    EXPECT_THAT(tips[1], testing::HasSubstr("治疗药水(2个)"));
    EXPECT_TRUE(ParseMosterLogic::takeToldPieces().size() == 0) << "paid, what was told is forgotten";
}

// What flies to the hero over a win's board was paid with the board; the next fight, entered from the same
// ground and left, still tells the pieces of its own that never reached him.
TEST_F(SettlementTest, APickUpToldAfterAWinsBoardTakesNothingOffTheNextFight) {
    role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { tips.push_back(tip.str()); }));
    ParseMosterLogic::fightInfo = json::parse(R"({"getObj": {"propArr": [{"pid": "potion", "num": 2}]}})");
    fight->jiesuan(true);
    ParseMosterLogic::noteToldPiece("potion");
    ParseMosterLogic::noteToldPiece("potion");
    // Two pieces are told, one more than this fight dropped.
    fight->addFightInfo("propArr", json::parse(R"([{"pid": "potion", "num": 1}])"));
    ParseMosterLogic::noteToldPiece("potion");
    ParseMosterLogic::noteToldPiece("potion");
    fight->addFightInfo("propArr", json::parse(R"([{"pid": "potion", "num": 1}])"));
    ParseMosterLogic::fightInfo.set("fightTime", 100);
    fight->jiesuan(false);
    EXPECT_EQ(role->getItemNum("potion"), 4);
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_START);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_THAT(tips[0], testing::HasSubstr("治疗药水(1个)"));
}

// A won fight's record is kept, and a login gives the hero back the total of his entry in it.
TEST_F(SettlementTest, AWinLeavesTheHerosEntryWithTheTotalThatItPaid) {
    ParseMosterLogic::fightInfo = json::parse(R"({"totalUserExp": 0, "fightTime": 100,
        "minfo": {"user": {"hp": 50, "totalExp": 0}}, "getObj": {"exp": 40}})");
    fight->jiesuan(true);
    EXPECT_EQ(role->getTotalExp(), 40);
    ParseMosterLogic::saveFightInfo(0);
    ParseMosterLogic::resetFightInfo();
    EXPECT_EQ(ParseMosterLogic::fightInfo["minfo"]["user"]["totalExp"], 40) << "as it was saved";
}

// The soul's own mark of a fall is not saved: a game started again inside the run learns of it from the
// record.
TEST_F(SettlementTest, APartnerWhoFellStaysFallenInTheSavedRecordUntilTheRunIsSettled) {
    const auto wolf = fieldWolf();
    ASSERT_TRUE(wolf);
    fight->updateCurrStatus();
    ASSERT_TRUE(fight->getFightInfoByID("b_wolf").opt("hp").isPresent()) << "standing, under his soul";

    wolf->modifyHP(-wolf->hp - 1);
    ASSERT_TRUE(advanceUntil([&] { return wolf->isDie; }, 3000));
    advance(800);
    // A section cleared after the fall, and a save.
    fight->saveCurrStatus();
    ParseMosterLogic::saveFightInfo(0);
    ParseMosterLogic::resetFightInfo();
    const Value entry = fight->getFightInfoByID("b_wolf");
    EXPECT_TRUE(entry.opt("isDie").truthy());
    EXPECT_TRUE(entry.opt("hp").isAbsent());
    EXPECT_EQ(ParseMosterLogic::fightInfo["minfo"].size(), 2) << "the hero's and one for the partner";

    const Value soul = role->getSoul("b_wolf");
    soul.remove("isDie");
    EXPECT_TRUE(ShowStageLogic::getInstance()->checkSoulDie(soul))
        << "the next stage of the run leaves him out";
}

// A won fight of a run hands a standing partner's health on to his soul and leaves a fallen one's soul
// none, while his fall stays in the record for the rest of the run.
TEST_F(SettlementTest, AWinCarriesAStandingPartnersHealthToHisSoulAndAFallenOnesNone) {
    const auto wolf = fieldWolf();
    ASSERT_TRUE(wolf);
    const Value soul = role->getSoul("b_wolf");
    const auto win = [&] {
        ParseMosterLogic::fightInfo.set("getObj", json::parse(R"({"coin": 1})"));
        fight->jiesuan(true);
    };

    wolf->modifyHP(-10);
    const double hurt = wolf->hp;
    ASSERT_LT(hurt, wolf->maxHP);
    win();
    EXPECT_EQ(soul.opt("hp"), hurt);

    wolf->modifyHP(-wolf->hp - 1);
    ASSERT_TRUE(advanceUntil([&] { return wolf->isDie; }, 3000));
    win();
    EXPECT_TRUE(soul.opt("hp").isAbsent());
    EXPECT_TRUE(fight->getFightInfoByID("b_wolf").opt("isDie").truthy()) << "the run goes on without him";
}

TEST_F(SettlementTest, ARunResumedAfterARestartPaysTheOrbsExperienceOnce) {
    ParseMosterLogic::fightInfo =
        json::parse(R"({"totalUserExp": 0, "fightTime": 100, "getObj": {"exp": 40}})");
    // The kills' orbs showed 40 at once; the player's total was saved with them, and so was the record.
    role->addTotalExp(40, false);
    ExpSprite::fightStageExp += 40;
    ParseMosterLogic::saveFightInfo(0);
    // After the restart the orbs' count in memory starts at nothing; a mission then pays 25.
    ExpSprite::fightStageExp = 0;
    ParseMosterLogic::resetFightInfo();
    role->addTotalExp(25);

    fight->jiesuan(true);
    EXPECT_EQ(role->getTotalExp(), 65);
    EXPECT_EQ(ParseMosterLogic::fightInfo["totalUserExp"], 65);
    EXPECT_TRUE(ParseMosterLogic::fightInfo.opt("orbExp").isAbsent());
}

TEST_F(SettlementTest, FleeingLeavesBossesStandingWhenAsked) {
    enter(war("无人之地"));
    const auto foe = [&](double x, const Value& boss) {
        const auto made = Util::newPerson(imps).as<BasicPerson>();
        const Value row = Value::record({{"id", "m_imp"}});
        if (boss.isPresent()) row.set("boss", boss);
        made->setFightData(row);
        made->setGroup("0");
        made->setX(x);
        world->addPerson(made, 1);
        return made;
    };
    const auto imp = foe(900, {});
    // Any value of the key keeps a monster standing.
    const auto boss = foe(500, "0");
    fight->runAway(std::string("快跑！"), "0", 1);
    EXPECT_EQ(imp->getAi()->runAwayPosition, "右");
    EXPECT_FALSE(imp->isCheckBorder()) << "it may leave the world";
    EXPECT_TRUE(boss->getAi()->runAwayPosition.empty());
    EXPECT_TRUE(imp->tbl) << "the nearest one cries out";
    EXPECT_FALSE(boss->tbl);
}

}  // namespace
}  // namespace quorin::test
