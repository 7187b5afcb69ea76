/*
 * Checks how a running fight sets up the fighters that join it: cooldowns, markers, waking, entry
 * from outside the view, and the closing of section borders. The constructor enters the forest, so
 * every body starts with a world, a hero and a started fight. A fighter is set up at the moment it
 * is added to the world, or at the release if the fight is held, so anything the set-up reads,
 * such as the difficulty or the camera lock, must be in place before that.
 */
#include "FightStageTest.h"
#include "game/ai/ZAI.h"
#include "logic/stage/CycleFightLogic.h"
#include "logic/stage/MosterLogic.h"
#include "tooles/store/SaveLogic.h"

namespace quorin::test {
namespace {

class FightersTest : public FightStageTest {
public:
    FightersTest() { enter(war("灰谷林")); }

    /// An imp of that side with that fight data, set up by the fight.
    Ref<BasicPerson> joined(std::string group, const Value& data, double x = 600) {
        const auto imp = Util::newPerson(library("小鬼", "person")).as<BasicPerson>();
        // Data, side and place go in before addPerson, because the set-up reads them as the imp
        // joins: the boss mark decides the cooldown, and the position decides whether it waits.
        imp->setFightData(data);
        imp->setGroup(std::move(group));
        imp->setX(x);
        world->addPerson(imp, 1);
        return imp;
    }
};

TEST_F(FightersTest, DifficultySetsTheCooldownsOfFoesAndBosses) {
    struct Case {
        int difficulty;
        double foe;
        double boss;
    };
    // A boss gets half the foe's scale, but not less than 0.5: at difficulty 3 both stand at 0.5
    // instead of the boss falling to 0.25.
    for (const Case& c : {Case{1, 2, 1}, Case{2, 1, 0.5}, Case{3, 0.5, 0.5}}) {
        Util::difficult = c.difficulty;
        EXPECT_EQ(joined("2", json::parse(R"({"id": "m_imp"})"))->cdScale, c.foe) << c.difficulty;
        EXPECT_EQ(joined("2", json::parse(R"({"id": "m_imp", "boss": "1"})"))->cdScale, c.boss)
            << c.difficulty;
    }
}

TEST_F(FightersTest, APartnerWearsTheGreenMarkerAndTheHeroDoesNot) {
    const auto partner = joined("-1", json::parse(R"({"id": "b_wolf"})"), 300);
    EXPECT_EQ(partner->shadowColor(), 0x00FF00);
    EXPECT_EQ(partner->shadowWScale, 2);
    // NaN stands for no marker colour, as 0 would be a real colour, black.
    EXPECT_TRUE(std::isnan(hero->shadowColor()));
}

TEST_F(FightersTest, AFoeOutsideTheViewWalksInBeforeItFights) {
    const auto imp = joined("2", json::parse(R"({"id": "m_imp"})"), world->getCameraRight() + 200);
    EXPECT_FALSE(imp->getAi()->isAutoStart) << "it waits outside";
    EXPECT_FALSE(imp->isCheckBorder());
    // The hit carries no attacker and no damage; the event alone is enough to start the AI and
    // restore the border check.
    imp->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record());
    EXPECT_TRUE(imp->getAi()->isAutoStart) << "a hit wakes it at once";
    EXPECT_TRUE(imp->isCheckBorder());
}

TEST_F(FightersTest, AFoeThatArrivesFarBeyondALockedViewIsSentWalkingIntoIt) {
    // This must be set before the imp joins, since the move to the edge happens during set-up.
    fight->isExecingCamera = true;
    const double far = world->getCameraRight() + 1500;
    const auto imp = joined("2", json::parse(R"({"id": "m_imp"})"), far);
    EXPECT_DOUBLE_EQ(imp->x(), world->getCameraRight() + imp->width()) << "just off the edge";
    ASSERT_TRUE(advanceUntil([&] { return imp->getAi()->isAutoStart; })) << "it walks in and fights";
    // The AI starts only after the imp has crossed the edge, so it never fights from out of sight.
    EXPECT_LT(imp->x(), world->getCameraRight());

    fight->isExecingCamera = false;
    const auto waiting = joined("2", json::parse(R"({"id": "m_imp"})"), far);
    EXPECT_EQ(waiting->x(), far) << "with no section fought it keeps its place";
}

TEST_F(FightersTest, AFighterAddedDuringAHoldIsSetUpAtTheRelease) {
    fight->hold();
    const auto imp = joined("2", json::parse(R"({"id": "m_imp"})"));
    EXPECT_FALSE(imp->getAi()->isAutoStart);
    EXPECT_EQ(imp->cdScale, 1) << "no set-up while held";
    // The difficulty changes during the hold, so the scale of 2 below shows that the set-up reads
    // it at the release and not at the joining.
    Util::difficult = 1;
    fight->unhold();
    EXPECT_EQ(imp->cdScale, 2);
    EXPECT_TRUE(imp->getAi()->isAutoStart);
}

TEST_F(FightersTest, PushAreasOnTheSectionBordersCloseTheirEntries) {
    world->leftBorder = 1000;
    world->rightBorder = 2000;
    // This record is kept in a variable so that the mark the fight sets on it can be read back
    // afterwards.
    const Value far = json::parse(R"({"x": 2500, "x2": 2600})");
    world->areaBorders.push_back(
        Value::record({{"墙", json::parse(R"([{"x": 900, "x2": 1100, "isPush": true, "line": 1}])")},
                       {"门", json::parse(R"([{"x": 1900, "x2": 2100, "isPush": true}])")},
                       {"远处", Value::list({far})}}));
    fight->checkShowCurrMosters();
    EXPECT_EQ(json::stringify(world->lockPosition), R"({"lb":true,"rb":true,"rt":true})");
    EXPECT_TRUE(far["disable"].truthy()) << "switched off outside the section";
}

TEST_F(FightersTest, ARoamingBossFightEndsOnceAndLeadsBackToTheMap) {
    const auto boss = joined("2", json::parse(R"({"id": "m_imp", "name": "游魂"})"));
    const auto store = SaveLogic::getInstance();
    store->saveObject("fightStoryId", "s");
    CycleFightLogic::getInstance()->start();
    EXPECT_TRUE(std::isnan(CycleFightLogic::gchance)) << "no paid refresh";
    boss->modifyHP(-boss->hp - 1);
    // The boss's death leaves this mark in the store. The next start finds it, clears it together
    // with the story id and does not begin the fight anew.
    EXPECT_EQ(store->getObject("本场收服boss战斗已完成"), "1");
    CycleFightLogic::getInstance()->start();
    EXPECT_TRUE(store->getObject("本场收服boss战斗已完成").isAbsent());
    EXPECT_TRUE(store->getObject("fightStoryId").isAbsent());
}

TEST_F(FightersTest, AMonsterWithoutTheCombatNumbersTakesPlainDampedBlows) {
    // Built by hand instead of through joined, because this imp must enter without any fight data.
    const auto imp = Util::newPerson(library("小鬼", "person")).as<BasicPerson>();
    imp->setGroup("2");
    world->addPerson(imp, 1);
    MosterLogic::init(imp, 3);
    EXPECT_EQ(imp->fightData()["hp"], 1000) << "a minimal record, then the set-up again";
    EXPECT_TRUE(logged("加载ai:通用近战AI")) << "the imp has no style of its own";
    // Health far above any blow keeps the imp alive, so each loss can be measured in full.
    imp->hp = imp->maxHP = 100000;

    const auto hit = [&] {
        const double before = imp->hp;
        // The attacker travels in the event's record under gs, and the damage is worked out from
        // him.
        imp->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record({{"gs", Value(hero)}}));
        return before - imp->hp;
    };
    hero->numScale = 1;
    const double first = hit();
    EXPECT_GE(first, 10);
    EXPECT_LT(first, 110);
    advance(150);
    // A blow this soon after another is halved: the upper bound of 110 becomes 55, with one point
    // of slack.
    EXPECT_LT(hit(), 110.0 / 2 + 1) << "half of a blow 150 ms after the last";
}

}  // namespace
}  // namespace quorin::test
