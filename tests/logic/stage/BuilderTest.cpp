/*
 * Enters stages of the sample content and checks what they build and leave behind: load lists, the
 * hero, townspeople and their mission marks, patrols, holds, pauses and the teardown. Entering is
 * asynchronous, so tests wait for it and assert that it worked before they touch the stage. Much
 * of the state sits in singletons such as the stage logic, the world and the talk logic, which the
 * tests read directly. Where a test asks whether a display was disposed, it keeps its own
 * reference from before the change.
 */
#include "StageTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/InitFormatNPC.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "logic/world/WorldFloorDisplay.h"
#include "movie/clip/ZClip.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Pause.h"
#include "tooles/util/TextureRestores.h"

namespace quorin::test {
namespace {

using BuilderTest = StageTest;

/// The load list of a stage: "dir/model" for each entry.
std::vector<std::string> loadList(const Value& stageRecord, const MaybeText& sceneID = {}) {
    // The war id is given twice, within the stage record and beside it. The scene id is left out
    // altogether when there is none.
    const Value parseObj = Value::record({{"stage", stageRecord}, {"warID", stageRecord["warID"]}});
    if (sceneID) parseObj.set("sceneID", *sceneID);
    bool isDone = false;
    ShowStageLogic::getInstance()->initLoad(parseObj, [&] { isDone = true; });
    // The callback writes to a local variable, so the wait also keeps that variable alive until
    // the load is done. The list is complete only then.
    EXPECT_TRUE(GameTest::advanceUntil([&] { return isDone; }));
    std::vector<std::string> list;
    for (const Value& entry : ShowStageLogic::instance->initModelArr.items())
        list.push_back(entry["dir"].str() + "/" + entry["model"].str());
    return list;
}

TEST_F(BuilderTest, EachKindOfStageListsItsOwnLibraries) {
    using testing::Contains;
    using testing::Not;
    // The interface type decides what is loaded besides the stage: a town takes the hero's city
    // clip and no fight interface. Library names are the Chinese names in pinyin, so 灰谷镇 becomes
    // huiguzhen.
    const auto town = loadList(json::parse(R"({"warID": "无明之城", "model": "灰谷镇", "uiType": "1"})"));
    EXPECT_THAT(town, testing::IsSupersetOf({"stage/huiguzhen", "effect/liziku", "zui/qipao", "other/effect",
                                             "person/1_city", "other/1_wuqi"}));
    EXPECT_THAT(town, Not(Contains("ui/UIFight2")));

    const auto fight = loadList(
        json::parse(
            R"({"warID": "灰谷林", "sceneID": "灰谷林", "model": "灰谷战场", "uiType": "5", "group": "1"})"),
        std::string("灰谷林"));
    // A fight takes the fight interface and the hero's plain clip in place of the city one.
    EXPECT_THAT(fight, testing::IsSupersetOf({"stage/huiguzhanchang", "ui/UIFight2", "person/1",
                                              "effect/jindaoguangtexiao.zmc", "other/1_wuqi"}));
    EXPECT_THAT(fight, Not(Contains("person/1_city")));

    const auto house = loadList(json::parse(R"({"warID": "猎人小屋", "model": "小屋", "uiType": "2_1"})"));
    EXPECT_THAT(house, Contains("stage/xiaowu"));
    EXPECT_THAT(house, Not(Contains("other/effect"))) << "no pad in a house";
    EXPECT_THAT(house, Not(Contains("person/1_city"))) << "and no hero";

    const auto map = loadList(json::parse(R"({"warID": "大地图", "model": "大地图", "uiType": "3"})"));
    // The map comes from its own directory, maps, and not from stage.
    EXPECT_THAT(map, testing::IsSupersetOf({"maps/daditu", "person/1_city"}));
    EXPECT_THAT(map, Not(Contains("other/effect")));
}

TEST_F(BuilderTest, EnteringAnotherStageRecordsTheOneLeftAndEnteringItAgainKeepsIt) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    EXPECT_EQ(stage()->parentStageObj["warID"], "无明之城");
    EXPECT_EQ(switcher->currGameStageInfo["parent"]["warID"], "无明之城");
    // Entering the same stage again must not record it as its own parent, or the way back to the
    // town would be lost.
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    EXPECT_EQ(stage()->parentStageObj["warID"], "无明之城");
    // Three entries make two teardowns, as the first one finds no stage to clear.
    EXPECT_EQ(teardowns, 2);
}

TEST_F(BuilderTest, TheHeroIsKeptForTheSameClipAndMadeAnewForAnother) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    // This reference keeps the old hero's object alive, so that it can still be asked whether it
    // was disposed.
    const Ref<ZGameSprite> hero = stage()->user;
    EXPECT_EQ(stage()->getUser(), hero);
    // The second argument names another library directory, so the current hero cannot be reused.
    // The role has to follow to the new one, or it would point to a disposed sprite.
    const Ref<ZGameSprite> other = stage()->getUser(std::string("1_city"), "other");
    EXPECT_NE(other, hero);
    EXPECT_TRUE(hero->isDispose());
    EXPECT_EQ(role->user(), other);
}

