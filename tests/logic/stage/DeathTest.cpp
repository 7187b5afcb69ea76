/*
 * Drives the stage logic through daily fight counts, kept results and the hero's death, then reads
 * the outcome from the save store, the fight record and the log. Its state lives in singletons, so
 * the constructor gives every test the same stage record and difficulty before the body runs.
 * Tests that kill the hero first dispose the one the fixture built by hand and let getUser supply
 * the stage's own, then take more health than he has. What follows a death depends on
 * isNoDefaultDieLogic, which has to be set before the blow falls.
 */
#include "FightStageTest.h"
#include "game/ui/ZFightUI.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/StoryLogic.h"
#include "platform/time/Clock.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/DieUI.h"

namespace quorin::test {
namespace {

// Test time runs in UTC+8: 15 March 2024, 10:00 there.
constexpr double kHour = 3600'000;
// The virtual clock starts at 10:00, so ten hours back is local midnight. The tests count on from
// here: 28 hours later is 04:00 on 16 March.
constexpr double kMarch15Midnight = Clock::kVirtualDate - 10 * kHour;

class DeathTest : public FightStageTest {
public:
    DeathTest() {
        stages->stageObj = war("灰谷林");
        Util::difficult = 2;
    }

    const Ref<ShowStageLogic> stages = ShowStageLogic::getInstance();
};

TEST_F(DeathTest, AGroupHasThreeFightsADayUntilFourInTheMorning) {
    // Called without arguments, the count is that of the stage and difficulty set in the
    // constructor; an untouched record yields the full three.
    EXPECT_EQ(stages->getStageDataNum(), 3) << "never fought";
    for (int i = 0; i < 3; ++i) stages->addFightNum();
    EXPECT_EQ(stages->getStageDataNum(), 0);
    EXPECT_EQ(stages->getStageDataNum({}, {}, 3), 3) << "each difficulty counts apart";
    // The fights were counted at 10:00, past that day's 04:00, so the record runs until 04:00 on
    // the next day.
    EXPECT_EQ(stages->getStageData()["fo"]["timeout"], kMarch15Midnight + 28 * kHour);

    // The clock is set to exactly the timeout, which shows that the limit itself already belongs
    // to the new day.
    Util::setTimestamp(kMarch15Midnight + 28 * kHour);
    EXPECT_EQ(stages->getStageDataNum(), 3) << "a new day";

    // Counted at 03:30, the count ends half an hour later.
    Util::setTimestamp(kMarch15Midnight + 48 * kHour + 3.5 * kHour);
    // Group 2 has no record yet, so its timeout is worked out afresh: at 51.5 hours the next 04:00
    // is hour 52, not hour 76.
    stages->addFightNum(Value("2"));
    EXPECT_EQ(stages->getStageData(Value("2"))["fo"]["timeout"], kMarch15Midnight + 52 * kHour);
}

TEST_F(DeathTest, GoingOnIntoAnotherGroupCountsItAtTheStageChange) {
    const auto fight = ParseMosterLogic::getInstance();
    // A real number has to stand here, or the check for NaN below would prove nothing.
    fight->startTime = 5000;
    // A group named here is a pending entry. The stage change counts it and clears the field,
    // which is what keeps a later change from counting it again.
    fight->nextGroup = "2";
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    EXPECT_EQ(stages->getStageDataNum(Value("2")), 2);
    EXPECT_TRUE(fight->nextGroup.isAbsent());
    EXPECT_TRUE(std::isnan(fight->startTime)) << "the next fight's time counts from its own start";
    // With nextGroup already cleared, the second event finds nothing to count, so two of the three
    // fights remain.
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    EXPECT_EQ(stages->getStageDataNum(Value("2")), 2) << "once";
}

TEST_F(DeathTest, TheBestResultsOfAGroupAreKept) {
    // The merge goes field by field: the lower fightTime and hpBl stay, the higher maxAttackNum
    // stays, and coin survives although the second result lacks it.
    stages->finStage(json::parse(R"({"fightTime": 90, "maxAttackNum": 12, "hpBl": 0.4, "coin": 7})"));
    stages->finStage(json::parse(R"({"fightTime": 120, "maxAttackNum": 30, "hpBl": 0.1})"));
    const Value best = stages->getStageData();
    EXPECT_EQ(best["fightTime"], 90);
    EXPECT_EQ(best["maxAttackNum"], 30);
    EXPECT_EQ(best["hpBl"], 0.1);
    EXPECT_EQ(best["coin"], 7);
}

TEST_F(DeathTest, AStoryThatWaitedForTheFightGivesTheDeathsBackWhenItEnds) {
    enter(war("灰谷林"));
    stages->isNoDefaultDieLogic = true;
    // The handler hands deaths back to the stage only while the hero lives and no story runs; the
    // second half of the test breaks the first condition.
    StoryLogic::getInstance()->dispatchEventWith(StoryLogic::EVENT_FIN_STATE_MODIFY);
    EXPECT_FALSE(stages->isNoDefaultDieLogic) << "the hero lives and no story runs";

    stages->isNoDefaultDieLogic = true;
    // The flag is set directly instead of through modifyHP, so only the handler's reading of it is
    // tested and no blow is dealt.
    hero->isDie = true;
    StoryLogic::getInstance()->dispatchEventWith(StoryLogic::EVENT_FIN_STATE_MODIFY);
    EXPECT_TRUE(stages->isNoDefaultDieLogic) << "the story's own death takes its course";
}

TEST_F(DeathTest, NearDeathTheScreenBeatsRedAndWithoutTheDeathMissionTheWarStartsAgain) {
    enter(war("灰谷林"));
    // The stage's own hero, whom it listens to.
    hero->dispose();
    // With the field empty, getUser has to provide a new hero, wired to the stage's own reactions
    // to damage and death.
    stages->user = nullptr;
    const auto user = stages->getUser(std::string("shouyeren.zmc"));
    ASSERT_TRUE(user);
    // A saved health of 40 is planted so that its absence after the death shows it was removed,
    // not that it never existed.
    ParseMosterLogic::fightInfo.set("minfo", json::parse(R"({"user": {"hp": 40}})"));
    // Finds whatever is drawn directly above the world, or null when the world is topmost. It
    // looks again at each call because the red overlay appears only after the blow.
    const auto overlay = [&]() -> Ref<DisplayObject> {
        const auto parent = world->parent();
        const int above = parent->getChildIndex(world) + 1;
        return above < parent->numChildren() ? parent->getChildAt(above) : nullptr;
    };
    user->modifyHP(-user->hp * 0.75);
    // The fight UI can be the next child above the world too, so it must be ruled out before the
    // alpha is read.
    ASSERT_TRUE(advanceUntil([&] { return overlay() && overlay() != ZFightUI::instance; }, 2000));
    EXPECT_NEAR(overlay()->alpha(), 0.5, 0.01) << "a quarter of the health left";
    savePng(screenshot(), "near-death");

    // One point more than the remaining health takes it below zero whatever the hero's level gives
    // him.
    user->modifyHP(-user->hp - 1);
    ASSERT_TRUE(user->isDie);
    EXPECT_TRUE(DieUI::instance && DieUI::instance->isShow);
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("isDie").isAbsent()) << "no offer waits";
    EXPECT_TRUE(ParseMosterLogic::fightInfo["minfo"]["user"].opt("hp").isAbsent()) << "full health again";
    EXPECT_GT(ShowStageLogic::maxHurtNum, 0);
}

TEST_F(DeathTest, ADeathInTheArenaIsReportedWithTheRoundOrThePartnerBeingWon) {
    struct Case {
        const char* round;
        const char* soul;
        const char* text;
    };
    // The round names the report whenever there is one; the partner being won counts only without
    // a round, as the third case with both shows.
    const Case cases[] = {
        {R"({"id": "c1", "group": "g2"})", "null", "死亡场景:竞技场竞技场ID:c1 组:g2;"},
        {"null", R"({"id": "b_2"})", "死亡场景:竞技场收服竞技场:b_2;"},
        {R"({"id": "c1", "group": "g2"})", R"({"id": "b_2"})", "死亡场景:竞技场竞技场ID:c1 组:g2;"},
    };
    enter(war("灰谷林"));
    hero->dispose();
    stages->user = nullptr;
    // The stage's default course after a death is switched off, and the report must be written all
    // the same.
    stages->isNoDefaultDieLogic = true;
    const auto hall = ColosseumHall::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The waves were loaded under the forest's war id, so the arena's name is put in only
        // after enter.
        stages->stageObj.set("warID", "竞技场");
        hall->currFO = json::parse(c.round);
        hall->soul = json::parse(c.soul);
        const auto user = stages->getUser(std::string("shouyeren.zmc"));
        ASSERT_TRUE(user);
        user->modifyHP(-user->hp - 1);
        ASSERT_TRUE(user->isDie);
        EXPECT_EQ(SaveLogic::getInstance()->getObject(c.text), "1");
        // The first and third cases expect the same key. Left in the store, the first report would
        // let the third case pass without writing anything.
        SaveLogic::getInstance()->removeSave(c.text);
        user->dispose();
        // A dead hero cannot serve the next case, so the field is emptied and getUser builds a
        // living one.
        stages->user = nullptr;
    }
}

