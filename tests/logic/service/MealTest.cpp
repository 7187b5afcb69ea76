/*
 * Follows the innkeeper's meal from the offer to the healing. Some tests go through CookLogic,
 * which takes the talk, the payment and the loading of the beat table, music and screen; others
 * build a SoundEatDisplay with game() and play it by timed taps. The display lets a container of
 * notes fall towards a hit line, and the final score sets how much health the hero regains. Its
 * closing message goes through the "uiTip" plugin, which the fixture redirects into `tips`.
 */
#include <gmock/gmock.h>

#include "logic/mission/MissionLogic.h"
#include "logic/service/CookLogic.h"
#include "logic/service/ServiceFixture.h"
#include "platform/display/Sprite.h"
#include "runtime/codec/Amf3.h"
#include "support/engine/Assets.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Pause.h"
#include "ui/ButtonLogic.h"
#include "ui/SoundEatDisplay.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

using ::testing::HasSubstr;

/// The innkeeper before a hero of 1000 health, who has taken the rhythm game's tutorial unless a test says
/// otherwise.
class MealTest : public ServiceTest {
public:
    MealTest() : ServiceTest(100) {
        // The test's figures have none of the eating actions.
        allowErrors("不存在的标签");
        hero->maxHP = 1000;
        hero->hp = 500;
        RoleInfo::getInstance()->setTagObj(Value::record());
        Util::pluginObj.set("uiTip", Function([this](const std::string& text) { tips.push_back(text); }));
        // Both libraries are loaded beforehand, so that a display built directly by game() finds
        // its pictures. Waiting inside the loop also keeps `isLoaded` alive until the callback has
        // written to it.
        for (const std::string_view library : {"UIEat", "竞技场驯服引导"}) {
            bool isLoaded = false;
            ZAssetManager::load(library, "ui", Function([&] { isLoaded = true; }));
            EXPECT_TRUE(advanceUntil([&] { return isLoaded; }));
        }
    }

    // Builds a beat table whose levels lie wholly in one half of `arr`: the first half makes a
    // drink note, the second a meat note. Any side other than "meat" gives drink.
    static Value rows(std::initializer_list<std::pair<double, std::string_view>> notes) {
        const Value list = Value::list();
        for (const auto& [time, side] : notes) {
            list.push(Value::record(
                {{"time", time},
                 {"arr", side == "meat" ? json::parse("[0, 0, 1, 1]") : json::parse("[1, 1, 0, 0]")}}));
        }
        return list;
    }
    Ref<SoundEatDisplay> game(const Value& notes, bool isTutorialTaken = true) {
        // This entry marks the tutorial as taken. It is added before the display is shown and
        // started; without it the guided mode runs and pauses the game at its notes.
        if (isTutorialTaken) MissionLogic::getInstance()->addMission("吃饭新手引导");
        const auto sed = make<SoundEatDisplay>();
        sed->show(notes);
        sed->eatStart();
        return sed;
    }
    /// Waits until the note of `time` stands `above` over the hit line (design units), and taps its side.
    static void tapAt(const Ref<SoundEatDisplay>& sed, double time, bool isMeat, double above = -2) {
        // One unit of `time` is one design unit of fall. For a note of 1000 and the default of -2,
        // the container must reach initY + 1002 * powerScale, which puts the note 2 units past the
        // line. The container moves in frame steps, so the tap can come slightly later than asked.
        const double fall = sed->initY + (time - above) * Util::powerScale;
        ASSERT_TRUE(advanceUntil([&] { return sed->contSP->y() >= fall; }, 20'000));
        // The left half of the stage is the drink side and the right half the meat side; the taps
        // go to the middle of each.
        Input::tap({isMeat ? Util::stageW * 0.75 : Util::stageW * 0.25, Util::stageH * 0.5});
    }
    static void finish(const Ref<SoundEatDisplay>& sed) {
        ASSERT_TRUE(advanceUntil([&] { return !sed->isShowing; }, 30'000));
    }

    std::vector<std::string> tips;
};

TEST_F(MealTest, ThePeaksOfTheBeatTableAreItsNotes) {
    // Levels 40, 95, 120, 100, 45, 95: one closed peak, whose loudest row is the note; the open one gives
    // none.
    const Value table = Value::list();
    for (const double level : {40, 95, 120, 100, 45, 95})
        table.push(Value::record({{"num", level * 16 / 300}}));
    const Value notes = CookLogic::checkArr(table);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0], table[2]);

    // A row without `num` gets the sum of its levels; of two equal peaks the earlier counts.
    const Value even = json::parse(R"([{"arr": [3, 3]}, {"num": 6}, {"num": 1}])");
    // On the scale used above, a `num` of 6 is a level of 112.5 and a `num` of 1 is 18.75, so the
    // third row closes the peak made by the first two. The missing sum, 3 + 3 = 6, is written into
    // the row that was passed in.
    const Value picked = CookLogic::checkArr(even);
    EXPECT_EQ(even[0]["num"], 6);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0], even[0]);
}