TEST_F(BuilderTest, TheTownPlacesItsNpcsFromTheTableAndFindsThemByName) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const Value hunter = stage()->getNPCObject("老猎人");
    ASSERT_TRUE(hunter.isRecord());
    const auto display = stage()->getNPCByName("老猎人").as<ZGameSprite>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->name, "老猎人");
    // Positions in the table are unscaled: 4300 there is 4300 times the power scale on the floor.
    EXPECT_NEAR(display->x(), 4300 * Util::powerScale, 1);
    EXPECT_EQ(display->direction(), -1);

    // A record that is not drawn in the scene has no display, but is known.
    stage()->initShowNPC.set("看门人",
                             Value::record({{"id", "看门人"}, {"name", "看门人"}, {"model", "猎户"}}));
    EXPECT_TRUE(stage()->getNPCByName("看门人").isNull());
    EXPECT_TRUE(stage()->getNPCObject("看门人").isRecord());
}

// A player taps a townsperson wherever he sees him: on the top of the head, a hood or a hat included.
TEST_F(BuilderTest, ATapOnTheTopOfATownspersonStartsHisTalk) {
    for (const std::string scene : {"无明之城", "竞技场ico"}) {
        ASSERT_TRUE(enter(scene));
        advance(500);
        const auto world = ZWorld::instance;
        const auto talks = ShowTalkLogic::getInstance();
        int tapped = 0;
        for (const auto& [id, record] : stage()->initShowNPC.entries()) {
            const auto npc = record.opt("d").as<ZGameSprite>();
            // Persons without a sprite of their own, such as those the scene draws, are left out
            // here.
            if (!npc) continue;
            SCOPED_TRACE(npc->name);
            ++tapped;
            const Rect drawn = npc->getBounds(nullptr);
            // The point is 4 below the upper edge of the drawn figure. Its x is where the person
            // stands and not the middle of the box, which a tool or a hat can shift.
            const Point top{world->mosterSp->localToGlobal({npc->x(), 0}).x, drawn.y + 4};
            EXPECT_TRUE(world->setTouchPoint(world->mosterSp->globalToLocal(top), top, 0, true));
            EXPECT_EQ(talks->srcTalkD, npc);
            // The talk has to end before the next person is tapped.
            talks->talkFin(true);
        }
        // Without this count the test would also pass in a scene where the loop found nobody.
        EXPECT_GT(tapped, 0) << scene;
    }
}

// The colosseum's old champion is drawn by the hall's scene and is no actor: his mission's mark stands where
// the display stands on the floor, hides while the game is held and goes with the mission.
class LobbyTest : public BuilderTest {
public:
    /// The colosseum's lobby, entered with the old champion's mission given, as the session's start gives it
    /// to whoever enters; then the champion.
    Ref<DisplayObject> enterTheLobby() {
        bool isReady = false;
        // The mission has to be given before the lobby is entered, so that it is there when the
        // scene sets up its persons.
        MissionLogic::getInstance()->initAutoStartMission([&] { isReady = true; });
        EXPECT_TRUE(advanceUntil([&] { return isReady; }));
        EXPECT_TRUE(enter(std::string("竞技场ico")));
        return stage()->getNPCByName("老兵").as<DisplayObject>();
    }
};

TEST_F(LobbyTest, AnNpcThatTheSceneDrawsCarriesItsMissionMarkUntilTheMissionEnds) {
    const auto veteran = enterTheLobby();
    ASSERT_TRUE(veteran);
    EXPECT_FALSE(veteran.as<ZGameSprite>());
    EXPECT_EQ(DisplayToWorldFloor::missionObj(veteran).opt("id"), "老兵的忠告");
    const auto mark = DisplayToWorldFloor::followTipD(veteran);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->parent(), ZWorld::instance->mosterSp);
    const auto stand = DisplayToWorldFloor::to(veteran).as<WorldFloorDisplay>();
    ASSERT_TRUE(stand);
    // He breathes, so the bounds of the figure vary a little since the mark was put up.
    EXPECT_NEAR(mark->x(), stand->x(), 3);
    // The y axis points down: with a stand at 500 and a height of 120, the mark would be at 380.
    EXPECT_NEAR(mark->y(), stand->y() - stand->height(), 3) << "over his head";

    const auto talks = ShowTalkLogic::getInstance();
    talks->setCancelCheckTalk(true);
    EXPECT_FALSE(mark->visible());
    talks->setCancelCheckTalk(false);
    EXPECT_TRUE(mark->visible());

    // Ending the mission has to clear the record, the link to the mark and the mark itself. The
    // local reference lets the test ask the removed mark.
    MissionLogic::getInstance()->setMissionFinById("老兵的忠告", true);
    EXPECT_TRUE(DisplayToWorldFloor::missionObj(veteran).isAbsent());
    EXPECT_FALSE(DisplayToWorldFloor::followTipD(veteran));
    EXPECT_TRUE(mark->isDisposed());
    EXPECT_TRUE(ZWorld::instance->getTouchDisplay(mark).isNull()) << "a mark that went takes no taps";
}

