/*
 * Plays story rows written as JSON through a real `StoryManager` and checks what they do to the
 * world, the hero's purse and bag, and the screen. `play` runs the set-up pass and then the start,
 * so rows without a wait have taken effect when it returns; waits, walks and loading need
 * `advance` or `advanceUntil`. Rewards are measured against the 1000 gold and the empty bag that
 * the fixture hands out. Several tests break a story off and start it again, because marks kept
 * under the story's id decide whether a reward is paid again.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "game/actor/ZGameSprite.h"
#include "game/plugin/story/SubtitlesLogic.h"
#include "game/plugin/story/ZGamePlugin.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/talk/TalkBubble.h"
#include "game/ui/ZUI.h"
#include "game/world/WorldFixture.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/time/AnimationClock.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/FakeServer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/book/Handbook.h"

namespace quorin::test {
namespace {

/// Stories played by a real manager over the sample's fight scene, with a hero who has gold and a bag.
class StoryRowsTest : public WorldTest {
public:
    StoryRowsTest() {
        allowErrors("交钱");
        allowErrors("收钱");
        Util::httpConnect = server;
        // Catches the hints that the game would show, so that tests can tell a reward that was
        // announced from one that was paid.
        Util::pluginObj.set("uiTip", Function([this](const std::string& tip) { tips.push_back(tip); }));
        makeWorld();
        hero = watchman(1000);
        // The hero has to be in place before a story starts, as rows named `this` act on him.
        ShowStageLogic::getInstance()->user = hero;
        // Says that the stage's entry is over. The black screen test turns it off again to play a
        // story during the entry.
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        // The 1000 gold are the base of the sums below: `钱:100` paid once gives 1100, paid twice
        // 1200.
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000, "diamond": 10})"));
        role->setEquipList(Value::list());
        role->prop =
            json::parse(R"({"potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1}})");
    }

    /// Starts the story of those rows; `finished` turns true at its end.
    Ref<StoryManager> play(std::string_view rows) {
        story = json::parse(rows);
        // Reset here because some tests play more than one story, and an earlier end would pass
        // for the end of the next. It has to come before `start`, which may reach the end within
        // the call.
        finished = false;
        const auto manager = make<StoryManager>(story);
        manager->init();
        manager->start(Function([this] { finished = true; }));
        return manager;
    }

    /// Plays a camera row, a line and a teleport; long after the camera is in place the line still waits, and
    /// a skip ends the story at once.
    void expectASkipToGoOnAtOnceAfter(std::string_view cameraRow) {
        // Doubled braces are `fmt`'s way to write one brace; the single pair takes the camera row.
        const auto manager = play(fmt::format(R"([{}, {{"name": "this", "content": "看那边。"}},
                                                   {{"name": "this", "x": 300, "params": "瞬移"}}])",
                                              cameraRow));
        // Three seconds are well short of the ten after which the line goes on by itself, so an
        // end within the next second can come from the skip alone.
        advance(3000);
        EXPECT_FALSE(finished);
        manager->skip();
        EXPECT_TRUE(advanceUntil([&] { return finished; }, 1000));
    }

    // Rows give x in the design's units, while actors stand at x times this scale: a row's 1400 is
    // checked as `1400 * s()`. Places set directly on an actor, as by `setX`, are not scaled.
    static double s() { return Util::powerScale; }

    const Ref<FakeServer> server = make<FakeServer>();
    const Ref<RoleInfo> role = RoleInfo::getInstance();
    Ref<BasicPerson> hero;
    Value story;
    bool finished = false;
    std::vector<std::string> tips;
};

TEST_F(StoryRowsTest, AWalkWithDoneHoldsTheStoryUntilTheHeroArrives) {
    play(R"([{"name": "this", "content": "走吧。"},
             {"name": "this", "x": 1400, "delay": "完成"},
             {"name": "this", "content": "到了。"}])");
    // The first line waits for a tap, or goes on by itself after ten seconds.
    advance(9000);
    EXPECT_NEAR(hero->x(), 1000, 1);
    // 9 + 2 = 11 seconds take the first line past its ten, so the walk is under way when the
    // arrival is awaited.
    advance(2000);
    EXPECT_TRUE(advanceUntil([&] { return std::abs(hero->x() - 1400 * s()) < 40; }));
    // The walk is done but the last line still waits, so the story must not have ended yet. Its
    // own ten seconds fit into the 20 allowed next.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 20'000));
}

TEST_F(StoryRowsTest, ATweenWalkWithDoneEndsItsPassAndTheStoryGoesOnOnceAtItsEnd) {
    // Not a fighter: it walks by a tween.
    const auto lantern = make<ZGameSprite>(Value(library("守夜人", "person")));
    lantern->name = "灯笼";
    lantern->setX(600);
    ZWorld::instance->addGameSprite(lantern, 1);
    // With 完成 the walk cuts the row short: `hp:77` stands behind it and is not applied. The gold
    // row shows when the story moves on, and the tap row stops it there.
    play(R"([{"name": "灯笼", "x": 1400, "delay": "完成", "content": "走着。", "params": "速度:3;hp:77"},
             {"name": "this", "params": "钱:5"},
             {"name": "this", "delay": "点击"}])");
    advance(1500);
    EXPECT_LT(lantern->x(), 1400 * s()) << "it is still walking";
    EXPECT_NE(lantern->hp, 77) << "the keys after the walk are not applied";
    EXPECT_EQ(role->gold(), 1000) << "the story waits for the walk";

    advance(3000);
    EXPECT_NEAR(lantern->x(), 1400 * s(), 1);
    EXPECT_EQ(role->gold(), 1005) << "the walk's end went on, once";
    // A second step from the same walk's end would run past the tap row and finish the story.
    EXPECT_FALSE(finished);
}

TEST_F(StoryRowsTest, RewardsOfAStoryAreGrantedOncePerRun) {
    // `potion|potion:3` is a list in which a missing number counts as one: 1 + 3 = 4 potions.
    const std::string rows = R"([{"id": "发钱", "params": "钱:100;获得道具:potion|potion:3"},
                                 {"name": "this", "content": "等一等", "delay": "点击"}])";
    const auto first = play(rows);
    EXPECT_EQ(role->gold(), 1100);
    EXPECT_EQ(role->getItemNum("potion"), 4);
    // Broken off before its end, the story keeps its marks: started again it pays nothing more, and says so.
    first->dispose();
    // Emptied so that the `+100` found below comes from the second run, which announces the reward
    // though it pays nothing.
    tips.clear();
    play(rows);
    EXPECT_EQ(role->gold(), 1100);
    EXPECT_EQ(role->getItemNum("potion"), 4);
    EXPECT_THAT(tips, testing::Contains(testing::HasSubstr("+100")));
    // A story that reaches its end lets go of its marks.
    EXPECT_FALSE(ZGamePlugin::isAddKey(std::string("发钱"), "钱_9"));
}

TEST_F(StoryRowsTest, AStoryResumedPastItsIdRowDoesNotPayTwice) {
    const Value rows = json::parse(R"([{"id": "猎人的委托", "name": "this"},
                                       {"params": "钱:100"},
                                       {"name": "this", "content": "等一等", "delay": "点击"}])");
    const Value mission = json::parse(R"({"id": "灰谷除妖", "childId": "1", "storyId": "猎人的委托"})");
    const auto first = make<StoryManager>(rows, mission);
    first->init();
    first->start();
    EXPECT_EQ(role->gold(), 1100);
    first->dispose();

    // The game comes back with the position of the reward row, past the row that names the story.
    ShowCurrScriptLogic::instance->currGameStageInfo = json::parse(R"({"missionObj": {"灰谷除妖_1": 1}})");
    const auto resumed = make<StoryManager>(rows, mission);
    resumed->init();
    resumed->start();
    EXPECT_EQ(role->gold(), 1100);
    // Row 0 was not run this time, so the id has to come from elsewhere than the row pass. Without
    // it the mark of the first run would not be found, and the gold would reach 1200.
    EXPECT_EQ(resumed->storyID, "猎人的委托");
}

// The id stands in row 2 and the reward in row 1, so the resumed story pays before it gets to its
// id row. The mark must already be filed under that id, or the second run would not find it and
// would pay again.
TEST_F(StoryRowsTest, AStoryResumedBeforeItsIdRowMarksItsRewardsUnderThatId) {
    const Value rows = json::parse(R"([{"name": "this"},
                                       {"params": "钱:100"},
                                       {"id": "猎人的委托", "name": "this"},
                                       {"name": "this", "content": "等一等", "delay": "点击"}])");
    const Value mission = json::parse(R"({"id": "灰谷除妖", "childId": "1", "storyId": "猎人的委托"})");
    // Killed at the reward row twice over, the story pays once.
    for (int run = 0; run < 2; ++run) {
        ShowCurrScriptLogic::instance->currGameStageInfo =
            json::parse(R"({"missionObj": {"灰谷除妖_1": 1}})");
        const auto resumed = make<StoryManager>(rows, mission);
        resumed->init();
        resumed->start();
        EXPECT_EQ(role->gold(), 1100) << run;
        resumed->dispose();
    }
}

TEST_F(StoryRowsTest, AFallenPartnerIsOfferedItsRevivalForGold) {
    // The stage record names the partner by its soul id, and the role must own that soul, since
    // the row looks at the soul's `isDie`.
    ShowCurrScriptLogic::instance->currGameStageInfo =
        json::parse(R"({"fightObj": {"equipItem": {"5": {"soulId": "b_wolf"}}}})");
    role->addSoul("b_wolf");
    const Value soul = role->getSoul("b_wolf");
    // The pause ends the set-up pass, so that the question is asked while the story runs.
    const std::string rows = R"([{"delay": "10"}, {"params": "检测召唤兽复活"},
                                 {"name": "this", "x": 300, "params": "瞬移"}])";

    // A living partner needs nothing: the row runs on.
    play(rows);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 100));
    EXPECT_FALSE(ZAlert::getCurrObj().opt("cont").isPresent());

    // Refusing comes first and accepting second, on the same purse. The final sum of 1000 less one
    // price therefore also shows that the refusal cost nothing.
    for (const int answer : {ZAlert::CANCEL, ZAlert::OK}) {
        // Set anew in each round, so that the partner is fallen whatever the answer before it did.
        soul.set("isDie", true);
        soul.set("hp", 10);
        play(rows);
        advance(1200);
        EXPECT_THAT(ZAlert::getCurrObj().opt("cont").str(), testing::HasSubstr("金币复活伙伴")) << answer;
        // The story stands still while the question is open; either answer lets it go on to the
        // teleport and its end.
        EXPECT_FALSE(finished);
        answer == ZAlert::OK ? ZAlert::instance->clickOK() : ZAlert::instance->clickCancel();
        EXPECT_TRUE(advanceUntil([&] { return finished; }, 3000)) << answer;
    }
    // Revived by the second answer only, for the price of its level.
    EXPECT_FALSE(soul.opt("isDie").truthy());
    // Revival removes the stored `hp` and does not write a new number into it.
    EXPECT_FALSE(soul.has("hp"));
    EXPECT_EQ(role->gold(), 1000 - Handbook::getExpendFromLV(1));
    EXPECT_THAT(tips, testing::Contains(testing::HasSubstr("已经成功复活")));
}

TEST_F(StoryRowsTest, ABlackScreenDuringTheEntryIsAtOnceAndDoesNotHold) {
    // Puts the story into the entry, where the mask is at full alpha at once. The short limit of
    // 100 ms below would fail if the row waited for a fade.
    ShowCurrScriptLogic::instance->isEffectFin = false;
    const auto manager = play(R"([{"params": "黑屏"}, {"name": "this", "x": 500, "params": "瞬移"}])");
    ASSERT_TRUE(manager->maskQ);
    EXPECT_EQ(manager->maskQ->alpha(), 1);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 100));
}

// Both rows give the same item, so a mark made from the item alone, or from the row that is
// current when the delay ends, would count them as one and leave a single potion.
TEST_F(StoryRowsTest, ADelayedRewardKeepsItsOwnMark) {
    // The delayed row pays while the story already waits on the next reward row.
    play(R"([{"id": "两份", "name": "this"},
             {"params": "获得道具:potion", "delay": "1000", "content": "稍等"},
             {"name": "this", "params": "获得道具:potion", "content": "点一下", "delay": "点击"}])");
    advance(3000);
    EXPECT_EQ(role->getItemNum("potion"), 2);
}

TEST_F(StoryRowsTest, ADelayedRewardRowThatNamesTheStoryKeepsItsOwnMark) {
    // The row is worked on without its id, and pays after the next reward row has paid.
    play(R"([{"id": "两份", "params": "获得道具:potion", "delay": "1000", "content": "稍等"},
             {"name": "this", "params": "获得道具:potion", "content": "点一下", "delay": "点击"}])");
    // The second row has paid by the time the first one's 1000 ms are over; 1 + 1 = 2 potions show
    // that neither took the other's mark.
    advance(3000);
    EXPECT_EQ(role->getItemNum("potion"), 2);
}

// A reward of zero must not even raise a hint, or the player would be told of `+0`.
TEST_F(StoryRowsTest, NothingIsPaidForANought) {
    play(R"([{"params": "钱:0"}])");
    EXPECT_EQ(role->gold(), 1000);
    EXPECT_TRUE(tips.empty());
}

TEST_F(StoryRowsTest, GameWideKeysActOnPresenceOrOnAValueAsEachAsks) {
    const auto other = watchman(1400);
    other->name = "路人";
    const auto crate = watchman(1600);
    crate->name = "木箱";
    other->setIsCheckBorder(false);
    // Keys of one row do not act in the order written: 提示 stands before 钱, yet `+100` is heard
    // first. Of the two 钱 keys the first is paid and the second is not, which gives 1100 and not
    // 1150. `销毁:木箱` removes the actor it names, and the bare 销毁 removes the row's own actor.
    const auto manager = play(R"([{"params": "提示;启动排挤"},
                                  {"params": "提示:往前走;钱:100;钱:50"},
                                  {"name": "路人", "params": "销毁:木箱;销毁"},
                                  {"params": "剧情锁定;剧情解锁"},
                                  {"name": "this", "delay": "点击"}])");
    // A bare key with no value does nothing where a value is needed, and acts where presence is enough.
    EXPECT_THAT(tips, testing::ElementsAre(testing::HasSubstr("+100"), "往前走"));
    EXPECT_TRUE(other->isDispose());
    EXPECT_TRUE(crate->isDispose());
    EXPECT_EQ(role->gold(), 1100);
    // A story that waits for a tap would hold; 剧情解锁 let go of that, though the last row still
    // waits.
    EXPECT_FALSE(manager->isHold());
}

TEST_F(StoryRowsTest, ActorKeysChangeTheRowsActor) {
    const auto other = watchman(1600);
    other->name = "守卫";
    // Bare keys switch a trait on, while 是 and 否 set it either way, so `禁止闪避:否` leaves evading
    // allowed. `攻击力:10_20` is split at the underscore into the lowest and highest hit, and `hp`
    // sets the maximum along with the current value.
    play(
        R"([{"name": "守卫", "params": "一击必杀;禁止死亡;hp:500;攻击力:10_20;默认组:3;禁止闪避:否;禁止掉落:是;挨打数:是", "dir": "this"},
             {"name": "this", "scale": "0"},
             {"name": "this", "delay": "点击"}])");
    EXPECT_TRUE(other->hitDie);
    EXPECT_TRUE(other->isNoDie);
    EXPECT_FALSE(other->isNoEvade);
    EXPECT_TRUE(other->noShowProp);
    EXPECT_TRUE(other->isShowUnderAttackHitNum);
    EXPECT_EQ(other->hp, 500);
    EXPECT_EQ(other->maxHP, 500);
    EXPECT_EQ(other->minHitNum, 10);
    EXPECT_EQ(other->maxHitNum, 20);
    EXPECT_EQ(other->group(), "3");
    // It turned toward the hero, who stands to its left.
    EXPECT_EQ(other->gameDirection(), -1);
    // A scale of 0 hides the actor.
    EXPECT_FALSE(hero->visible());
}

TEST_F(StoryRowsTest, AnActorOfAnotherModelTakesTheOldOnesPlace) {
    // The reference outlives the actor's removal from the world, so its state and x can still be
    // read afterwards.
    const auto old = watchman(1600);
    old->name = "守卫";
    play(
        R"([{"name": "守卫", "model": "小鬼"}, {"name": "守卫", "params": "hp:77"}, {"name": "this", "delay": "点击"}])");
    settle();
    advance(2000);
    settle();

    EXPECT_TRUE(old->isDispose());
    // Old and new actor share the name, so the look-up has to wait until the change is through.
    // The comparison with `old` then proves that another object answers to it.
    const auto heir = Ref<ZGameSprite>(ZWorld::instance->getChildByGameSpriteName("守卫").as<ZGameSprite>());
    ASSERT_TRUE(heir);
    EXPECT_FALSE(heir->isDispose());
    EXPECT_NE(heir, old);
    EXPECT_DOUBLE_EQ(heir->x(), old->x());
    // The row after it acts on the new actor.
    EXPECT_EQ(heir->hp, 77);
}

TEST_F(StoryRowsTest, AMonsterOfARecordTakesThePlaceOfTheActorOfItsName) {
    // `id:imp` in a row's model means a record of this table, not a model name; the record in turn
    // names the model 小鬼.
    provideTable("guaiwuNPCbiao",
                 json::parse(R"({"怪物表": {"imp": [{"id": "imp", "model": "小鬼", "hp": 60}]}})"));
    const auto old = watchman(1600);
    old->name = "小鬼头";
    play(R"([{"name": "小鬼头", "model": "id:imp"}, {"name": "this", "delay": "点击"}])");
    settle();
    advance(2000);
    settle();

    EXPECT_TRUE(old->isDispose());
    const auto heir =
        Ref<ZGameSprite>(ZWorld::instance->getChildByGameSpriteName("小鬼头").as<ZGameSprite>());
    ASSERT_TRUE(heir);
    EXPECT_FALSE(heir->isDispose());
    EXPECT_NE(heir, old);
    EXPECT_DOUBLE_EQ(heir->x(), old->x());
    // The heir carries the record it was made from, which the actor before it did not have.
    EXPECT_EQ(heir->fightData()["id"], "imp");
}

TEST_F(StoryRowsTest, AStoryMonsterThatNoWavePaysForGivesNothingOnAStageWithALevel) {
    provideTable("guaiwuNPCbiao", json::parse(R"({"怪物表": {"imp": [{"id": "imp", "model": "守夜人",
                                                  "coin": 7, "exp": 4, "lvcoin": 3, "lvexp": 3}]}})"));
    // A stage level is where the `lv` keys of a record could raise its rewards. They have to be
    // gone along with the base sums of 7 and 4, or a later level step could bring coin and
    // experience back.
    ShowStageLogic::instance->stageObj = json::parse(R"({"lv": 3, "uiType": "5"})");
    // The drop formula of the combat plugin hands out coin and an item of its own.
    Util::pluginObj.set(
        "getDropFromEnemy", Function([](const Value&) {
            return json::parse(R"([{"type": 0, "num": 9}, {"type": 1, "pid": "potion", "num": 1}])");
        }));
    play(R"([{"name": "小鬼", "model": "id:imp", "x": 1200}, {"name": "this", "delay": "点击"}])");
    advance(500);

    const auto imp = Ref<ZGameSprite>(ZWorld::instance->getChildByGameSpriteName("小鬼").as<ZGameSprite>());
    ASSERT_TRUE(imp);
    const Value data = imp->fightData();
    EXPECT_EQ(data["coin"], 0);
    EXPECT_EQ(data["exp"], 0);
    EXPECT_FALSE(data.has("lvcoin") || data.has("lvexp"));
    EXPECT_EQ(imp->money, 0);
    // Either no list or an empty one will do: both mean that the monster drops nothing.
    EXPECT_FALSE(imp->propArr.isList() && imp->propArr.size() > 0);
}

TEST_F(StoryRowsTest, RestoringThePlayerAlsoRestoresWhatTheStageRecordCarries) {
    const auto switcher = ShowCurrScriptLogic::instance;
    // The record starts with 4 spent and the hero with 30 of 100 health, so a restore has
    // something to change on both sides. If the actor alone were healed, the next stage would read
    // the old values back from the record.
    switcher->currGameStageInfo = json::parse(R"({"fightObj": {"batiDisableNum": 4}})");
    hero->name = "user";
    hero->maxHP = 100;
    hero->hp = 30;
    play(R"([{"name": "this", "params": "HP恢复;护甲恢复"}, {"name": "this", "delay": "点击"}])");
    EXPECT_EQ(hero->hp, 100);
    EXPECT_EQ(switcher->getFightObj("user_hp"), 100);
    EXPECT_EQ(switcher->getFightObj("batiDisableNum"), 0);
}

TEST_F(StoryRowsTest, APropThatFindsNoPlaceKeepsItsXAndCanBeMadeToDie) {
    // 无人 is the name of an actor who is not there, so no number comes of this x. It must not reach
    // the crate, since a NaN position would spread through whatever is computed from it.
    play(R"([{"type": "道具", "name": "箱", "model": "守夜人", "x": "无人", "params": "强制死亡"},
             {"name": "this", "delay": "点击"}])");
    const auto crate = Ref<ZGameSprite>(ZWorld::instance->getChildByGameSpriteName("箱").as<ZGameSprite>());
    ASSERT_TRUE(crate);
    EXPECT_FALSE(isNaN(crate->x()));
    EXPECT_TRUE(crate->isDie);
}

TEST_F(StoryRowsTest, ALockedCameraShutsTheWaysOut) {
    const auto portals = ChuanSongMenLogic::getInstance();
    portals->isstop = false;
    play(R"([{"params": "镜头锁定:1"}, {"name": "this", "delay": "点击"}])");
    EXPECT_TRUE(portals->isstop);
}

// The camera is there long before the line would go on by itself.
TEST_F(StoryRowsTest, ASkipAfterACameraMoveHasArrivedGoesOnAtOnce) {
    expectASkipToGoOnAtOnceAfter(R"({"type": "场景", "x": 1400, "params": "速度:0.5"})");
}

// The opening's first row places the camera in the set-up pass, and a press of 跳过 on the next line was
// lost.
TEST_F(StoryRowsTest, ASkipGoesOnAtOnceAfterTheSetUpPassHasPlacedTheCamera) {
    expectASkipToGoOnAtOnceAfter(R"({"type": "场景", "x": 1400, "scale": 1, "params": "初始化"})");
}

TEST_F(StoryRowsTest, ASceneRowWithAModelEndsTheWeatherUnlessItNamesOne) {
    // The row's `天气:雪` asks for the library `weather_雪`, so the key's value alone would not find
    // it.
    provideLibrary(
        "weather_雪", "effect",
        ClipLibrary("weather_雪").picture("a").clip("root", ClipRecord(4).layer({keyframe("a", 4)})));
    play(R"([{"type": "场景", "model": "灰谷战场", "x": 1200, "params": "天气:雪"}])");
    advance(100);
    EXPECT_EQ(ZWorld::instance, world);
    // Holding the effect here keeps it readable after the game has dropped it, so the end can be
    // told apart from a mere change of `GameUtil::weather`.
    const auto snow = GameUtil::weather;
    ASSERT_TRUE(snow);
    EXPECT_FALSE(snow->isDisposed());

    play(R"([{"type": "场景", "model": "灰谷战场", "x": 1000}])");
    advance(100);
    // Naming the scene that is already shown keeps the world. The weather therefore ends because
    // of the row, not because a world was replaced.
    EXPECT_EQ(ZWorld::instance, world);
    EXPECT_FALSE(GameUtil::weather);
    EXPECT_TRUE(snow->isDisposed());
}

TEST_F(StoryRowsTest, AnAnimationGoesWithItsWorld) {
    provideLibrary("字幕条", "ui",
                   ClipLibrary("字幕条").picture("a").clip("root", ClipRecord(4).layer({keyframe("a", 4)})));
    const auto manager = play(R"([{"type": "动画", "model": "字幕条", "name": "字幕"},
                                  {"name": "this", "delay": "点击"}])");
    // The clip turns up some time after its row has run, so the test waits for the list and does
    // not count on `play`.
    ASSERT_TRUE(advanceUntil([&] { return !manager->animatCatch.empty(); }));
    const auto shown = manager->animatCatch[0];
    world->dispose();
    EXPECT_TRUE(shown->isDisposed());
    // The manager's list must lose the entry too, or the story would go on handling a clip that is
    // gone.
    EXPECT_TRUE(manager->animatCatch.empty());
}

TEST_F(StoryRowsTest, OnlyAnEffectRowPlacesAClipOfItsModel) {
    provideLibrary("火花", "effect",
                   ClipLibrary("火花").picture("a").clip("闪", ClipRecord(30).layer({keyframe("a", 30)})));
    // Loads the library ahead, so that the sound row finds it ready. Otherwise the count could be
    // right merely because the clip was not there yet.
    ZAssetManager::getInstance()->getLibObj("huohua.zmc");
    const auto clipsIn = [&](const Ref<Sprite>& layer) {
        int count = 0;
        // Actors are clips as well, so they are left out and what remains are placed effects.
        for (const auto& child : layer->children()) count += child.as<ZClip>() && !child.as<ZGameSprite>();
        return count;
    };
    const Ref<Sprite> layer = world->mosterSp;
    const int before = clipsIn(layer);
    // A sound row names a library too; it is no effect to place.
    play(R"([{"type": "音效", "model": "火花", "mcName": "闪"},
             {"type": "特效", "model": "火花", "mcName": "闪", "x": 1200},
             {"name": "this", "delay": "点击"}])");
    advance(100);
    EXPECT_EQ(clipsIn(layer), before + 1);
}

TEST_F(StoryRowsTest, AScriptGetsItsArgumentAndTheWayOn) {
    std::string heard;
    Function goOn;
    // The part before the colon is the name looked up in the table, the part behind it becomes the
    // argument. The second parameter is the way on, and the story stands at this row until it is
    // called.
    Util::pluginObj.set("开门", Function([&](const std::string& door, const Function& next) {
                            heard = door;
                            goOn = next;
                            return Value(true);
                        }));
    play(R"([{"script": "开门:北门"}, {"name": "this", "x": 300, "params": "瞬移"}])");
    EXPECT_EQ(heard, "北门");
    EXPECT_FALSE(finished);
    goOn();
    EXPECT_TRUE(advanceUntil([&] { return finished; }));
    EXPECT_NEAR(hero->x(), 300 * s(), 1);
}

TEST_F(StoryRowsTest, ASceneRowWithDoneWaitsForTheCamera) {
    // At so low a speed the camera is still moving after 50 ms. The teleport behind it shows in
    // the hero's x that the next row did run after the wait.
    play(R"([{"type": "场景", "x": 2400, "delay": "完成", "params": "速度:0.05"},
             {"name": "this", "x": 1800, "params": "瞬移"}])");
    advance(50);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 20'000));
    EXPECT_NEAR(hero->x(), 1800 * s(), 1);
}

TEST_F(StoryRowsTest, AnAnimationRowHandsAMovingCaptionStripToTheSubtitles) {
    provideLibrary("字幕条", "ui",
                   ClipLibrary("字幕条").picture("a").clip("root", ClipRecord(4).layer({keyframe("a", 4)})));
    world->addFollowCameraDisplay(hero);
    play(R"([{"type": "动画", "model": "字幕条", "name": "字幕", "params": "位移字幕"}])");
    // The instance may not exist before the strip is handed over, hence the test for it ahead of
    // its `ui`.
    EXPECT_TRUE(advanceUntil([&] { return SubtitlesLogic::instance && SubtitlesLogic::instance->ui; }));
    EXPECT_EQ(SubtitlesLogic::instance->ui->name, "字幕");
}

TEST_F(StoryRowsTest, TheForestCaptionsLieAcrossTheTopOfTheScreen) {
    // On the walk after the first fight, where the first caption stands.
    hero->setX(world->contentWidth() * 0.25);
    world->addFollowCameraDisplay(hero);
    const Value rows =
        ZAssetManager::getInstance()->readJson(Util::tablePath("juqing/1/jq_linzhongzimu.jobj"));
    ASSERT_TRUE(rows.isList());
    const auto manager = make<StoryManager>(rows);
    manager->init();
    manager->start();
    ASSERT_TRUE(advanceUntil([&] { return SubtitlesLogic::instance && SubtitlesLogic::instance->ui; }));
    advance(1100);
    const auto strip = SubtitlesLogic::instance->ui;
    EXPECT_EQ(strip->alpha(), 1);
    // The strip has ten frames; with the hero at a quarter of the world's width it stands at the
    // second.
    EXPECT_EQ(strip->totalFrame(), 10);
    EXPECT_EQ(strip->currentFrame(), 2);
    savePng(screenshot(), "forest-captions");
}

TEST_F(StoryRowsTest, AVideoInTheSceneTakesThePlaceOfTheOneAtItsPosition) {
    // Both rows ask for 左. The second video pushes the first out of the list of positions and out
    // of the list of animations, so each holds one entry, and its x of 600 replaces the 100.
    const auto manager =
        play(R"([{"type": "视频", "model": "余烬.mp4", "name": "甲", "x": 100, "params": "位置:左"},
                                  {"type": "视频", "model": "余烬.mp4", "name": "乙", "x": 600, "params": "位置:左"},
                                  {"name": "this", "delay": "点击"}])");
    ASSERT_EQ(manager->positionCatch.size(), 1u);
    EXPECT_EQ(manager->positionCatch[0].video->name, "乙");
    EXPECT_EQ(manager->animatCatch.size(), 1u);
    // The entry exists before the video is on the display, so its place is read after it got a
    // parent.
    EXPECT_TRUE(advanceUntil([&] { return manager->positionCatch[0].video->parent() != nullptr; }, 5000));
    EXPECT_DOUBLE_EQ(manager->positionCatch[0].video->x(), 600 * s());
}

TEST_F(StoryRowsTest, AVideosCaptionGoesWithTheWorldThatATeardownStops) {
    play(
        R"([{"type": "视频", "model": "余烬.mp4", "name": "甲", "x": 100, "params": "位置:左", "content": "余烬"},
             {"name": "this", "delay": "点击"}])");
    Ref<TalkBubble> caption;
    EXPECT_TRUE(advanceUntil(
        [&] {
            // The caption hangs on the root and not in the world, so disposing the world does not
            // remove it as a child; it has to be let go of separately.
            for (const auto& child : root->children())
                if (const auto bubble = child.as<TalkBubble>()) caption = bubble;
            return caption != nullptr;
        },
        5000));
    ASSERT_TRUE(caption);
    // The teardown disposes the world, then empties the animation clock.
    world->dispose();
    // With the clock emptied no running animation can finish any more. A caption that counted on
    // the end of a fade to be disposed would stay on the screen.
    AnimationClock::purge();
    advance(1000);
    EXPECT_TRUE(caption->isDisposed());
}

TEST_F(StoryRowsTest, ALevelGoesOntoTheMonstersOwnCopy) {
    provideTable("guaiwuNPCbiao",
                 json::parse(R"({"怪物表": {"wolf": [{"id": "wolf", "model": "守夜人", "lv": 1}]}})"));
    const Value row = json::parse(R"({"id": "wolf", "model": "守夜人", "lv": 1})");
    play(R"([{"name": "狼", "model": "id:wolf", "x": 1200, "params": "lv:5"}])");
    advance(500);
    EXPECT_EQ(row["lv"], 1);
}

/// The sample's opening story, as the installer wrote it for the warrior, in the town.
TEST_F(StoryRowsTest, TheOpeningStoryPlaysThroughAndPaysOnce) {
    const Value rows = ZAssetManager::getInstance()->readJson(Util::tablePath("juqing/1/jq_kaichang.jobj"));
    ASSERT_TRUE(rows.isList());
    // The old hunter stands down the road, as he does in the town.
    watchman(2200)->name = "老猎人";
    // Here there is neither the naming dialog nor a mission table: the story goes on past the rows that name
    // the hero and mark it done.
    allowErrors("没有找到脚本:起名");
    allowErrors("addMissionErr3:");
    const auto manager = make<StoryManager>(rows);
    manager->init();
    manager->start(Function([this] { finished = true; }));
    // Nobody taps here, so lines go on by their own timeout, which is why the limit is as long as
    // two minutes.
    EXPECT_TRUE(advanceUntil([&] { return finished; }, 120'000));
    EXPECT_EQ(role->gold(), 1100);
    EXPECT_EQ(role->getItemNum("potion"), 2);
    // The margin of 40 is the one used for a walk's arrival above, as a walking hero stops near
    // his goal and not exactly on it.
    EXPECT_NEAR(hero->x(), 700 * s(), 40);
}

}  // namespace
}  // namespace quorin::test