TEST_F(MealTest, AFullHeroIsOfferedNothingAndOnePointBelowIsOfferedTheMeal) {
    hero->hp = 1000;
    countCloses(CookLogic::getInstance()->start());
    EXPECT_EQ(said(hero), "肚子好饱已经吃不下去了……");
    tapAnywhere();
    EXPECT_FALSE(TalkSelectLogic::isShow());
    EXPECT_EQ(closes, 1);

    hero->hp = 999;
    countCloses(CookLogic::getInstance()->start());
    EXPECT_THAT(said(npc), HasSubstr("<font color='#ff0000'>100</font>"));
    tapAnywhere();
    advance(1000);
    EXPECT_TRUE(TalkSelectLogic::isShow());
    EXPECT_FALSE(npc->isTalkShowing()) << "the list asks the offer itself";
    choose("算了");
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 100);
}

TEST_F(MealTest, TheLastHundredGoldPaysForTheMeal) {
    // The fixture was given 100 gold, exactly the price, so an equal amount must be enough.
    countCloses(CookLogic::getInstance()->start());
    tapAnywhere();
    choose("好的");
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 0);
    EXPECT_FALSE(CookLogic::instance->isEatFin);
    EXPECT_EQ(closes, 0) << "a meal ends the talk itself";
}

TEST_F(MealTest, ABeatTableThatIsNoListEndsTheMealAndBringsTheOthersBack) {
    allowErrors("chifanjiepai.jobj");
    installFileHooks();
    // The file decodes without trouble but holds a record, so the meal is stopped by the check for
    // a list and not by a reading error.
    EngineTest::writeAppFile("res/other/chifanjiepai.jobj", amf3::encode(Value::record({{"time", 1000}})));
    const auto guest = addFighter(ActorClip::standard(), 700);
    // The test starts CookLogic directly, so it raises the flag by hand; otherwise waiting for it
    // to fall would prove nothing. The meal's end lowers it in place of a "close" event.
    ShowTalkLogic::instance->isTalking = true;
    countCloses(CookLogic::getInstance()->start());
    tapAnywhere();
    choose("好的");
    ASSERT_TRUE(advanceUntil([] { return CookLogic::instance->isEatFin; }, 10'000));
    EXPECT_TRUE(logged("the beat table is missing or no list"));
    ASSERT_TRUE(advanceUntil([] { return !ShowTalkLogic::instance->isTalking; }, 5000));
    EXPECT_DOUBLE_EQ(guest->alpha(), 1);
    EXPECT_FALSE(CookLogic::instance->sed) << "no game without notes";
    EXPECT_DOUBLE_EQ(hero->hp, 500);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 100) << "a meal that is not served is not paid for";
    EXPECT_EQ(closes, 0) << "the meal ends the talk itself";
}

TEST_F(MealTest, TheMealWaitsForItsScreenWhenTheMusicArrivesFirst) {
    // The music is loaded already and is answered at once; the screen still has its pictures to read.
    ZAssetManager::getInstance()->disposeLib(Value("UIEat"), true);
    ASSERT_FALSE(ZAssetManager::getInstance()->getLibObj("UIEat"));
    bool isMusicIn = false;
    ZAssetManager::load("吃饭节拍", "sound", Function([&] { isMusicIn = true; }));
    ASSERT_TRUE(advanceUntil([&] { return isMusicIn; }));
    MissionLogic::getInstance()->addMission("吃饭新手引导");

    countCloses(CookLogic::getInstance()->start());
    tapAnywhere();
    choose("好的");
    ASSERT_TRUE(
        advanceUntil([] { return CookLogic::instance->sed && CookLogic::instance->sed->isShowing; }, 10'000));
    EXPECT_GT(CookLogic::instance->sed->contSP->numChildren(), 0);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 0);
}

TEST_F(MealTest, AMealWithoutItsScreenIsPaidBack) {
    allowErrors("UIEat");
    ZAssetManager::getInstance()->disposeLib(Value("UIEat"), true);
    installFileHooks();
    // Replaces the screen with text that is no library. The copy loaded by the constructor had to
    // be disposed of first, or the meal would have found it.
    EngineTest::writeAppFile("res/ui/UIEat.zmc", "not a library");
    ShowTalkLogic::instance->isTalking = true;
    countCloses(CookLogic::getInstance()->start());
    tapAnywhere();
    choose("好的");
    ASSERT_TRUE(advanceUntil([] { return !ShowTalkLogic::instance->isTalking; }, 10'000));
    EXPECT_TRUE(logged("the meal is not served"));
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 100);
    EXPECT_DOUBLE_EQ(hero->hp, 500);
    // A display object exists in this case but is not showing, unlike the meal with a bad beat
    // table, for which none is made.
    EXPECT_FALSE(CookLogic::instance->sed->isShowing);
}

TEST_F(MealTest, FivePerfectBitesHealToHalfAgainTheMaximum) {
    const auto sed =
        game(rows({{1000, "drink"}, {1500, "meat"}, {2000, "drink"}, {2600, "meat"}, {3000, "meat"}}));
    for (const auto& [time, isMeat] : std::initializer_list<std::pair<double, bool>>{
             {1000, false}, {1500, true}, {2000, false}, {2600, true}, {3000, true}}) {
        tapAt(sed, time, isMeat);
    }
    finish(sed);
    EXPECT_EQ(sed->score, 100);
    // Five notes are worth 20 points each, and 100 points heal the full maximum: 500 + 1000 =
    // 1500. The result is not cut off at maxHP.
    EXPECT_DOUBLE_EQ(hero->hp, 1500);
    EXPECT_EQ(tips, std::vector<std::string>{"这顿吃得痛快，恢复了1000点生命。"});
}

TEST_F(MealTest, AMealWithoutABiteHealsNothingAndSaysSo) {
    const auto sed = game(rows({{1000, "drink"}, {2000, "meat"}}));
    finish(sed);
    // Two missed notes cost 15 points each, but the finished score stops at 0, so a bad meal takes
    // no health away. During play the score may be negative, as the test of early taps shows.
    EXPECT_EQ(sed->score, 0);
    EXPECT_DOUBLE_EQ(hero->hp, 500);
    EXPECT_EQ(tips, std::vector<std::string>{"这顿没吃好，什么也没补上。"});
}

TEST_F(MealTest, GoodBitesCountLessAndMissesCost) {
    const auto sed = game(rows({{1000, "drink"}, {2000, "meat"}, {3000, "drink"}, {4000, "meat"}}));
    // Four notes are worth 25 points each. Bites 20 above and 100 below the line still count in
    // full, one 100 above gives 20, and the untouched fourth note costs 30 per cent of its worth.
    // The sum of 62.5 ends as 62, and the healing follows the whole number.
    tapAt(sed, 1000, false, 20);
    tapAt(sed, 2000, true, -100);
    tapAt(sed, 3000, false, 100);
    finish(sed);
    EXPECT_EQ(sed->score, 62) << "25 + 25 + 20 - 7.5";
    EXPECT_DOUBLE_EQ(hero->hp, 500 + 1000 * 0.62);
}

TEST_F(MealTest, ATapTooEarlyOrOnTheWrongSideChokes) {
    const auto sed = game(rows({{1000, "drink"}, {2000, "drink"}}));
    tapAt(sed, 1000, true);
    EXPECT_NEAR(sed->score, -15, 1e-9) << "the meat side has no note";
    // The wrong tap left the note in place, so the same note can still be bitten for its full 50
    // points.
    tapAt(sed, 1000, false);
    // 160 units above the line is too early: the tap costs another 15 points and the second note
    // remains as the container's only child.
    tapAt(sed, 2000, false, 160);
    EXPECT_NEAR(sed->score, 50 - 30, 1e-9) << "a note too far above the line stays";
    EXPECT_EQ(sed->contSP->numChildren(), 1);
}

TEST_F(MealTest, EvenRowsAlternateBetweenTheColumnsFromDrink) {
    const Value notes = json::parse(R"([{"time": 100, "arr": [1, 1]}, {"time": 200, "arr": [1, 1]},
                                         {"time": 300, "arr": [1, 1]}, {"time": 400, "arr": [5, 0]}])");
    const auto sed = game(notes);
    std::vector<std::string> sides;
    for (const auto& note : sed->contSP->children()) sides.push_back(note->name);
    // The first three rows have equal halves and take turns. The fourth would be meat by turn, but
    // its levels of 5 and 0 decide for drink.
    EXPECT_THAT(sides, ::testing::ElementsAre("喝酒", "吃肉", "喝酒", "喝酒"));
}

TEST_F(MealTest, AMealWithoutNotesEndsAtOnceWithNoHeal) {
    const auto sed = game(Value::list());
    // There is no note to wait for, so two frames are enough for the score to be logged.
    advanceFrames(2);
    EXPECT_TRUE(logged("分数:0"));
    EXPECT_DOUBLE_EQ(hero->hp, 500);
}

TEST_F(MealTest, TheTutorialStopsANoteThatJumpsOverItsWindowOnATallScreen) {
    // Here a note moves 50 pixels a frame, and stands 29 above the line in one frame and 21 below in the
    // next.
    Util::powerScale = 3;
    const auto sed = game(rows({{1008, "drink"}, {3000, "drink"}}), false);
    ASSERT_TRUE(sed->isStartNewYD);
    ASSERT_TRUE(advanceUntil([&] { return sed->tipZM != nullptr; }, 5000));
    EXPECT_TRUE(Util::realIsPauseing());
    const double y = sed->contSP->children()[0]->y() + sed->contSP->y();
    // The note must be stopped in the first frame that finds it on or past the line, hence less
    // than one frame's step beyond it. Here that is 21 pixels with a step of 50.
    EXPECT_GE(y, sed->initY);
    EXPECT_LT(y - sed->initY, sed->speed);
}

TEST_F(MealTest, TheTutorialGuidesThreeBitesAndRunsAgainFromItsFirstStepOnCancel) {
    const auto sed = game(rows({{1000, "drink"}, {2000, "drink"}, {3000, "meat"}}), false);
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(advanceUntil([&] { return sed->tipZM != nullptr; }, 10'000)) << step;
        ASSERT_TRUE(sed->clickD);
        // A tap beside the pointed button is refused and changes nothing.
        Input::tap({Util::stageW * 0.5, Util::stageH * 0.2});
        advance(100);
        EXPECT_EQ(sed->ydIndex, step);
        // Keeps the button that is about to be tapped, since the display may point to another one
        // once the step has advanced.
        const auto pointed = sed->clickD;
        Input::tap(pointed->getBounds(nullptr).center());
        advance(50);
        EXPECT_EQ(sed->ydIndex, step + 1);
        EXPECT_TRUE(ButtonLogic::isTouchEnd(pointed)) << "the button is let go with the tap, step " << step;
    }
    EXPECT_EQ(sed->score, 100);
    // The question after the last bite comes up as an alert with the game paused. Cancelling it
    // restarts the guide, so the step, the score and all three notes have to be back at their
    // starting state.
    ASSERT_TRUE(advanceUntil([] { return ZAlert::instance != nullptr && Util::realIsPauseing(); }, 5000));
    advance(1000);
    ZAlert::instance->clickCancel();
    advance(100);
    EXPECT_EQ(sed->ydIndex, 0);
    EXPECT_TRUE(sed->isStartNewYD);
    EXPECT_EQ(sed->score, 0);
    EXPECT_EQ(sed->contSP->numChildren(), 3);
    EXPECT_EQ(MissionLogic::getInstance()->getMissionType("吃饭新手引导"), -2);
}

}  // namespace
}  // namespace quorin::test