// The mark stands over his head, where the figure itself ends: a tap on its top starts his talk, as a tap on
// him does, and does not walk the hero.
TEST_F(LobbyTest, ATapOnTheMarkOverAnNpcThatTheSceneDrawsStartsHisTalk) {
    const auto veteran = enterTheLobby();
    ASSERT_TRUE(veteran);
    const auto mark = DisplayToWorldFloor::followTipD(veteran);
    ASSERT_TRUE(mark);
    const Rect box = mark->getBounds(nullptr);
    const Point top{box.x + box.width / 2, box.y + 3};
    // Lower down, the tap would hit the champion himself, and the talk would prove nothing about
    // the mark.
    ASSERT_LT(top.y, veteran->getBounds(nullptr).y) << "the tap falls above the figure";

    const auto world = ZWorld::instance;
    const auto talks = ShowTalkLogic::getInstance();
    // A talk already running would make the checks below pass without the tap.
    ASSERT_FALSE(talks->isTalking);
    EXPECT_TRUE(world->setTouchPoint(world->mosterSp->globalToLocal(top), top, 0, true));
    EXPECT_TRUE(talks->isTalking);
    EXPECT_EQ(talks->srcTalkD, veteran);
}

TEST_F(BuilderTest, AFollowerOfAnotherModelTakesThePlaceOfThePersonOfItsName) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const auto before = stage()->getNPCByName("老猎人").as<ZGameSprite>();
    ASSERT_TRUE(before);
    // The id and name are those of the hunter in the town, but the model differs, so his sprite
    // cannot serve for the follower.
    stage()->addFollower(Value::record({{"id", "老猎人"}, {"name", "老猎人"}, {"model", "1_city"}}));
    const auto after = stage()->getNPCByName("老猎人").as<ZGameSprite>();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->isDispose()) << "the new follower stays";
    EXPECT_TRUE(before->isDispose()) << "the person it replaces goes";
}

TEST_F(BuilderTest, ARowPlacesItsPersonAtARandomPlaceOrLaneAndOnlyWithItsLibrary) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const auto world = ZWorld::instance;
    // Without a library of that name no person is made, and the caller gets an empty reference.
    EXPECT_FALSE(InitFormatNPC::init(Value::record({{"model", "没有的库"}}), world));

    bool isFrontSeen = false;
    bool isBackSeen = false;
    // Place and lane are drawn anew each time. If both lanes are equally likely, forty draws miss
    // one of them in about one run out of 550 billion.
    for (int draw = 0; draw < 40; ++draw) {
        const auto person =
            InitFormatNPC::init(Value::record({{"model", "猎户"}, {"x", "100_300"}, {"y", "随机"}}), world);
        ASSERT_TRUE(person);
        EXPECT_GE(person->x(), 100 * Util::powerScale);
        // "100_300" is a range whose upper end is left out, and the scale is applied to the drawn
        // value.
        EXPECT_LT(person->x(), 300 * Util::powerScale);
        (person->line() == 1 ? isFrontSeen : isBackSeen) = true;
    }
    EXPECT_TRUE(isFrontSeen && isBackSeen);
    const auto plain =
        InitFormatNPC::init(Value::record({{"model", "猎户"}, {"x", "250"}, {"y", "上界"}}), world);
    EXPECT_NEAR(plain->x(), 250 * Util::powerScale, 0.001);
    EXPECT_EQ(plain->line(), 2);
}