TEST_F(DeathTest, ADeathInAMapFightIsReportedWithItsMonsterGroup) {
    enter(war("灰谷林"));
    hero->dispose();
    stages->user = nullptr;
    stages->isNoDefaultDieLogic = true;
    // The analytics events are logged too.
    Util::appConfig.set("debug", "true");
    // The map keeps the record of the icon that was met.
    SaveLogic::getInstance()->saveObject("fightMosterGroup",
                                         json::parse(R"({"id": "荒原灰狼", "mosterGroup": "g7", "x": 40})"));
    const auto user = stages->getUser(std::string("shouyeren.zmc"));
    ASSERT_TRUE(user);
    user->modifyHP(-user->hp - 1);
    ASSERT_TRUE(user->isDie);
    // The start and the end of the logged object are matched apart, which leaves the fields
    // between them free to vary.
    EXPECT_EQ(logged(R"(saveSDK:die obj:{"warID":"灰谷林",)"), 1);
    EXPECT_EQ(logged(R"("mosterGroup":"g7","tip":"怪物组:g7;"})"), 1);
    // The tip doubles as the key in the save store, as the arena's report text does.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("怪物组:g7;"), "1");
}

TEST_F(DeathTest, AWayOutOfADeathLeadsToTheChurchWithOneHealthPoint) {
    // An empty fight record ensures that the one health point read at the end was written by
    // dieContinue.
    ParseMosterLogic::fightInfo = Value::record();
    SaveLogic::getInstance()->saveObject("isDie", true);
    SaveLogic::getInstance()->saveObject("fightStoryId", "s1");
    stages->dieContinue();
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("isDie").isAbsent());
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("fightStoryId").isAbsent());
    EXPECT_EQ(ParseMosterLogic::fightInfo["minfo"]["user"]["hp"], 1);
}

}  // namespace
}  // namespace quorin::test
