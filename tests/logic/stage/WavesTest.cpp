/*
 * Plays the sample's wars and checks how ParseMosterLogic releases foes, counts them and records
 * what is left. Walking into a camera section locks the camera and starts its wave, and clearing
 * it unlocks the camera and raises an event; after the last section the stage is cleared, rewards
 * are paid and the victory screen comes. The list of waves lives in the static fightInfo under the
 * war's id, apart from the sections built from it, so several tests change one and look at the
 * other. Each test has to enter a war first.
 */
#include "FightStageTest.h"
#include "game/ui/ZBossUI.h"
#include "tooles/util/Lifecycle.h"
#include "ui/ShowGoLogic.h"
#include "ui/UIFightFin.h"

namespace quorin::test {
namespace {

using WavesTest = FightStageTest;

TEST_F(WavesTest, TheForestReleasesItsWavesByCameraSectionAndPaysOnceAtTheEnd) {
    enter(war("灰谷林"));
    std::vector<std::string> cleared;
    fight->addEventListener(ParseMosterLogic::EVENT_CLEAR_CAMERA,
                            [&](const Event& event) { cleared.push_back(event.data.str()); });
    int stageClears = 0;
    fight->addEventListener(ParseMosterLogic::EVENT_CLEAR_STAGE, [&] { ++stageClears; });

    // The opening: two imps, one at a time at most two.
    ASSERT_TRUE(advanceUntil([&] { return foes().size() == 2; }, 5000));
    EXPECT_FALSE(fight->isClearMoster);
    // The total covers the sections still waiting as well: nine foes, though only two stand here.
    EXPECT_EQ(fight->totalMosterNum, 9);
    EXPECT_LE(fightSection(), 2);
    // This flag speaks of the foes released so far, not of the stage, which is why it is true
    // while no stage clear has been raised.
    EXPECT_TRUE(fight->isClearMoster);
    EXPECT_TRUE(ShowGoLogic::getInstance()->isRightShowing()) << "the way on is shown";
    EXPECT_EQ(stageClears, 0) << "two camera sections wait";
    savePng(screenshot(), "forest-opening-cleared");

    // The bridge: the camera locks on the section while wolves and imps come, never more than three.
    walkTo(2400);
    EXPECT_TRUE(fight->isExecingCamera);
    EXPECT_EQ(world->currCameraLabel(), "2");
    ASSERT_TRUE(advanceUntil([&] { return !foes().empty(); }, 5000));
    savePng(screenshot(), "forest-bridge-wave");
    EXPECT_LE(fightSection(), 3);
    // The opening is missing from the list, because it belongs to no camera section and its end
    // raises no camera event.
    EXPECT_THAT(cleared, testing::ElementsAre("2"));
    EXPECT_FALSE(fight->isExecingCamera);
    const Value saved = ParseMosterLogic::fightInfo["灰谷林"]["mosterArr"];
    for (const Value& row : saved.items())
        EXPECT_NE(row["camera"].str(), "2") << "a cleared section leaves the record";

    // The far end: the last kill clears the stage and the finish shows the victory screen.
    walkTo(5000);
    ASSERT_TRUE(advanceUntil([&] { return !foes().empty(); }, 5000));
    fightSection();
    EXPECT_THAT(cleared, testing::ElementsAre("2", "3"));
    EXPECT_EQ(stageClears, 1);
    ASSERT_TRUE(advanceUntil([&] { return UIFightFin::instance && UIFightFin::instance->screen(); }, 5000));
    EXPECT_EQ(Util::fightType(), 1);
    savePng(screenshot(), "forest-victory");

    // Two wolves carry 4 gold and 6 experience each; the imps and the guards nothing.
    EXPECT_EQ(role->gold(), 1008);
    EXPECT_EQ(role->getTotalExp(), 12);
    // Settling again must pay nothing. The answer is either absent or has no coin, and the second
    // call is made only when the first one answers something. The balances checked afterwards show
    // that no call added to them.
    EXPECT_TRUE(fight->jiesuan(true).isAbsent() || fight->jiesuan(true).opt("coin").isAbsent());
    EXPECT_EQ(role->gold(), 1008) << "paid once";
    EXPECT_EQ(role->getTotalExp(), 12);
}

TEST_F(WavesTest, TheCaveEndsWithTheLampNightmareAndItsBossBar) {
    // The boss's health comes from the combat numbers, which these tests leave out.
    role->getMosterData("m_lampking").set("hp", 600);
    enter(war("幽洞"), "幽洞");
    ASSERT_TRUE(advanceUntil([&] { return !foes().empty(); }, 5000));
    EXPECT_LE(fightSection(), 3) << "the bats come two at a time, beside the spider";
    // The last bats play their fall and fade before the way opens.
    ASSERT_TRUE(advanceUntil([&] { return corpses().empty(); }, 3000));
    walkTo(2900);
    EXPECT_EQ(world->currCameraLabel(), "2");
    ASSERT_TRUE(advanceUntil([&] { return !foes().empty(); }, 5000));
    bool isBossSeen = false;
    // Foes come in an unknown number of batches, so each round waits for some, looks for the boss
    // and kills what stands. The limit of 12 rounds ends the loop even if the war never clears,
    // and the checks after it then fail.
    for (int round = 0; round < 12 && !(fight->isClearMoster && foes().empty()); ++round) {
        (void)advanceUntil([&] { return !foes().empty() || fight->isClearMoster; }, 3000);
        advance(300);
        for (const auto& foe : foes()) {
            // The bar is counted only at the first sight of the boss, since later rounds may meet
            // it again.
            if (foe->fightData().opt("id").str() != "m_lampking" || isBossSeen) continue;
            isBossSeen = true;
            EXPECT_EQ(ZBossUI::getInstance()->bars().size(), 1u);
            savePng(screenshot(), "cave-boss");
        }
        killAll();
    }
    // Without this check the loop could end on a cleared war in which the boss never came.
    EXPECT_TRUE(isBossSeen);
    ASSERT_TRUE(advanceUntil([&] { return UIFightFin::instance && UIFightFin::instance->screen(); }, 5000));
    advance(2000);
    savePng(screenshot(), "cave-victory");
}

TEST_F(WavesTest, ARowThatAStoryTookStaysTakenWhenTheWarIsEnteredAgain) {
    enter(war("灰谷林"));
    // Each call takes one foe out of the row and reports it with num 1. The row holds two guards,
    // so the third call finds nothing.
    const Value taken = fight->removeByMosterID("m_stoneguard");
    ASSERT_TRUE(taken.isPresent());
    EXPECT_EQ(taken["num"], 1);
    fight->removeByMosterID("m_stoneguard");
    EXPECT_FALSE(fight->removeByMosterID("m_stoneguard").isPresent()) << "both guards are taken";

    // The saved list keeps the emptied row; a fresh build of the sections leaves it out.
    fight->checkCamera = nullptr;
    fight->init();
    // Nine foes less the two guards taken.
    EXPECT_EQ(fight->totalMosterNum, 7);
    // Section 3 itself stays, even though the guards are gone from it.
    EXPECT_FALSE(fight->checkCamera["3"].isAbsent());
    for (const Value& row : fight->checkCamera["3"].items())
        EXPECT_NE(row["monsterId"].str(), "m_stoneguard");
}

TEST_F(WavesTest, ASecondBuildOfTheSameStageKeepsItsCountsAndWhatIsLeftOfTheBudget) {
    enter(war("灰谷林"));
    ASSERT_TRUE(advanceUntil([&] { return foes().size() == 2; }, 5000));
    // 50 is a marker for what is left of the budget: if init() filled the budget again, the number
    // would be overwritten. The sections are not dropped here, unlike in the test before.
    fight->infoExp = 50;
    const int made = fight->currMosterNum;
    fight->init();
    EXPECT_EQ(fight->totalMosterNum, 9);
    EXPECT_EQ(fight->currMosterNum, made);
    EXPECT_EQ(fight->infoExp, 50);
}

// Each model is replaced in the given array itself. "id:" looks in the monster table, so m_imp
// becomes xiaogui, and "fid:" looks in the follower table. An id that is not found is logged and
// becomes zempty, so one bad row does not stop the others.
TEST_F(WavesTest, AModelRequestRewritesModelsAndLeavesTheWaveListAlone) {
    enter(war("灰谷林"));
    const Value before = ParseMosterLogic::fightInfo["灰谷林"]["mosterArr"];
    ShowStageLogic::getInstance()->uiType = "1";
    const Value arr =
        json::parse(R"([{"model": "id:m_imp"}, {"model": "fid:nobody"}, {"model": "id:m_none"}])");
    bool isDone = false;
    fight->getModelArrByID(arr, [&] { isDone = true; });
    // The clock has not moved since the call, so the callback has already run inside it.
    EXPECT_TRUE(isDone);
    EXPECT_TRUE(takeError("没有在随从表中找到ID为:“nobody”的随从"));
    EXPECT_TRUE(takeError("没有在怪物表中找到ID为:“m_none”的怪物"));
    EXPECT_EQ(arr[0]["model"], "xiaogui");
    EXPECT_EQ(arr[1]["model"], "zempty");
    EXPECT_EQ(arr[2]["model"], "zempty");
    // The request goes through the same object that keeps the waves, so the stage's own list must
    // still be the one from before.
    EXPECT_TRUE(ParseMosterLogic::fightInfo["灰谷林"]["mosterArr"].same(before));
}

TEST_F(WavesTest, AWarWithoutWavesIsClearedAtOnceAndFinishes) {
    enter(war("无人之地"));
    // The flag is set as soon as the war is entered, without a foe ever having stood.
    EXPECT_TRUE(fight->isClearMoster);
    ASSERT_TRUE(advanceUntil([&] { return Util::fightType() == 1; }, 3000)) << "the finish begins";
    EXPECT_EQ(json::stringify(ParseMosterLogic::fightInfo["无人之地"]), R"({"clearStage":true})")
        << "no waves are written";
}

}  // namespace
}  // namespace quorin::test