TEST_F(BuilderTest, APatrolWalksBetweenItsPointsAlongItsOwnLine) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const auto guard = InitFormatNPC::init(Value::record({{"model", "猎户"}, {"x", 3000}, {"roundX", 3400}}),
                                           ZWorld::instance, {}, false);
    ASSERT_TRUE(guard);
    // Taken before the guard walks, so that any drift off his line shows in the exact comparison
    // below.
    const double y = guard->y();
    // The limits lie 50 inside the ends at 3000 and 3400, so the test does not depend on the exact
    // point where he turns.
    ASSERT_TRUE(advanceUntil([&] { return guard->x() > 3350 * Util::powerScale; }, 20'000));
    EXPECT_EQ(guard->y(), y);
    ASSERT_TRUE(advanceUntil([&] { return guard->x() < 3050 * Util::powerScale; }, 20'000))
        << "and back home";
}

TEST_F(BuilderTest, AStoryHoldStopsTheStageAndItsEndLetsItRunAgain) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    advance(100);
    EXPECT_TRUE(ZSetTimeout::instance->addTime);
    // The hold is known by this object, so the same one has to be passed to end it.
    const Value holder = Value::record();
    StoryLogic::getInstance()->addHold(holder);
    // One hold stops three things at once: the game's timeouts, the portals and the talk flag of
    // the stage.
    EXPECT_FALSE(ZSetTimeout::instance->addTime);
    EXPECT_TRUE(ChuanSongMenLogic::instance->isstop);
    EXPECT_FALSE(stage()->isATalk);
    StoryLogic::getInstance()->removeHold(holder);
    EXPECT_TRUE(ZSetTimeout::instance->addTime);
    EXPECT_FALSE(ChuanSongMenLogic::instance->isstop);
}

// The talk key reaches the town under a modal screen too, and the game's timeouts may run there, as the
// shop's item tip starts them for its counter. A talk begun there would hide the screen, which goes on
// holding the pause that the talk waits out.
TEST_F(BuilderTest, TheTalkKeyBeginsNoTalkWhileTheWorldIsPaused) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    const auto hero = stage()->user.as<BasicPerson>();
    ASSERT_TRUE(hero && hero->zc);
    const auto& persons = ZWorld::instance->persons;
    const auto smith = std::ranges::find(persons, std::string("铁匠"), [](const auto& p) { return p->name; });
    ASSERT_NE(smith, persons.end());
    // The hero is put 40 units to the left of the smith and turned to the right, so that the smith
    // is the one in front of him.
    hero->setX((*smith)->x() - 40 * Util::powerScale);
    if (hero->gameDirection() != 1) hero->turnDirection(true);
    stage()->isATalk = true;
    const auto talks = ShowTalkLogic::getInstance();

    const Value screen = Value::record();
    Util::pauseAll(true, screen);
    // The timeouts are started again during the pause. What keeps the talk from beginning is then
    // the pause itself and not a stopped timer.
    ZSetTimeout::startTimeout();
    hero->zc->keyListener("a", true);
    advance(500);
    EXPECT_FALSE(talks->isTalking);

    Util::pauseAll(false, screen);
    // The same key from the same place now begins the talk, which shows that the position was
    // right all along.
    hero->zc->keyListener("a", true);
    advance(500);
    EXPECT_TRUE(talks->isTalking);
}

TEST_F(BuilderTest, AFlushEntersTheSameStageAgain) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    stage()->flush();
    // The flush enters the stage later and not within the call, so the test waits for the second
    // start.
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(stage()->parseObj["warID"], "无明之城");
}

TEST_F(BuilderTest, ATearDownKeepsTheHerosLibraryAndForgetsTheHero) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    // Read before the teardown, since the stage has no hero to ask afterwards.
    const Value library = stage()->user->libObj();
    switcher->disposeAll();
    EXPECT_FALSE(stage()->user);
    EXPECT_FALSE(role->user());
    EXPECT_FALSE(ZWorld::instance);
    // The library stays on the driver's hold list, although the hero and the world are gone.
    EXPECT_TRUE(
        GameConnect::getInstance()->checkIsHodLib(ZAssetManager::getInstance()->getLibName(library).value()));
}

TEST_F(BuilderTest, TexturesLostTogetherPauseTheGameUntilTheLastIsBack) {
    ASSERT_TRUE(enter(std::string("无明之城")));
    // The last argument runs 1, 2, 1, 0, in step with the textures still lost. The first one
    // coming back leaves the pause in place, and only the call with 0 ends it.
    switcher->textureRestory(true, {}, 1);
    switcher->textureRestory(true, {}, 2);
    EXPECT_TRUE(Util::isRestorying);
    EXPECT_TRUE(Util::realIsPauseing());
    switcher->textureRestory(false, {}, 1);
    EXPECT_TRUE(Util::realIsPauseing());
    switcher->textureRestory(false, {}, 0);
    EXPECT_FALSE(Util::isRestorying);
    EXPECT_FALSE(Util::realIsPauseing());
}

}  // namespace
}  // namespace quorin::test
